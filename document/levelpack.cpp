#include "levelpack.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <optional>
#include <iterator>
#include <utility>

#include "mapfile.h"
#include "mapreader.h"

// One change of the list: the levels taken out (at their rows before it) and the levels put in (at
// their rows after it). Every change of a pack is one of these: a delete takes out, a new level or
// an append puts in, a save in place takes one out and puts one in at the same row, a move takes
// out and puts the same bytes in elsewhere. Kept as the change rather than the whole list, so a
// step stays small in a pack of thousands and still applies after the plain save appended a level.
struct LevelPack::Edit {
    QList<int> removedRows;  // ascending
    QList<QByteArray> removed;
    QList<int> insertedRows;  // ascending
    QList<QByteArray> inserted;
    // The levels' settings beside them, so a level keeps its own wherever it goes.
    QList<LevelSettings> removedSettings;
    QList<LevelSettings> insertedSettings;
    int editedBefore = -1;
    int editedAfter = -1;
};

namespace {

// The list with the items at outRows taken out and in put in at inRows, forwards or backwards;
// false when a row is out of place or (with out given) does not hold what the edit takes out (the
// file was read again since). Items missing from in are put in as they are made by default.
template <typename T>
bool Applied(QList<T>& list, const QList<int>& outRows, const QList<T>* out, const QList<int>& inRows,
             const QList<T>& in)
{
    // Built in one pass each way: taking out or putting in row by row moves the rest of the list
    // every time, which for a restore of a large backup at the top held the window for seconds.
    QList<T> kept;
    kept.reserve(list.size() - outRows.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < outRows.size(); ++i) {
        const int row = outRows[i];
        if (row < next || row >= list.size() || (out && list.at(row) != out->at(i)))
            return false;
        std::copy(list.constBegin() + next, list.constBegin() + row, std::back_inserter(kept));
        next = row + 1;
    }
    std::copy(list.constBegin() + next, list.constEnd(), std::back_inserter(kept));

    QList<T> after;
    after.reserve(kept.size() + inRows.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < inRows.size(); ++i) {
        const int row = inRows[i];
        const qsizetype keptBefore = row - i;  // rows of kept items in front of this one
        if (keptBefore < from || keptBefore > kept.size())
            return false;
        std::copy(kept.constBegin() + from, kept.constBegin() + keptBefore, std::back_inserter(after));
        after.append(i < in.size() ? in[i] : T());
        from = keptBefore;
    }
    std::copy(kept.constBegin() + from, kept.constEnd(), std::back_inserter(after));
    list = std::move(after);
    return true;
}

// What a whole write of the pack's file came to: the result, and when written the file's stamp and
// the levels it holds now.
struct Written {
    PackResult result;
    pack::FileStamp stamp;
    LevelPack::Lists lists;
    bool settingsWritten = false;
};

using SettingsWrite = LevelPack::SettingsWrite;

bool SettingsNeeded(const SettingsWrite& write, const QList<LevelSettings>& after)
{
    // A pack whose levels have no settings of their own needs no file.
    return !write.kept && (write.hadFile || levelsettings::AnySet(after) || levelsettings::AnySet(write.before));
}

Written WriteLevels(const QString& path, const pack::FileStamp& stamp, const LevelPack::MakeLists& make,
                    bool checkChanged, const SettingsWrite& settingsWrite, bool levelsKept)
{
    std::optional<LevelPack::Lists> made = make();
    if (!made)
        return {{PackResult::BadRows, {}}, {}, {}};
    QList<QByteArray>* levels = &made->levels;
    // Whatever the editor writes it and the tools read back: a pack past the reader's limit is
    // refused before a byte is joined or written.
    qsizetype total = 0;
    for (const QByteArray& level : *levels)
        total += level.size();
    if (static_cast<uintmax_t>(total) > rb::kMaxMapFileBytes)
        return {{PackResult::WriteFailed, rb::FileError::Of(rb::FileProblem::WouldBeTooLarge)}, {}, {}};
    if (checkChanged && !pack::Unchanged(path, stamp))
        return {{PackResult::ChangedOnDisk, {}}, {}, {}};
    // The settings file changes with the map file: both are written whole beside their files
    // before either is renamed into place, so a full disk or a write error leaves both as they
    // were. Whether the settings file is written at all depends on the new settings, so that is
    // decided where they are made.
    const bool settingsNeeded = SettingsNeeded(settingsWrite, made->settings);
    rb::PreparedFile settingsFile;
    if (settingsNeeded) {
        settingsFile = pack::PrepareFile(settingsWrite.path, levelsettings::Format(*levels, made->settings));
        if (settingsFile.Error().failed())
            return {{PackResult::WriteFailed, settingsFile.Error()}, {}, {}};
    }
    QByteArray bytes;
    rb::PreparedFile mapFile;
    if (!levelsKept) {  // else a change of settings only
        bytes = pack::Join(*levels);
        mapFile = pack::PrepareFile(path, bytes);
        if (mapFile.Error().failed())
            return {{PackResult::WriteFailed, mapFile.Error()}, {}, {}};
    }
    // Settings first. Once both new files are whole a rename seldom fails; should the map file's,
    // the levels of the old map file that the change did not touch still find theirs by bytes.
    if (settingsNeeded)
        if (const rb::FileError error = settingsFile.Commit(); error.failed())
            return {{PackResult::WriteFailed, error}, {}, {}};
    if (levelsKept)
        return {{}, stamp, std::move(*made), settingsNeeded};
    if (const rb::FileError error = mapFile.Commit(); error.failed())
        return {{PackResult::WriteFailed, error}, {}, {}};
    return {{}, pack::StampOf(path, bytes), std::move(*made), settingsNeeded};
}

// Lists of a large pack let go on a thread of their own: freeing 100,000 levels and their
// settings is a good part of a frame, and nobody waits for it.
void LetGo(LevelPack::Lists lists)
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.start([lists = std::move(lists)]() mutable { lists = {}; });
}

