// The window's questions to the user that are not the error box: which map file to open, and
// which of its levels; where to save a picture and what it shows.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rules.h"

class QPagedPaintDevice;
class QWidget;

namespace dialogs {

// Asks for a file to open, starting in folder with the name filters given; empty when cancelled.
QString AskOpenFile(QWidget* parent, const QString& folder, const QStringList& filters);

// Asks for a map file to open (maps first, every file as the other choice), starting in folder;
// empty when cancelled.
QString AskMapFile(QWidget* parent, const QString& folder);

// Receives what the file dialog would be asked and answers for the user; tests install one.
using OpenFileAnswer = std::function<QString(const QString& folder, const QStringList& filters)>;
void SetOpenFileAnswer(OpenFileAnswer answer);  // an empty one restores the real dialog

// Up to this many levels the question lists them; past it the user types the level's number.
inline constexpr int kListedLevels = 1000;

// Asks which of count levels to open (1 to count, the last preselected, so Return takes it);
// returns its index from 0, or -1 when cancelled.
int AskLevel(QWidget* parent, int count);

// Asks for a file to save, suggesting suggested, with the name filters given; empty when cancelled.
QString AskSaveFile(QWidget* parent, const QString& title, const QString& suggested, const QStringList& filters);

// Receives what the save dialog would be asked and answers for the user; tests install one.
using SaveFileAnswer = std::function<QString(const QString& suggested, const QStringList& filters)>;
void SetSaveFileAnswer(SaveFileAnswer answer);  // an empty one restores the real dialog

// What an exported picture of a level shows, and its size.
struct PictureChoice {
    bool beams = true;
    bool solution = false;
    int scale = 1;  // 1, 2 or 4: PNG pixels per field are 40 times this
    bool operator==(const PictureChoice&) const = default;
};

// Asks what the picture shows, starting from initial; empty when cancelled.
std::optional<PictureChoice> AskPictureChoice(QWidget* parent, const PictureChoice& initial);

using PictureChoiceAnswer = std::function<std::optional<PictureChoice>(const PictureChoice& initial)>;
void SetPictureChoiceAnswer(PictureChoiceAnswer answer);  // an empty one restores the real dialog

// What a printed pack holds and where it goes.
struct BookletChoice {
    QString title;
    int perPage = 4;       // 1, 2, 4 or 6
    bool solutions = true;
    bool toPdf = true;     // a PDF file; otherwise a printer
    bool all = true;       // every level of the pack; otherwise the selected ones
    int levels = 0;        // offered: the pack's levels and how many of them are selected
    int selected = 0;
};

// Asks for the booklet's title, which levels ("wszystkie (12)" or "zaznaczone (N)", the latter only
// with a selection), levels a page, solutions and destination; empty when cancelled.
std::optional<BookletChoice> AskBookletChoice(QWidget* parent, const BookletChoice& initial);

using BookletChoiceAnswer = std::function<std::optional<BookletChoice>(const BookletChoice& initial)>;
void SetBookletChoiceAnswer(BookletChoiceAnswer answer);  // an empty one restores the real dialog

// A printer (a QPrinter) for a print job named docName; null, with the reason in error, when the
// print module cannot be loaded.
std::unique_ptr<QPagedPaintDevice> NewPrinter(const QString& docName, QString* error);

// Shows the print dialog for a printer from NewPrinter; false when cancelled.
bool AskPrinter(QWidget* parent, QPagedPaintDevice& printer);

// Tests receive the printer (a QPrinter) and answer for the user.
using PrinterAnswer = std::function<bool(QPagedPaintDevice& printer)>;
void SetPrinterAnswer(PrinterAnswer answer);  // an empty one restores the real dialog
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

// Shows "Generuj pakiet" (GenerateDialog as a pack); the levels made, easiest first, each with the
// sector rule it is unique under, or nothing when the user closed it.
std::optional<std::vector<GeneratedLevel>> AskGeneratedPack(QWidget* parent);

// Answers for the pack generator dialog; tests install one. An empty one restores the real dialog.
using GeneratePackAnswer = std::function<std::optional<std::vector<GeneratedLevel>>(QWidget* parent)>;
void SetGeneratePackAnswer(GeneratePackAnswer answer);

}  // namespace dialogs
