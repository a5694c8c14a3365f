/*
 * Drives the editor's list of levels: button clicks, shortcuts and list requests become changes to
 * the LevelPack or the EditSession. Their PackResult goes through ReportPack, and rows are
 * selected only after a success. The pack's and document's change signals lead back to ShowPack,
 * which rewrites the labels. Files chosen by the user are read through MapReading: ReadPackFile
 * notes what the levels are for, and PackFileRead later hands them to TakeOpenedPack, AppendLevels
 * or RestoreLevels. Whatever would replace the level being edited asks MayLeaveLevel first.
 */
#include "levelspanel.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "dialogs.h"
#include "errorbox.h"
#include "fileerrortext.h"
#include "mapfile.h"
#include "mapreader.h"
#include "mapreading.h"
#include "outcomeline.h"
#include "packitemdelegate.h"
#include "packlistmodel.h"
#include "packlistview.h"
#include "packprint.h"
#include "editsession.h"

LevelsPanel::LevelsPanel(const Controls& controls, EditSession& session, QWidget* window)
    : QObject(window), ui_(controls), session_(session), pack_(session.Pack()), window_(window)
{
    // Read after start-up has emptied the file (ReadAfterReset): the previous run's levels,
    // however many, are not read only to be thrown away.
    pack_.SetUnread(session_.WorkingMap());
    // Neither setModel nor setItemDelegate takes ownership in Qt: the model lives as long as
    // model_ does, while the delegate is freed by the list, which is its parent.
    model_ = std::make_unique<PackListModel>(pack_);
    print_ = new PackPrint(window_);
    print_->setObjectName(QStringLiteral("PackPrint"));
    // Under the print button, where the reading's cancel button stands only while a file is read.
    auto* printOutcome = new OutcomeLine(ui_.print->parentWidget());
    printOutcome->setObjectName(QStringLiteral("PackPrintOutcome"));
    printOutcome->setGeometry(ui_.print->x(), ui_.print->y() + 64, ui_.print->width(), 40);
    printOutcome->hide();
    print_->SetOutcomeLine(printOutcome);
    ui_.list->setModel(model_.get());
    ui_.list->setItemDelegate(new PackItemDelegate(ui_.list));

    // Three sources can make the labels stale: the set of levels, which row is being edited, and
    // the edited level itself, which turns "zapisany" into "niezapisane zmiany". ShowPack works
    // everything out afresh, so it does not matter which signal comes first or whether several
    // come for one change.
    connect(&pack_, &LevelPack::levelsChanged, this, &LevelsPanel::ShowPack);
    connect(&pack_, &LevelPack::editedRowChanged, this, &LevelsPanel::ShowPack);
    connect(&pack_, &LevelPack::stepFailed, this, [this](const PackResult& result) { ReportPack(result); });
    connect(&session_.Document(), &LevelDocument::changed, this, &LevelsPanel::ShowPack);
    connect(ui_.open, &QPushButton::clicked, this, &LevelsPanel::BPackOpenClick);
    connect(ui_.save, &QPushButton::clicked, this, &LevelsPanel::BLevelSaveClick);
    connect(ui_.add, &QPushButton::clicked, this, &LevelsPanel::BLevelNewClick);
    connect(ui_.duplicate, &QPushButton::clicked, this, &LevelsPanel::BLevelDuplicateClick);
    connect(ui_.remove, &QPushButton::clicked, this, &LevelsPanel::BLevelDeleteClick);
    connect(ui_.up, &QPushButton::clicked, this, [this] { ShiftLevels(-1); });
    connect(ui_.down, &QPushButton::clicked, this, [this] { ShiftLevels(1); });
    connect(ui_.append, &QPushButton::clicked, this, &LevelsPanel::BPackAppendClick);
    connect(ui_.restore, &QPushButton::clicked, this, &LevelsPanel::BPackRestoreClick);
    connect(ui_.print, &QPushButton::clicked, this, &LevelsPanel::BPackPrintClick);
    connect(ui_.generate, &QPushButton::clicked, this, &LevelsPanel::BPackGenerateClick);
    connect(ui_.sort, &QPushButton::clicked, this, &LevelsPanel::BPackSortClick);
    // The second half of BPackSortClick: when some grades were still lacking, the sort is made by
    // this signal and not by the click.
    connect(model_.get(), &PackListModel::allAssessed, this, &LevelsPanel::SortPackByDifficulty);
    // A sort waiting for grades is given up when the list changes first.
    connect(&pack_, &LevelPack::levelsChanged, this, [this] { ui_.sort->setEnabled(true); });
    connect(ui_.list, &PackListView::loadRequested, this, &LevelsPanel::LoadLevel);
    connect(ui_.list, &PackListView::deleteRequested, this, &LevelsPanel::BLevelDeleteClick);
    connect(ui_.list, &PackListView::duplicateRequested, this, &LevelsPanel::BLevelDuplicateClick);
    connect(ui_.list, &PackListView::shiftRequested, this, &LevelsPanel::ShiftLevels);
    connect(model_.get(), &PackListModel::moveRequested, this, &LevelsPanel::DropLevels);
    connect(model_.get(), &PackListModel::nameEdited, this, &LevelsPanel::RenameLevel);

    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), window_);
    connect(save, &QShortcut::activated, this, &LevelsPanel::BLevelSaveClick);
    auto* openPack = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), window_);
    connect(openPack, &QShortcut::activated, this, &LevelsPanel::BPackOpenClick);
    SetUpPackReading();
    ShowPack();
}