// Up to this size a write is shorter than a frame and is made at once; a larger one (the new list,
// the check that nobody changed the file, the join, the write and its flush to the disk: tens of
// milliseconds at 100,000 levels, seconds at 64 MiB) runs on a thread of its own.
constexpr qsizetype kWriteAtOnceBytes = 1 << 20;

// Runs job on a thread of its own and waits for it while the window's thread goes on painting and
// running its timers; the user's keys and clicks wait in the queue until the write is done, so the
// next change starts from the file this one wrote.
template <typename Job>
Written OffTheWindowThread(const Job& job)
{
    Written written;
    QEventLoop loop;
    QThread* thread = QThread::create([&] { written = job(); });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
    return written;
}

// Sorted, without repeats.
QList<int> Sorted(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

class PackStep : public QUndoCommand {
public:
    PackStep(LevelPack* pack, LevelPack::Edit edit, const QString& name)
        : QUndoCommand(name), pack_(pack), edit_(std::move(edit)), generation_(pack->generation_)
    {
    }
    void redo() override
    {
        if (first_) {  // the change was written before the step was pushed
            first_ = false;
            return;
        }
        Apply(true);
    }
    void undo() override { Apply(false); }

private:
    void Apply(bool forward)
    {
        if (pack_->stepPutBack_ == this) {  // its change never happened: the stack only moves back
            pack_->stepPutBack_ = nullptr;
            return;
        }
        if (!pack_->ApplyStep(edit_, forward, generation_))
            pack_->HoldBack(this, forward);
    }

    LevelPack* pack_;
    LevelPack::Edit edit_;
    int generation_;
    bool first_ = true;
};

class EditedRowStep : public QUndoCommand {
public:
    EditedRowStep(LevelPack* pack, int before, int after)
        : pack_(pack), before_(before), after_(after), generation_(pack->generation_)
    {
    }
    void redo() override { pack_->ApplyEditedRow(after_, generation_); }
    void undo() override { pack_->ApplyEditedRow(before_, generation_); }

private:
    LevelPack* pack_;
    int before_;
    int after_;
    int generation_;
};

LevelPack::LevelPack(QUndoStack& undo, QObject* parent) : QObject(parent), undo_(undo)
{
    // The stack has moved past the step by the time it tells: only then can it be moved back.
    connect(&undo_, &QUndoStack::indexChanged, this, &LevelPack::PutBackHeldStep);
}

void LevelPack::HoldBack(PackStep* step, bool forward)
{
    heldBack_ = step;
    heldBackForward_ = forward;
}

void LevelPack::PutBackHeldStep()
{
    if (!heldBack_)
        return;
    // The undo or redo whose write failed changed neither the file nor the list, so the history
    // stays where it was: the next undo takes back the same step, and no later change drops it.
    stepPutBack_ = heldBack_;
    heldBack_ = nullptr;
    if (heldBackForward_)
        undo_.undo();
    else
        undo_.redo();
    stepPutBack_ = nullptr;  // a step already gone (a macro that ran no pack step) leaves none behind
}

bool LevelPack::Open(const QString& path, QString* error)
{
    return Adopt(path, pack::ReadLevels(path), error);
}

bool LevelPack::Adopt(const QString& path, pack::ReadResult read, QString* error)
{
    if (!read.ok()) {
        if (error)
            *error = read.error;
        return false;
    }
    path_ = path;
    levels_ = std::move(read.levels);
    stamp_ = read.stamp;
    ReadSettings();
    ++generation_;
    editedRow_ = -1;
    emit levelsChanged();
    emit editedRowChanged(editedRow_);
    return true;
}

bool LevelPack::Reload(QString* error)
{
    const QByteArray edited = editedRow_ >= 0 && editedRow_ < Count() ? levels_[editedRow_] : QByteArray();
    const int row = editedRow_;
    if (!Open(path_, error))
        return false;
    // The level being edited stays marked where the file still holds it.
    if (row >= 0 && row < Count() && levels_[row] == edited)
        MarkEditedRow(row);
    return true;
}

void LevelPack::StartOn(const QString& path)
{
    if (!Open(path))
        SetUnread(path);
}

void LevelPack::SetUnread(const QString& path)
{
    path_ = path;
    levels_.clear();
    settings_.clear();
    settingsRead_ = {};
    settingsKept_ = false;
    stamp_ = {};
    stamp_.exists = true;
    stamp_.size = -1;  // no file has this size: the file counts as changed until it is read
    ++generation_;
    editedRow_ = -1;
    emit levelsChanged();
    emit editedRowChanged(editedRow_);
}

void LevelPack::SetEditedRow(int row)
{
    if (row == editedRow_)
        return;
    undo_.push(new EditedRowStep(this, editedRow_, row));
}

void LevelPack::MarkEditedRow(int row)
{
    if (row == editedRow_)
        return;
    editedRow_ = row;
    emit editedRowChanged(row);
}

void LevelPack::ApplyEditedRow(int row, int generation)
{
    if (generation == generation_)
        MarkEditedRow(row);
}

PackResult LevelPack::Replace(int row, const QByteArray& level, const std::optional<LevelSettings>& settings)
{
    if (row < 0 || row >= Count())
        return {PackResult::BadRows, {}};
    const LevelSettings after = settings.value_or(settings_[row]);
    if (levels_[row] == level && settings_[row] == after) {  // nothing to write; the row is the level being edited now
        MarkEditedRow(row);
        return {};
    }
    if (after != settings_[row])
        settingsKept_ = false;  // a setting the designer chose
    Edit edit{{row}, {levels_[row]}, {row}, {level}, {settings_[row]}, {after}, editedRow_, row};
    return Push(std::move(edit), tr("Zapisz poziom %1").arg(row + 1));
}

PackResult LevelPack::Insert(int row, const QList<QByteArray>& levels, const QString& name, bool editInserted,
                             const QList<LevelSettings>& settings)
{
    if (row < 0 || row > Count() || levels.isEmpty())
        return {PackResult::BadRows, {}};
    Edit edit;
    for (qsizetype i = 0; i < levels.size(); ++i)
        edit.insertedRows.push_back(row + static_cast<int>(i));
    edit.inserted = levels;
    edit.insertedSettings = settings;
    edit.editedBefore = editedRow_;
    edit.editedAfter = editedRow_ >= row ? editedRow_ + static_cast<int>(levels.size()) : editedRow_;
    if (editInserted)
        edit.editedAfter = row;
    return Push(std::move(edit), name);
}

PackResult LevelPack::Remove(QList<int> rows)
{
    rows = Sorted(std::move(rows));
    if (rows.isEmpty() || rows.front() < 0 || rows.back() >= Count())
        return {PackResult::BadRows, {}};
    Edit edit;
    edit.removedRows = rows;
    for (int row : rows) {
        edit.removed.push_back(levels_[row]);
        edit.removedSettings.push_back(settings_[row]);
    }
    edit.editedBefore = editedRow_;
    if (editedRow_ >= 0 && !rows.contains(editedRow_))
        edit.editedAfter = editedRow_ - static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < editedRow_; }));
    // else: the level being edited left the pack; the editor keeps it as a new level
    return Push(std::move(edit), tr("Usuń poziomy"));
}

