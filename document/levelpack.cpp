#include "levelpack.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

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

// The list with edit's levels taken out and put in, forwards or backwards; false when the list
// does not hold what the edit takes out (the file was read again since).
bool Applied(QList<QByteArray>& levels, QList<LevelSettings>& settings, const QList<int>& outRows,
             const QList<QByteArray>& out, const QList<int>& inRows, const QList<QByteArray>& in,
             const QList<LevelSettings>& inSettings)
{
    for (qsizetype i = outRows.size() - 1; i >= 0; --i) {
        const int row = outRows[i];
        if (row < 0 || row >= levels.size() || levels[row] != out[i])
            return false;
        levels.removeAt(row);
        settings.removeAt(row);
    }
    for (qsizetype i = 0; i < inRows.size(); ++i) {
        const int row = inRows[i];
        if (row < 0 || row > levels.size())
            return false;
        levels.insert(row, in[i]);
        settings.insert(row, i < inSettings.size() ? inSettings[i] : LevelSettings());
    }
    return true;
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
        pack_->ApplyStep(edit_, true, generation_);
    }
    void undo() override { pack_->ApplyStep(edit_, false, generation_); }

private:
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

LevelPack::LevelPack(QUndoStack& undo, QObject* parent) : QObject(parent), undo_(undo) {}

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
        // Where the marked level ends up: follow it through the same take-out and put-in.
        QList<int> order;
        for (int row = 0; row < Count(); ++row)
            order.push_back(row);
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            order.removeAt(rows[i]);
        for (qsizetype i = 0; i < targets.size(); ++i)
            order.insert(targets[i], rows[i]);
        edit.editedAfter = static_cast<int>(order.indexOf(editedRow_));
    }
    return Push(std::move(edit), tr("Przenieś poziomy"));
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
    QList<QByteArray> after = levels_;
    QList<LevelSettings> afterSettings = settings_;
    if (!Applied(after, afterSettings, edit.removedRows, edit.removed, edit.insertedRows, edit.inserted,
                 edit.insertedSettings))
        return {PackResult::BadRows, {}};
    const PackResult written = Write(after, afterSettings);
    if (!written.ok())
        return written;
    Take(after, afterSettings);
    const int editedAfter = edit.editedAfter;
    undo_.push(new PackStep(this, std::move(edit), name));
    MarkEditedRow(editedAfter);
    return {};
}

PackResult LevelPack::Write(const QList<QByteArray>& levels, const QList<LevelSettings>& settings)
{
    if (ChangedOnDisk())
        return {PackResult::ChangedOnDisk, {}};
    // The settings first: a failure there leaves both files as they were. Should the map file then
    // fail, settings written for levels it does not hold yet find no level and harm none.
    if (const rb::FileError error = WriteSettings(levels, settings); error.failed())
        return {PackResult::WriteFailed, error};
    if (levels == levels_)
        return {};  // a change of settings only
    const QByteArray bytes = pack::Join(levels);
    const rb::FileError error = pack::ReplaceFile(path_, bytes);
    if (error.failed())
        return {PackResult::WriteFailed, error};
    stamp_ = pack::StampOf(path_, bytes);
    return {};
}

rb::FileError LevelPack::WriteSettings(const QList<QByteArray>& levels, const QList<LevelSettings>& settings)
{
    const QString path = levelsettings::SettingsPath(path_);
    if (settingsKept_)
        return {};
    // A pack whose levels have no settings of their own needs no file; one that had a file gets
    // it written, so that settings taken away do not come back from it.
    if (!levelsettings::AnySet(settings) && settingsRead_.problem == levelsettings::Problem::Missing &&
        !levelsettings::AnySet(settings_))
        return {};
    const rb::FileError error = pack::ReplaceFile(path, levelsettings::Format(levels, settings));
    if (!error.failed())
        settingsRead_.problem = levelsettings::Problem::None;
    return error;
}

void LevelPack::ReadSettings()
{
    settingsRead_ = levelsettings::Read(levelsettings::SettingsPath(path_));
    settingsKept_ = !settingsRead_.ok();
    settings_ = settingsRead_.ok() ? levelsettings::Match(settingsRead_.entries, levels_)
                                   : QList<LevelSettings>(levels_.size());
}

void LevelPack::Take(const QList<QByteArray>& levels, const QList<LevelSettings>& settings)
{
    levels_ = levels;
    settings_ = settings;
    emit levelsChanged();
}

bool LevelPack::ApplyStep(const Edit& edit, bool forward, int generation)
{
    if (generation != generation_)
        return false;
    QList<QByteArray> after = levels_;
    QList<LevelSettings> afterSettings = settings_;
    const bool applies = forward ? Applied(after, afterSettings, edit.removedRows, edit.removed, edit.insertedRows,
                                           edit.inserted, edit.insertedSettings)
                                 : Applied(after, afterSettings, edit.insertedRows, edit.inserted, edit.removedRows,
                                           edit.removed, edit.removedSettings);
    if (!applies)
        return false;
    const PackResult written = Write(after, afterSettings);
    if (!written.ok()) {
        emit stepFailed(written);
        return false;
    }
    Take(after, afterSettings);
    MarkEditedRow(forward ? edit.editedAfter : edit.editedBefore);
    return true;
}

void LevelPack::NoteAppended(const QByteArray& level, const LevelSettings& settings)
{
    pack::FileStamp expected = stamp_;
    QList<QByteArray> after = levels_;
    after.push_back(level);
    QList<LevelSettings> afterSettings = settings_;
    afterSettings.push_back(settings);
    const QByteArray bytes = pack::Join(after);
    expected = pack::StampOf(path_, bytes);
    if (pack::Unchanged(path_, expected)) {
        stamp_ = expected;
        // The plain save's append is no step, and its settings are not one either: a setting that
        // cannot be written leaves the level under its defaults, as the next reading would.
        if (!settings.IsDefault() && WriteSettings(after, afterSettings).failed())
            afterSettings.back() = LevelSettings();
        Take(after, afterSettings);
        MarkEditedRow(Count() - 1);
        return;
    }
    // The file held something else (the save replaced it, or someone else wrote): show what it holds.
    Reload();
    for (int row = Count() - 1; row >= 0; --row)
        if (levels_[row] == level) {
            MarkEditedRow(row);
            break;
        }
}

bool LevelPack::ChangedOnDisk() const
{
    return !pack::Unchanged(path_, stamp_);
}