// Defined here, where PackListModel is a complete type, because the unique_ptr model_ needs that
// to delete the model.
LevelsPanel::~LevelsPanel() = default;

// The labels are put together from translated pieces and numbers at run time, so a new language
// shows only once ShowPack has built them again.
void LevelsPanel::LanguageChanged()
{
    ShowPack();
}

// Ties a recovered level to the row it was edited in. For the working map the row can only be
// remembered in recoveredRow_, since start-up empties that file; RestoreLevels uses it once the
// backup's levels are back. Another pack is opened at once and its row marked, if the file still
// has that many levels. A pack that no longer exists is passed over silently, leaving the level
// without a row.
void LevelsPanel::PlaceRecovered(const QString& packPath, int row)
{
    if (QFileInfo(packPath) == QFileInfo(session_.WorkingMap())) {
        recoveredRow_ = row;
        return;
    }
    if (!QFileInfo::exists(packPath))
        return;
    QString error;
    if (!pack_.Open(packPath, &error))
        errorbox::Show(tr("Nie można otworzyć pakietu '%1': %2").arg(QFileInfo(packPath).fileName(), error));
    else if (row >= 0 && row < pack_.Count())
        pack_.MarkEditedRow(row);
}

void LevelsPanel::ChooseSectorRule(rb::SectorRule rule)
{
    ReportPack(session_.ChooseSectorRule(rule, tr("Reguła sektorów")));
}

// Changes the name in a copy of the row's settings and stores the whole copy, so the sector rule
// kept in the same LevelSettings survives a renaming. Rows count from 0 and the text shown from 1:
// row 2 gives "Nazwa poziomu 3".
void LevelsPanel::RenameLevel(int row, const QString& name)
{
    if (row < 0 || row >= pack_.Count())
        return;
    LevelSettings settings = pack_.Settings(row);
    settings.name = name;
    if (ReportPack(pack_.SetSettings(row, settings, tr("Nazwa poziomu %1").arg(row + 1))))
        ui_.list->SelectRows({row});
}


// The null test covers a call made before SetUpPackReading has created reading_, which happens
// only at the end of the constructor.
bool LevelsPanel::IsReading() const
{
    return reading_ && reading_->Running();
}

// The use is stored before the reading starts, because levelsRead brings only the path and the
// levels, and PackFileRead chooses what to do with them by readingUse_.
void LevelsPanel::ReadPackFile(const QString& path, PackReadingUse use)
{
    readingUse_ = use;
    reading_->StartLevels(path);
}

// Swaps the status line: the progress label takes the place of the edited level's state, so one of
// the two is hidden whenever the other is shown. The button's text is set on each call too, which
// keeps it in the current language.
void LevelsPanel::ShowPackReading(bool reading)
{
    // Set each time, as the map tab's progress line: fitting the page's labels to their texts
    // would give this one, empty until a reading starts, the width of nothing.
    progress_->setGeometry(ui_.state->x(), ui_.state->y(), 472, 13);
    cancelReading_->setGeometry(ui_.generate->x(), ui_.generate->y() + 36, ui_.generate->width(), 25);
    cancelReading_->setText(tr("Anuluj"));
    progress_->setVisible(reading);
    cancelReading_->setVisible(reading);
    ui_.state->setVisible(!reading);
    emit readingShown(reading);
}