PackResult LevelPack::Move(QList<int> rows, QList<int> targets)
{
    rows = Sorted(std::move(rows));
    targets = Sorted(std::move(targets));
    if (rows.isEmpty() || rows.size() != targets.size() || rows.front() < 0 || rows.back() >= Count() ||
        targets.front() < 0 || targets.back() >= Count())
        return {PackResult::BadRows, {}};
    if (rows == targets)
        return {};
    Edit edit;
    edit.removedRows = rows;
    edit.insertedRows = targets;
    for (int row : rows) {
        edit.removed.push_back(levels_[row]);
        edit.removedSettings.push_back(settings_[row]);
    }
    edit.inserted = edit.removed;
    edit.insertedSettings = edit.removedSettings;
    edit.editedBefore = editedRow_;
    edit.editedAfter = editedRow_;
    if (editedRow_ >= 0) {
        // Where the marked level ends up: a moved row goes to its target (both in order); a row
        // that stays takes the free places in order, so the p-th staying row the p-th free one.
        if (const qsizetype moved = rows.indexOf(editedRow_); moved >= 0) {
            edit.editedAfter = targets[moved];
        } else {
            int place = editedRow_ - static_cast<int>(std::lower_bound(rows.begin(), rows.end(), editedRow_) - rows.begin());
            for (int target : targets) {
                if (target > place)
                    break;
                ++place;
            }
            edit.editedAfter = place;
        }
    }
    return Push(std::move(edit), tr("Przenieś poziomy"));
}

