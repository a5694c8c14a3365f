// The window's questions to the user that are not the error box: which map file to open, and
// which of its levels.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "rules.h"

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

// A level the generator made, with the sector rule it is unique under.
struct GeneratedLevel {
    rb::TMapRecord record;
    rb::SectorRule sectors = rb::SectorRule::None;
};

// Shows "Generuj poziom" (GenerateDialog); the level made, or nothing when the user closed it.
std::optional<GeneratedLevel> AskGeneratedLevel(QWidget* parent);

// Answers for the generator dialog; tests install one. An empty one restores the real dialog.
using GenerateAnswer = std::function<std::optional<GeneratedLevel>(QWidget* parent)>;
void SetGenerateAnswer(GenerateAnswer answer);

}  // namespace dialogs
