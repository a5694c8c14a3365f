#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace dialogs {

namespace {

OpenFileAnswer& CurrentAnswer()
{
    static OpenFileAnswer answer;
    return answer;
}

QuestionAnswer& CurrentQuestionAnswer()
{
    static QuestionAnswer answer;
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

void SetQuestionAnswer(QuestionAnswer answer)
{
    CurrentQuestionAnswer() = std::move(answer);
}

QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred)
{
    if (CurrentQuestionAnswer())
        return CurrentQuestionAnswer()(text, buttons);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Raybench 2"), text, buttons, parent);
    box.setObjectName(QStringLiteral("Question"));
    box.setDefaultButton(preferred);
    const int pressed = box.exec();
    if (pressed == QMessageBox::NoButton || !(buttons & QMessageBox::StandardButton(pressed)))
        return buttons & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No;
    return QMessageBox::StandardButton(pressed);
}

QMessageBox::StandardButton AskSaveChanges(QWidget* parent, int level)
{
    return Ask(parent, Tr("Zapisać zmiany w poziomie %1?").arg(level),
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
}

}  // namespace dialogs
