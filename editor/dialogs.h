// The window's questions to the user that are not the error box: which map file to open, and
// which of its levels.
#pragma once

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

// Up to this many levels the question lists them; past it the user types the level's number.
inline constexpr int kListedLevels = 1000;

// Asks which of count levels to open (1 to count, the last preselected, so Return takes it);
// returns its index from 0, or -1 when cancelled.
int AskLevel(QWidget* parent, int count);

}  // namespace dialogs