// The progress line appears with the first report and not when the reading starts, so a file read
// without any report leaves the level's state in view. The name is shortened in the middle to 300
// pixels, which keeps its beginning and its extension readable.
void LevelsPanel::PackReadingProgress(int percent)
{
    const QFontMetrics metrics(progress_->font());
    const QString name = metrics.elidedText(QFileInfo(reading_->Path()).fileName(), Qt::ElideMiddle, 300);
    progress_->setText(tr("Wczytywanie pliku '%1': %2%").arg(name).arg(percent));
    ShowPackReading(true);
}

void LevelsPanel::CancelReading()
{
    reading_->Cancel();
    ShowPackReading(false);
}

// Takes the result of a reading. While the pack is being written, it calls itself again every
// millisecond or so, with path and levels held by value in the lambda; having this as the timer's
// context drops the call if the panel is destroyed meanwhile. The progress line is put away only
// when the levels are really taken.
void LevelsPanel::PackFileRead(const QString& path, const pack::ReadResult& read)
{
    if (pack_.Writing()) {  // a large write runs the window's events while it waits: take the levels after it
        QTimer::singleShot(1, this, [this, path, read] { PackFileRead(path, read); });
        return;
    }
    ShowPackReading(false);
    switch (readingUse_) {
    case PackReadingUse::Open:
    case PackReadingUse::OpenThenRestore:
        TakeOpenedPack(path, read, readingUse_ == PackReadingUse::OpenThenRestore);
        return;
    case PackReadingUse::Append:
        AppendLevels(path, read);
        return;
    case PackReadingUse::Restore:
        RestoreLevels(read);
        return;
    }
}

// Collects the levels for printing in vectors that share one index: records, sectors and names. A
// row whose bytes do not parse to exactly one record is left out of all of them.
void LevelsPanel::BPackPrintClick()
{
    // The whole pack in its order; the booklet's dialog offers the selected levels instead.
    const QList<int> rows = ui_.list->SelectedRows();
    std::vector<rb::TMapRecord> records;
    std::vector<rb::SectorRule> sectors;
    QStringList names;
    QList<int> selected;
    const QSet<int> chosen(rows.begin(), rows.end());
    for (int row = 0; row < pack_.Count(); ++row) {
        const rb::MapReadResult read = rb::ParseMapFile(pack_.LevelBytes(row).toStdString());
        if (!read.ok() || read.records.size() != 1)
            continue;
        // Holds indexes into records, not pack rows, so it must be noted before the push below.
        // With rows 0 to 3, row 1 unreadable and row 2 selected, records gets rows 0, 2 and 3, and
        // selected gets 1.
        if (chosen.contains(row))
            selected << static_cast<int>(records.size());
        records.push_back(read.records.front());
        sectors.push_back(pack_.Settings(row).sectors);
        names.push_back(pack_.Settings(row).name);
    }
    if (records.empty()) {
        errorbox::Show(tr("Pakiet nie zawiera żadnego poziomu do wydrukowania"));
        return;
    }
    print_->Start(records, QFileInfo(pack_.Path()).completeBaseName(), sectors, names,
                      QFileInfo(pack_.Path()).absolutePath(), selected);
}

void LevelsPanel::ReadAfterReset()
{
    pack_.StartOn(session_.WorkingMap());
    ReportSettingsRead();
}