PackResult LevelPack::Reorder(const QList<int>& order, const QString& name)
{
    QList<int> rows = Sorted(order);
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row] != row)
            return {PackResult::BadRows, {}};
    if (rows.size() != Count() || order.size() != Count() || rows.isEmpty())  // every row, once
        return {PackResult::BadRows, {}};
    if (order == rows)
        return {};
    Edit edit;
    edit.removedRows = rows;
    edit.insertedRows = rows;
    edit.removed = levels_;
    edit.removedSettings = settings_;
    for (int row : order) {
        edit.inserted.push_back(levels_[row]);
        edit.insertedSettings.push_back(settings_[row]);
    }
    edit.editedBefore = editedRow_;
    edit.editedAfter = editedRow_ >= 0 ? static_cast<int>(order.indexOf(editedRow_)) : -1;
    return Push(std::move(edit), name);
}

PackResult LevelPack::Shift(QList<int> rows, int by)
{
    rows = Sorted(std::move(rows));
    if (rows.isEmpty() || (by != -1 && by != 1))
        return {PackResult::BadRows, {}};
    // A selection at the edge stays where it is, as in every list that moves its rows.
    if ((by < 0 && rows.front() == 0) || (by > 0 && rows.back() == Count() - 1))
        return {PackResult::BadRows, {}};
    QList<int> targets = rows;
    for (int& target : targets)
        target += by;
    return Move(rows, targets);
}

