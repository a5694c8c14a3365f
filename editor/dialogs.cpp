#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>

namespace dialogs {

namespace {

OpenFileAnswer& CurrentAnswer()
{
    static OpenFileAnswer answer;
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
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("LevelChoice"));
    dialog.setWindowTitle(Tr("Wybierz poziom"));
    const QString question = Tr("Plik zawiera kilka poziomów (jeden na każdy zapis). Który otworzyć?");
    if (count > kListedLevels) {
        // A list of hundreds of thousands of rows helps nobody and takes long to build: a number.
        dialog.setLabelText(question + QLatin1Char('\n') + Tr("Numer poziomu, od 1 do %1:").arg(count));
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setIntRange(1, count);
        dialog.setIntValue(count);
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        return dialog.intValue() - 1;
    }
    QStringList items;
    for (int level = 1; level <= count; ++level)
        items << Tr("Poziom %1").arg(level);
    dialog.setLabelText(question);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(items.last());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return static_cast<int>(items.indexOf(dialog.textValue()));
}

}  // namespace dialogs
