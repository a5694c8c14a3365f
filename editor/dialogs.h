// The window's questions to the user that are not the error box: which map file to open, and
// which of its levels.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace dialogs {

// Asks for a file to open, starting in folder with the name filters given; empty when cancelled.
QString AskOpenFile(QWidget* parent, const QString& folder, const QStringList& filters);

// Receives what the file dialog would be asked and answers for the user; tests install one.
using OpenFileAnswer = std::function<QString(const QString& folder, const QStringList& filters)>;
void SetOpenFileAnswer(OpenFileAnswer answer);  // an empty one restores the real dialog

// Asks which of count levels to open (1 to count, the last preselected, so Return takes it);
// returns its index from 0, or -1 when cancelled.
int AskLevel(QWidget* parent, int count);

// Asks the user a question in a message box with these buttons; returns the button pressed
// (Cancel, or No when there is no Cancel, when the box is closed).
QMessageBox::StandardButton Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred);

// Receives the question's text and buttons and answers for the user; tests install one.
using QuestionAnswer = std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::StandardButtons buttons)>;
void SetQuestionAnswer(QuestionAnswer answer);  // an empty one restores the real box

// Before a level that differs from its place in the pack is left: "Save changes to level %1?"
// with Save, Discard and Cancel.
QMessageBox::StandardButton AskSaveChanges(QWidget* parent, int level);

}  // namespace dialogs