// Warns when the settings file beside the pack is there but could not be used. A missing one is no
// error and is passed over, as a pack need not have settings. Called after each change of pack
// made here by ReadAfterReset or TakeOpenedPack, once pack_ has the new path.
void LevelsPanel::ReportSettingsRead()
{
    const levelsettings::ReadResult& read = pack_.SettingsRead();
    QString why;
    switch (read.problem) {
    case levelsettings::Problem::None:
    case levelsettings::Problem::Missing: return;
    case levelsettings::Problem::CannotRead: why = tr("nie można go odczytać: %1").arg(read.detail); break;
    case levelsettings::Problem::NotJson: why = tr("to nie jest plik JSON (bajt %1)").arg(read.detail); break;
    case levelsettings::Problem::Foreign: why = tr("to nie jest plik ustawień poziomów tej wersji"); break;
    }
    errorbox::Show(tr("Ustawień poziomów z pliku '%1' nie wczytano (%2). Poziomy mają regułę sektorów \"brak\"; "
                      "plik zostaje bez zmian, dopóki nie zmienisz ustawienia poziomu.")
                       .arg(QFileInfo(levelsettings::SettingsPath(pack_.Path())).fileName(), why));
}

void LevelsPanel::ShowPack()
{
    const QString name = QFileInfo(pack_.Path()).fileName();
    const QFontMetrics metrics(ui_.file->font());
    ui_.file->setText(tr("Pakiet: %1 (poziomów: %2)")
                              .arg(metrics.elidedText(name, Qt::ElideMiddle, 300))
                              .arg(pack_.Count()));
    // An edited row outside the pack means a level that has no place in it yet. The save button
    // then names the number after the last: with 5 levels, editing row 2 gives "Zapisz poziom 3",
    // a level without a row "Zapisz poziom 6".
    const int row = pack_.EditedRow();
    const bool inPack = row >= 0 && row < pack_.Count();
    const bool differs = session_.LevelDiffers();
    if (inPack)
        ui_.state->setText(differs ? tr("Edytowany poziom %1: niezapisane zmiany").arg(row + 1)
                                       : tr("Edytowany poziom %1: zapisany").arg(row + 1));
    else
        ui_.state->setText(differs ? tr("Edytowany poziom nie należy do pakietu: niezapisany")
                                       : tr("Nowy poziom"));
    ui_.file->adjustSize();
    ui_.state->adjustSize();
    ui_.save->setText(tr("Zapisz poziom %1").arg(inPack ? row + 1 : pack_.Count() + 1));
    // QFileInfo gives size 0 for a missing file, so this one test disables the button both for no
    // backup and for an empty one.
    ui_.restore->setEnabled(session_.PackIsWorkingMap() && QFileInfo(session_.BackupPath()).size() > 0);
}

QList<LevelSettings> LevelsPanel::SettingsBeside(const QString& mapPath, const QList<QByteArray>& levels)
{
    // Levels taken from another file bring the settings kept beside it; a file of settings that
    // cannot be read gives them none, and the levels come all the same.
    const levelsettings::ReadResult read = levelsettings::Read(levelsettings::SettingsPath(mapPath));
    return read.ok() ? levelsettings::Match(read.entries, levels) : QList<LevelSettings>();
}