PackResult LevelPack::MoveBefore(QList<int> rows, int before)
{
    rows = Sorted(std::move(rows));
    if (rows.isEmpty() || before < 0 || before > Count())
        return {PackResult::BadRows, {}};
    const int start = before - static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < before; }));
    QList<int> targets;
    for (qsizetype i = 0; i < rows.size(); ++i)
        targets.push_back(start + static_cast<int>(i));
    return Move(rows, targets);
}

PackResult LevelPack::SetSettings(int row, const LevelSettings& settings, const QString& name)
{
    if (row < 0 || row >= Count())
        return {PackResult::BadRows, {}};
    if (settings_[row] == settings)
        return {};
    // The designer chose a setting: a settings file that was not taken is replaced now.
    settingsKept_ = false;
    Edit edit{{row}, {levels_[row]}, {row}, {levels_[row]}, {settings_[row]}, {settings}, editedRow_, editedRow_};
    return Push(std::move(edit), name);
}

PackResult LevelPack::Push(Edit edit, const QString& name)
{
    const PackResult written = WriteEdit(edit, true);
    if (!written.ok())
        return written;
    const int editedAfter = edit.editedAfter;
    undo_.push(new PackStep(this, std::move(edit), name));
    MarkEditedRow(editedAfter);
    return {};
}

PackResult LevelPack::WriteEdit(const Edit& edit, bool forward)
{
    qsizetype added = 0;
    for (const QByteArray& level : forward ? edit.inserted : edit.removed)
        added += level.size();
    const bool levelsKept = edit.removedRows == edit.insertedRows && edit.removed == edit.inserted;
    // The lists are made where the file is written: at 100,000 levels copying them alone is most
    // of a frame.
    return WriteFile(
        [lists = Lists{levels_, settings_}, &edit, forward]() mutable -> std::optional<Lists> {
            const bool applies =
                forward ? Applied(lists.levels, edit.removedRows, &edit.removed, edit.insertedRows, edit.inserted) &&
                              Applied<LevelSettings>(lists.settings, edit.removedRows, nullptr, edit.insertedRows,
                                                     edit.insertedSettings)
                        : Applied(lists.levels, edit.insertedRows, &edit.inserted, edit.removedRows, edit.removed) &&
                              Applied<LevelSettings>(lists.settings, edit.insertedRows, nullptr, edit.removedRows,
                                                     edit.removedSettings);
            if (!applies)
                return std::nullopt;
            return std::move(lists);
        },
        true, added, levelsKept);
}

bool LevelPack::SettingsNeedWriting(const QList<LevelSettings>& settings) const
{
    return SettingsNeeded(SettingsWriteNow(), settings);
}

PackResult LevelPack::WriteFile(const MakeLists& make, bool checkChanged, qsizetype added, bool levelsKept)
{
    if (writing_)
        return {PackResult::Busy, {}};
    const SettingsWrite settingsWrite = SettingsWriteNow();
    const auto job = [path = path_, stamp = stamp_, &make, checkChanged, &settingsWrite, levelsKept] {
        return WriteLevels(path, stamp, make, checkChanged, settingsWrite, levelsKept);
    };
    writing_ = true;
    const bool large = std::max<qint64>(stamp_.size, 0) + added > kWriteAtOnceBytes;
    Written written = large ? OffTheWindowThread(job) : job();
    writing_ = false;
    if (!written.result.ok())
        return written.result;
    stamp_ = written.stamp;
    if (written.settingsWritten)
        settingsRead_.problem = levelsettings::Problem::None;
    Lists before = Take(std::move(written.lists));
    if (large)
        LetGo(std::move(before));
    return {};
}

