// The editor's only window: map, lasers, options and preview tabs, a view of one level document.
#pragma once

#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "leveldocument.h"
#include "levelsettings.h"
#include "maprecord.h"
#include "packfile.h"
#include "editsession.h"

class LevelPack;
class PackListModel;
struct PackResult;

namespace Ui {
class TForm1;
}
class QImage;
class QTimer;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QTranslator;
class RadioGroup;
class PreviewPanel;
class LevelsPanel;
class MapOpening;
namespace recovery {
class Slot;
struct Snapshot;
}

// Start-up could not build the window (the tile picture is missing or broken).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The window over a new level, drawing the blank board with tile; saves go to mapPath.
    TForm1(const QImage& tile, const QString& mapPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up could not empty the map file, so the first save replaces it instead of appending.
    void SetFirstSaveReplaces(bool replaces) { firstSaveReplaces_ = replaces; }

    // Reads a map file and shows one of its levels (the user picks when it holds several).
    // Errors go to the error box; nothing changes then. A small file is read before this returns;
    // a large one is read in the background with a progress line, and the question comes when
    // it has been read (Escape or the cancel button stop it; a newer open replaces it).
    void OpenMapFile(const QString& path);
    // A large map file is being read.
    bool IsReadingMap() const;

    // Makes another map file the pack, after asking about unsaved changes to the level being edited.
    // A file that is not a map file is refused in the error box and the pack stays as it was. A
    // small file is read before this returns; a large one in the background with a progress line
    // on the Levels tab, and the pack stays the one before until it has been read (Escape or the
    // cancel button stop it; a newer open replaces it).
    void OpenPack(const QString& path);
    // A large file is being read for the pack (opened, appended or restored).
    bool IsReadingPack() const;
    // Start-up has emptied (or kept) the map file: the pack shows what it holds now.
    void ReadPackAfterReset();
    void ReportSettingsRead();  // a settings file beside the pack that was not taken: why, in the error box
    // Puts a level kept for recovery back as unsaved changes of its level: in its place when its
    // pack is another file, else as a new level that takes its place again when the previous
    // run's levels are restored.
    void RestoreRecovered(const recovery::Snapshot& snapshot);
    // How long after a change the level being edited is kept for recovery.
    static constexpr int kRecoveryDelayMs = 1000;

    LevelDocument& Document() { return document_; }
    LevelPack& Pack() { return *pack_; }
    PackListModel& PackModel();
    PreviewPanel& Preview() { return *preview_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // asks about an unsaved level first

private:
    void TabControl1Change();  // a page is shown: its labels are sized to their texts
    // Map tab.
    void RadioGroup1Click();
    void ListBox1Click(int row);
    void IFieldPressed(int column, int row);
    void IFieldDragged(int column, int row);
    void BOpenClick();
    void CancelReadingsKey();  // Escape: every reading under way stops
    void BLANGClick();
    // Lasers tab.
    void LGClick();
    void LRClick();
    void LYClick();
    void LBClick();
    // Options tab.
    void ComboBox1Change(int index);
    void BAccClick();
    void BSaveClick();
    void BGenerateClick();

    void UndoClick();
    void RedoClick();

    void LaserChoice(rb::LaserColour colour);
    void EditTextChanged(int edit);
    void ShowDocument();  // sets every control from the document
    void FocusEdit(QLineEdit* edit);  // shows its tab and selects its text, for correcting it
    void MarkLabelsUnfitted();
    void NoteChangeForRecovery();  // the level or the pack changed: kept for recovery shortly
    void WriteRecovery();          // keeps the level while it has unsaved changes; removes it after

    std::unique_ptr<Ui::TForm1> ui;
    RadioGroup* sizeGroup_ = nullptr;
    RadioGroup* laserGroups_[rb::kLaserCount] = {};
    QWidget* laserPanels_[rb::kLaserCount] = {};
    QLineEdit* valueEdits_[edits::kCount] = {};
    std::unique_ptr<QTranslator> english_;
    QSet<QWidget*> unfittedPages_;  // pages whose labels have not been sized to their texts

    QString mapPath_;
    EditSession session_;                  // the level and its pack
    LevelDocument& document_ = session_.Document();
    LevelPack* const pack_ = &session_.Pack();
    std::unique_ptr<PreviewPanel> preview_;  // after the document: it goes first
    std::unique_ptr<LevelsPanel> levels_;     // after the session: it goes first
    MapOpening* mapOpening_ = nullptr;     // "Otwórz...": owned by the window
    QShortcut* cancelReadingsKey_ = nullptr;  // Escape, while a map or a pack is being read
    bool firstSaveReplaces_ = false;
    std::unique_ptr<recovery::Slot> recovery_;
    QTimer* recoveryTimer_ = nullptr;
    bool showing_ = false;  // the controls are being set from the document, not by the user
    int32_t CurrentSector = 1;
    int sectorStroke_ = 0;  // a press and the drag after it paint as one step
    int32_t Language = 1;  // 1 Polish, 2 English
};