// Turns a pack's result into a yes or no for the caller, showing a message where the user has to
// know. True means the change was made, and callers select the new rows only then.
bool LevelsPanel::ReportPack(const PackResult& result)
{
    const QString name = QFileInfo(pack_.Path()).fileName();
    switch (result.problem) {
    case PackResult::None:
        return true;
    case PackResult::BadRows:
    case PackResult::Busy:  // the change came while a large write was under way: it is not made
        return false;  // nothing to do: a move past the edge, an empty selection
    case PackResult::WriteFailed:
        errorbox::Show(tr("Nie udało się zapisać pliku '%1': %2. Plik zawiera to, co przedtem.")
                           .arg(name, texts::FileErrorText(result.fileError)));
        return false;
    case PackResult::ChangedOnDisk:
        if (dialogs::Ask(window_,
                         tr("Plik '%1' został zmieniony przez inny program, więc nic w nim nie zapisano. "
                            "Wczytać go ponownie?")
                             .arg(name),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes) {
            QString error;
            if (!pack_.Reload(&error))
                errorbox::Show(tr("Nie można otworzyć pakietu '%1': %2").arg(name, error));
        }
        // False even after a successful reload: the file's levels are now shown, but the change
        // asked for was not made, so the caller's row numbers may no longer fit.
        return false;
    }
    return false;
}

// Writes the edited level to the pack and tells whether it got there. Empty bytes are the sign
// that formatting failed, since an exception leaves them unset.
bool LevelsPanel::SaveLevelInPlace()
{
    QByteArray bytes;
    int failedEdit = -1;
    errorbox::ReportErrors([&] {
        try {
            bytes = QByteArray::fromStdString(rb::FormatMapRecord(SaveRecord(session_.Document().State())));
        } catch (const EditTextError& e) {
            // Only notes which field was at fault, then throws on, so that ReportErrors still
            // handles the error. The signal is sent after ReportErrors has returned, not from
            // inside the handler.
            failedEdit = e.edit;
            throw;
        }
    });
    if (failedEdit >= 0)
        emit editRefused(failedEdit);
    if (bytes.isEmpty())
        return false;
    return ReportPack(session_.SaveLevel(bytes, tr("Zapisz poziom %1").arg(pack_.Count() + 1)));
}

// The gate before the edited level is replaced. True means the caller may go on: nothing to lose,
// the level saved, or its changes given up. A failed save counts as a refusal, as does any other
// answer, so the level stays open. Since it may save to the pack, callers should read row counts
// and selections after it, not before.
bool LevelsPanel::MayLeaveLevel()
{
    if (session_.Leave() == EditSession::Leaving::Free)
        return true;
    switch (dialogs::AskSaveChanges(window_, session_.EditedNumber())) {
    case QMessageBox::Save:
        return SaveLevelInPlace();
    case QMessageBox::Discard:
        emit levelGivenUp();
        return true;
    default:
        return false;
    }
}

// Opening the edited row again does nothing while it is unchanged; with unsaved changes it goes on
// to the question, and giving them up brings back the level as the pack has it.
void LevelsPanel::LoadLevel(int row)
{
    if (row < 0 || row >= pack_.Count() || (row == pack_.EditedRow() && !session_.LevelDiffers()))
        return;
    if (MayLeaveLevel())
        ShowLevel(row);
}

// Asks nothing: the caller must already have settled what happens to the level now open, through
// MayLeaveLevel.
void LevelsPanel::ShowLevel(int row)
{
    session_.OpenRow(row, tr("Otwórz poziom %1").arg(row + 1));
}

void LevelsPanel::BLevelSaveClick()
{
    if (SaveLevelInPlace())
        ui_.list->SelectRows({pack_.EditedRow()});
}

void LevelsPanel::BLevelNewClick()
{
    if (!MayLeaveLevel())
        return;
    // The new level goes behind the last one selected, or to the end without a selection: rows 1
    // and 3 selected put it at row 4. This counts on SelectedRows being in ascending order.
    const QList<int> selected = ui_.list->SelectedRows();
    const int row = selected.isEmpty() ? pack_.Count() : selected.back() + 1;
    if (ReportPack(session_.NewLevel(row, tr("Nowy poziom"))))
        ui_.list->SelectRows({row});
}

void LevelsPanel::BLevelDuplicateClick()
{
    const QList<int> rows = ui_.list->SelectedRows();
    if (rows.isEmpty())
        return;
    QList<QByteArray> copies;
    QList<LevelSettings> settings;
    for (int row : rows) {
        copies.push_back(pack_.LevelBytes(row));
        settings.push_back(pack_.Settings(row));
    }
    // The copies stand together behind the last selected row: duplicating rows 1 and 3 inserts at
    // 4, and rows 4 and 5 are selected. Bytes and settings were gathered in the same order, one
    // entry of each per copy.
    const int at = rows.back() + 1;
    if (!ReportPack(pack_.Insert(at, copies, tr("Duplikuj"), false, settings)))
        return;
    ui_.list->SelectBlock(at, copies.size());
}

void LevelsPanel::BLevelDeleteClick()
{
    const QList<int> rows = ui_.list->SelectedRows();
    if (rows.isEmpty() || !ReportPack(pack_.Remove(rows)))
        return;
    // Selects the level that moved up into the first gap, or the last level if the end was
    // removed: of 5 levels, removing row 4 selects row 3.
    ui_.list->SelectRows({std::min(rows.front(), pack_.Count() - 1)});
}

void LevelsPanel::ShiftLevels(int by)
{
    QList<int> rows = ui_.list->SelectedRows();
    if (!ReportPack(pack_.Shift(rows, by)))
        return;
    // The selection follows the levels to their new rows, so pressing the button again moves the
    // same ones further.
    for (int& row : rows)
        row += by;
    ui_.list->SelectRows(rows);
}

void LevelsPanel::DropLevels(const QList<int>& rows, int before)
{
    if (!ReportPack(pack_.MoveBefore(rows, before)))
        return;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // before counts rows as they were before the move, and each moved row that stood above it
    // leaves a gap. Moving rows 1, 3 and 4 before row 3 has one such row, so the block starts at 3
    // - 1 = 2 and covers rows 2 to 4.
    const int start = before - static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [&](int r) { return r < before; }));
    ui_.list->SelectBlock(start, sorted.size());
}