PackResult LevelPack::SaveAppended(const QByteArray& level, bool replaceWhole, const LevelSettings& settings)
{
    if (replaceWhole) {
        // The file's earlier levels are what this save replaces, read or not.
        const PackResult written =
            WriteFile([level, settings] { return std::optional<Lists>(Lists{{level}, {settings}}); }, false, level.size());
        if (!written.ok())
            return written;
        ++generation_;  // the steps taken before belong to the file that was replaced
        MarkEditedRow(0);
        return {};
    }
    if (writing_)  // appended now, the level would go to the file being replaced
        return {PackResult::Busy, {}};
    const rb::MapFileResult appended =
        rb::AppendToMapFile(std::string_view(level.constData(), static_cast<size_t>(level.size())),
                            QFile::encodeName(path_).toStdString());
    if (!appended.ok)
        return {PackResult::WriteFailed, appended.error};
    NoteAppended(level, settings);
    return {};
}

LevelPack::SettingsWrite LevelPack::SettingsWriteNow() const
{
    return {levelsettings::SettingsPath(path_), settingsKept_,
            settingsRead_.problem != levelsettings::Problem::Missing, settings_};
}

void LevelPack::ReadSettings()
{
    settingsRead_ = levelsettings::Read(levelsettings::SettingsPath(path_));
    settingsKept_ = !settingsRead_.ok();
    settings_ = settingsRead_.ok() ? levelsettings::Match(settingsRead_.entries, levels_)
                                   : QList<LevelSettings>(levels_.size());
}

LevelPack::Lists LevelPack::Take(Lists lists)
{
    Lists before{std::exchange(levels_, std::move(lists.levels)), std::exchange(settings_, std::move(lists.settings))};
    emit levelsChanged();
    return before;
}

bool LevelPack::ApplyStep(const Edit& edit, bool forward, int generation)
{
    if (generation != generation_)
        return true;  // a step of a file read again since: nothing to write, the history moves on
    const PackResult written = WriteEdit(edit, forward);
    if (written.problem == PackResult::BadRows)
        return true;  // the list no longer holds what the step changes: nothing to write
    if (!written.ok()) {
        emit stepFailed(written);
        return false;
    }
    MarkEditedRow(forward ? edit.editedAfter : edit.editedBefore);
    return true;
}

void LevelPack::NoteAppended(const QByteArray& level, const LevelSettings& settings)
{
    QList<QByteArray> after = levels_;
    after.push_back(level);
    const pack::FileStamp expected = pack::StampOf(path_, pack::Join(after));
    Lists lists;
    int row = -1;
    if (pack::Unchanged(path_, expected)) {
        stamp_ = expected;
        lists = {std::move(after), settings_};
        lists.settings.push_back(LevelSettings());
        row = Count();
    } else {
        // The file held something else (the save replaced it, or someone else wrote): show what it
        // holds, the level saved in it the last one of its bytes.
        Reload();
        lists = {levels_, settings_};
        for (row = Count() - 1; row >= 0 && levels_[row] != level; --row) {
        }
        if (row < 0)
            return;
    }
    // The plain save's append is no step, and its settings are not one either: a setting that
    // cannot be written leaves the level under its defaults, as the next reading would.
    if (!settings.IsDefault()) {
        QList<LevelSettings> withSettings = lists.settings;
        withSettings[row] = settings;
        if (SettingsNeedWriting(withSettings) &&
            !pack::ReplaceFile(levelsettings::SettingsPath(path_), levelsettings::Format(lists.levels, withSettings))
                 .failed())
            lists.settings = std::move(withSettings);
    }
    Take(std::move(lists));
    MarkEditedRow(row);
}

bool LevelPack::ChangedOnDisk() const
{
    return !pack::Unchanged(path_, stamp_);
}
