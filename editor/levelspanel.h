// The Levels tab: the pack (the map file as a list of levels) beside the level being edited. It
// opens, appends and restores files (a large one read in the background), saves, adds, copies,
// moves, renames, sorts and prints levels, and asks before the level being edited is left. The
// rules of the level and its pack are the session's; this panel shows them and words them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "leveldocument.h"
#include "levelpack.h"
#include "packfile.h"
#include "vocabulary.h"

class MapReading;
class PackListModel;
class PackListView;
class PackPrint;
class EditSession;
class QLabel;
class QPushButton;
class QWidget;

class LevelsPanel : public QObject {
    Q_OBJECT
public:
    // The tab's widgets, as the form names them.
    struct Controls {
        PackListView* list;  // PackList
        QLabel* file;        // PackFile
        QLabel* state;       // PackState
        QPushButton* open;   // BPackOpen
        QPushButton* save;   // BLevelSave
        QPushButton* add;    // BLevelNew
        QPushButton* duplicate;
        QPushButton* remove;
        QPushButton* up;
        QPushButton* down;
        QPushButton* append;
        QPushButton* restore;
        QPushButton* print;
        QPushButton* generate;
        QPushButton* sort;
    };

    // The panel over the session's pack, whose file is not read yet (ReadAfterReset reads it);
    // window: the parent of its dialogs and the owner of its shortcuts (Ctrl+S, Ctrl+Shift+O).
    LevelsPanel(const Controls& controls, EditSession& session, QWidget* window);
    ~LevelsPanel() override;

    PackListModel& Model() { return *model_; }

    // Makes another map file the pack, after asking about unsaved changes of the level being
    // edited; a file that is not a map file is refused in the error box. A large one is read in
    // the background with a progress line, the pack staying the one before until then; the backup
    // (map.RBM.bak) is not worked in: its levels go to the front of map.RBM instead.
    void OpenPack(const QString& path);
    // A large file is being read for the pack (opened, appended or restored).
    bool IsReading() const;
    void CancelReading();
    // Start-up has emptied (or kept) the map file: the pack shows what it holds now.
    void ReadAfterReset();
    void ReportSettingsRead();  // a settings file beside the pack that was not taken: why, in the error box
    // A level kept for recovery stood in the pack at packPath, row: that pack is opened and the
    // row marked, or, for the working map, the row is marked once the backup's levels are back.
    void PlaceRecovered(const QString& packPath, int row);

    // Asks about unsaved changes of the level being edited; false: the user stays with it.
    bool MayLeaveLevel();
    // The level's sector rule, chosen in the preview: with its row's settings, as one step.
    void ChooseSectorRule(rb::SectorRule rule);
    // The interface language has changed: the tab's own texts are made anew.
    void LanguageChanged();

signals:
    // A save stopped at a value edit whose text is no number: the window shows it for correcting.
    void editRefused(int edit);
    // The designer gave up the changes of the level being edited: nothing of it is to be kept.
    void levelGivenUp();
    // A reading of a file for the pack has started or ended (Escape cancels it meanwhile).
    void readingShown(bool reading);

private:
    void BPackOpenClick();
    void BLevelSaveClick();
    void BLevelNewClick();
    void BLevelDuplicateClick();
    void BLevelDeleteClick();
    void BPackAppendClick();
    void BPackRestoreClick();
    void BPackPrintClick();
    void BPackGenerateClick();
    void BPackSortClick();
    void SortPackByDifficulty();
    // Reading a file for the pack: what its levels are for once read.
    enum class PackReadingUse { Open, OpenThenRestore, Append, Restore };
    void SetUpPackReading();
    void ReadPackFile(const QString& path, PackReadingUse use);
    void PackFileRead(const QString& path, const pack::ReadResult& read);
    void PackReadingProgress(int percent);
    void ShowPackReading(bool reading);
    void TakeOpenedPack(const QString& path, const pack::ReadResult& read, bool restore);
    void AppendLevels(const QString& path, const pack::ReadResult& read);
    void RestoreLevels(const pack::ReadResult& read);
    void ShiftLevels(int by);
    void DropLevels(const QList<int>& rows, int before);
    void LoadLevel(int row);   // asks about unsaved changes first
    void ShowLevel(int row);   // marks the row and shows its level, as one step
    bool SaveLevelInPlace();   // false when it could not be saved (the error box said why)
    void RenameLevel(int row, const QString& name);  // a name typed into the list (F2), one step
    static QList<LevelSettings> SettingsBeside(const QString& mapPath, const QList<QByteArray>& levels);
    bool ReportPack(const PackResult& result);  // true when it succeeded; else the error box
    void ShowPack();  // the tab's labels and buttons from the pack and the level

    Controls ui_;
    EditSession& session_;
    LevelPack& pack_;
    QWidget* window_;
    std::unique_ptr<PackListModel> model_;
    PackPrint* print_ = nullptr;           // "Drukuj pakiet...": owned by the window
    MapReading* reading_ = nullptr;        // a file read whole for the pack
    PackReadingUse readingUse_ = PackReadingUse::Open;
    LevelState levelWhenAsked_;            // as it was when the user last agreed to leave it
    QLabel* progress_ = nullptr;           // "reading the file... n%" in the tab's status line
    QPushButton* cancelReading_ = nullptr;
    int recoveredRow_ = -1;  // where a recovered level of map.RBM stood, until the backup is restored
};