void LevelsPanel::BPackOpenClick()
{
    const QString folder = QFileInfo(pack_.Path()).absolutePath();
    const QString path = dialogs::AskMapFile(window_, folder);
    if (!path.isEmpty())
        OpenPack(path);
}

// Starts opening a pack; TakeOpenedPack finishes it when the file has been read. The backup is not
// opened itself: with the working map already open its levels are restored there, otherwise the
// working map is opened first and the restoring follows. Restoring alone skips MayLeaveLevel, as
// it adds levels in front and does not replace the edited one.
void LevelsPanel::OpenPack(const QString& path)
{
    QString file = path;
    PackReadingUse use = PackReadingUse::Open;
    if (QFileInfo(path) == QFileInfo(session_.BackupPath())) {
        // The next start replaces the backup, so work done in it would be lost: its levels go to
        // the front of map.RBM instead.
        if (dialogs::Ask(window_,
                         tr("Plik 'map.RBM.bak' jest zastępowany przy każdym uruchomieniu, więc nie można w nim "
                            "pracować. Przywrócić jego poziomy na początek pliku 'map.RBM'?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return;
        if (session_.PackIsWorkingMap()) {
            BPackRestoreClick();
            return;
        }
        file = session_.WorkingMap();
        use = PackReadingUse::OpenThenRestore;
    }
    if (!MayLeaveLevel())
        return;
    // Kept so that TakeOpenedPack can tell whether the level was edited after the user's answer.
    // Taken after MayLeaveLevel, which may itself have changed the state.
    levelWhenAsked_ = session_.Document().State();
    ReadPackFile(file, use);
}

// Puts the pack just read in place of the current one and opens its first level. If the pack
// cannot be adopted, the function ends before the level is replaced and before any restoring. An
// empty pack opens no row.
void LevelsPanel::TakeOpenedPack(const QString& path, const pack::ReadResult& read, bool restore)
{
    // The level may have been changed while a large file was read: it is asked about again then.
    if (!(session_.Document().State() == levelWhenAsked_) && !MayLeaveLevel())
        return;
    QString error;
    if (!pack_.Adopt(path, read, &error)) {
        errorbox::Show(tr("Nie można otworzyć pakietu '%1': %2").arg(QFileInfo(path).fileName(), error));
        return;
    }
    ReportSettingsRead();
    if (pack_.Count() > 0) {
        ShowLevel(0);  // the level before was saved or given up
        ui_.list->SelectRows({0});
    }
    // The second step of OpenThenRestore: it starts another reading, this time of the backup,
    // which ends in RestoreLevels.
    if (restore && session_.PackIsWorkingMap())
        BPackRestoreClick();
}

void LevelsPanel::BPackAppendClick()
{
    const QString folder = QFileInfo(pack_.Path()).absolutePath();
    const QString path = dialogs::AskMapFile(window_, folder);
    if (!path.isEmpty())
        ReadPackFile(path, PackReadingUse::Append);
}

// Adds the levels read behind the existing ones: 3 levels added to a pack of 5 become rows 5 to 7.
// A file read without error but holding no level is reported as a failure too. The edited level is
// not replaced, so nothing is asked about it.
void LevelsPanel::AppendLevels(const QString& path, const pack::ReadResult& read)
{
    QString problem = read.error;
    if (problem.isEmpty() && read.levels.isEmpty())
        problem = texts::NoMapText();
    if (!problem.isEmpty()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(path, problem));
        return;
    }
    const int at = pack_.Count();
    if (!ReportPack(pack_.Insert(at, read.levels, tr("Dołącz z pliku"), false, SettingsBeside(path, read.levels))))
        return;
    ui_.list->SelectBlock(at, read.levels.size());
}

void LevelsPanel::BPackGenerateClick()
{
    const std::optional<std::vector<dialogs::GeneratedLevel>> made = dialogs::AskGeneratedPack(window_);
    if (!made || made->empty())
        return;
    // Each level keeps the sector rule it was made unique under: without it, it may have more
    // solutions than one.
    QList<QByteArray> levels;
    QList<LevelSettings> settings;
    for (const dialogs::GeneratedLevel& level : *made) {
        levels.push_back(QByteArray::fromStdString(rb::FormatMapRecord(level.record)));
        settings.push_back({level.sectors, {}, {}});
    }
    // Read before the insertion, when the count is still the row of the first new level.
    const int at = pack_.Count();
    if (!ReportPack(pack_.Insert(at, levels, tr("Generuj pakiet"), false, settings)))
        return;
    ui_.list->SelectBlock(at, levels.size());
}

void LevelsPanel::BPackSortClick()
{
    // The grades are worked out in the background; the sort is made once every level has one.
    if (model_->AssessAll())
        SortPackByDifficulty();
    else
        ui_.sort->setEnabled(false);
}

// Reached straight from the click or through allAssessed, so it first frees the button that
// BPackSortClick may have disabled. A pack of one level or none has no order to change.
void LevelsPanel::SortPackByDifficulty()
{
    ui_.sort->setEnabled(true);
    if (pack_.Count() > 1)
        ReportPack(pack_.Reorder(model_->DifficultyOrder(), tr("Sortuj według trudności")));
}

void LevelsPanel::BPackRestoreClick()
{
    if (session_.PackIsWorkingMap())
        ReadPackFile(session_.BackupPath(), PackReadingUse::Restore);
}

void LevelsPanel::RestoreLevels(const pack::ReadResult& read)
{
    // Checked again although BPackRestoreClick checked it: the file is read while the window goes
    // on working, and another pack may have been opened since.
    if (!session_.PackIsWorkingMap())
        return;  // its levels go only to map.RBM
    QString problem = read.error;
    if (problem.isEmpty() && read.levels.isEmpty())
        problem = texts::NoMapText();
    if (!problem.isEmpty()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(QStringLiteral("map.RBM.bak"), problem));
        return;
    }
    // In front of the levels saved in this run; the backup itself stays as it is.
    if (!ReportPack(
            pack_.Insert(0, read.levels, tr("Przywróć poprzednią mapę"), false, SettingsBeside(session_.BackupPath(), read.levels))))
        return;
    ui_.list->SelectBlock(0, read.levels.size());
    // A level recovered from the last run is the unsaved version of the one now back in its place.
    if (recoveredRow_ >= 0 && recoveredRow_ < read.levels.size() && pack_.EditedRow() < 0)
        pack_.MarkEditedRow(recoveredRow_);
    // Forgotten after one successful restore, since a second would put other levels in that row.
    // The early returns above leave it, so the row can still be used after a failed attempt. The
    // row needs no shifting: the backup's levels go in at 0, so its level 2 is the pack's row 2.
    recoveredRow_ = -1;
}

// Must run before any ReadPackFile or ShowPackReading, which use the objects made here without a
// null test. The label and button are children of the page that holds the state label, so the
// coordinates taken from it fit.
void LevelsPanel::SetUpPackReading()
{
    reading_ = new MapReading(this);
    reading_->setObjectName(QStringLiteral("PackReading"));
    QWidget* page = ui_.state->parentWidget();
    // In the tab's status line, in place of the edited level's state, only while a file is read.
    progress_ = new QLabel(page);
    progress_->setObjectName(QStringLiteral("PackProgress"));
    cancelReading_ = new QPushButton(page);
    cancelReading_->setObjectName(QStringLiteral("BCancelPackReading"));
    ShowPackReading(false);
    connect(reading_, &MapReading::progress, this, &LevelsPanel::PackReadingProgress);
    connect(reading_, &MapReading::levelsRead, this, &LevelsPanel::PackFileRead);
    connect(cancelReading_, &QPushButton::clicked, this, &LevelsPanel::CancelReading);
}
