#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>

#include "generatedialog.h"

namespace dialogs {

namespace {

OpenFileAnswer& CurrentAnswer()
{
    static OpenFileAnswer answer;
    return answer;
}

GenerateAnswer& CurrentGenerateAnswer()
{
    static GenerateAnswer answer;
    return answer;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("TForm1", text);
}

}  // namespace

void SetOpenFileAnswer(OpenFileAnswer answer)
{
    CurrentAnswer() = std::move(answer);
}

QString AskOpenFile(QWidget* parent, const QString& folder, const QStringList& filters)
{
    if (CurrentAnswer())
        return CurrentAnswer()(folder, filters);
    return QFileDialog::getOpenFileName(parent, Tr("Otwórz mapę"), folder, filters.join(QStringLiteral(";;")));
}

int AskLevel(QWidget* parent, int count)
{
    QStringList items;
    for (int level = 1; level <= count; ++level)
        items << Tr("Poziom %1").arg(level);
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LevelChoice"));
    dialog.setWindowTitle(Tr("Wybierz poziom"));
    dialog.setLabelText(Tr("Plik zawiera kilka poziomów (jeden na każdy zapis). Który otworzyć?"));
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(items.last());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return static_cast<int>(items.indexOf(dialog.textValue()));
}

void SetGenerateAnswer(GenerateAnswer answer)
{
    CurrentGenerateAnswer() = std::move(answer);
}

std::optional<GeneratedLevel> AskGeneratedLevel(QWidget* parent)
{
    if (CurrentGenerateAnswer())
        return CurrentGenerateAnswer()(parent);
    GenerateDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return GeneratedLevel{dialog.Record(), dialog.Sectors()};
}

}  // namespace dialogs
