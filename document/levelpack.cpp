#include "levelpack.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <optional>
#include <iterator>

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
    int editedBefore = -1;
    int editedAfter = -1;
};

namespace {

// The list with edit's levels taken out and put in, forwards or backwards; false when the list
// does not hold what the edit takes out (the file was read again since).
bool Applied(QList<QByteArray>& levels, const QList<int>& outRows, const QList<QByteArray>& out,
             const QList<int>& inRows, const QList<QByteArray>& in)
{
    // Built in one pass each way: taking out or putting in row by row moves the rest of the list
    // every time, which for a restore of a large backup at the top held the window for seconds.
    QList<QByteArray> kept;
    kept.reserve(levels.size() - outRows.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < outRows.size(); ++i) {
        const int row = outRows[i];
        if (row < next || row >= levels.size() || levels.at(row) != out[i])
            return false;
        std::copy(levels.constBegin() + next, levels.constBegin() + row, std::back_inserter(kept));
        next = row + 1;
    }
    std::copy(levels.constBegin() + next, levels.constEnd(), std::back_inserter(kept));

    QList<QByteArray> after;
    after.reserve(kept.size() + in.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < inRows.size(); ++i) {
        const int row = inRows[i];
        const qsizetype keptBefore = row - i;  // rows of kept levels in front of this one
        if (keptBefore < from || keptBefore > kept.size())
            return false;
        std::copy(kept.constBegin() + from, kept.constBegin() + keptBefore, std::back_inserter(after));
        after.append(in[i]);
        from = keptBefore;
    }
    std::copy(kept.constBegin() + from, kept.constEnd(), std::back_inserter(after));
    levels = std::move(after);
    return true;
}

// What a whole write of the pack's file came to: the result, and when written the file's stamp and
// the levels it holds now.
struct Written {
    PackResult result;
    pack::FileStamp stamp;
    QList<QByteArray> levels;
};

// The list the write makes, or nothing when the change does not apply to the list it was given.
using MakeLevels = std::function<std::optional<QList<QByteArray>>()>;

Written WriteLevels(const QString& path, const pack::FileStamp& stamp, const MakeLevels& make, bool checkChanged)
{
    std::optional<QList<QByteArray>> levels = make();
    if (!levels)
        return {{PackResult::BadRows, {}}, {}, {}};
    // Whatever the editor writes it and the tools read back: a pack past the reader's limit is
    // refused before a byte is joined or written.
    qsizetype total = 0;
    for (const QByteArray& level : *levels)
        total += level.size();
    if (static_cast<uintmax_t>(total) > rb::kMaxMapFileBytes)
        return {{PackResult::WriteFailed, rb::FileError::Of(rb::FileProblem::WouldBeTooLarge)}, {}, {}};
    if (checkChanged && !pack::Unchanged(path, stamp))
        return {{PackResult::ChangedOnDisk, {}}, {}, {}};
    const QByteArray bytes = pack::Join(*levels);
    const rb::FileError error = pack::ReplaceFile(path, bytes);
    if (error.failed())
        return {{PackResult::WriteFailed, error}, {}, {}};
    return {{}, pack::StampOf(path, bytes), std::move(*levels)};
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

PackResult LevelPack::Replace(int row, const QByteArray& level)
{
    if (row < 0 || row >= Count())
        return {PackResult::BadRows, {}};
    if (levels_[row] == level) {  // nothing to write; the row is the level being edited now
        MarkEditedRow(row);
        return {};
    }
    Edit edit{{row}, {levels_[row]}, {row}, {level}, editedRow_, row};
    return Push(std::move(edit), tr("Zapisz poziom %1").arg(row + 1));
}

PackResult LevelPack::Insert(int row, const QList<QByteArray>& levels, const QString& name, bool editInserted)
{
    if (row < 0 || row > Count() || levels.isEmpty())
        return {PackResult::BadRows, {}};
    Edit edit;
    for (qsizetype i = 0; i < levels.size(); ++i)
        edit.insertedRows.push_back(row + static_cast<int>(i));
    edit.inserted = levels;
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
    for (int row : rows)
        edit.removed.push_back(levels_[row]);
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
    for (int row : rows)
        edit.removed.push_back(levels_[row]);
    edit.inserted = edit.removed;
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

PackResult LevelPack::Reorder(const QList<int>& order, const QString& name)
{
    QList<int> rows = Sorted(order);
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row] != row)
            return {PackResult::BadRows, {}};
    if (rows.size() != Count() || rows.isEmpty())
        return {PackResult::BadRows, {}};
    if (order == rows)
        return {};
    Edit edit;
    edit.removedRows = rows;
    edit.insertedRows = rows;
    edit.removed = levels_;
    for (int row : order)
        edit.inserted.push_back(levels_[row]);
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
    // The list is made where the file is written: at 100,000 levels copying it alone is most of a frame.
    return WriteFile(
        [levels = levels_, &edit, forward]() mutable -> std::optional<QList<QByteArray>> {
            const bool applies = forward
                                     ? Applied(levels, edit.removedRows, edit.removed, edit.insertedRows, edit.inserted)
                                     : Applied(levels, edit.insertedRows, edit.inserted, edit.removedRows, edit.removed);
            if (!applies)
                return std::nullopt;
            return std::move(levels);
        },
        true, added);
}

PackResult LevelPack::WriteFile(const std::function<std::optional<QList<QByteArray>>()>& make, bool checkChanged,
                                qsizetype added)
{
    if (writing_)
        return {PackResult::Busy, {}};
    const auto job = [path = path_, stamp = stamp_, &make, checkChanged] {
        return WriteLevels(path, stamp, make, checkChanged);
    };
    writing_ = true;
    Written written = std::max<qint64>(stamp_.size, 0) + added <= kWriteAtOnceBytes ? job() : OffTheWindowThread(job);
    writing_ = false;
    if (!written.result.ok())
        return written.result;
    stamp_ = written.stamp;
    Take(std::move(written.levels));
    return {};
}

PackResult LevelPack::SaveAppended(const QByteArray& level, bool replaceWhole)
{
    if (replaceWhole) {
        // The file's earlier levels are what this save replaces, read or not.
        const PackResult written =
            WriteFile([level] { return std::optional<QList<QByteArray>>(QList<QByteArray>{level}); }, false, level.size());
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
    NoteAppended(level);
    return {};
}

void LevelPack::Take(QList<QByteArray> levels)
{
    levels_ = std::move(levels);
    emit levelsChanged();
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

void LevelPack::NoteAppended(const QByteArray& level)
{
    pack::FileStamp expected = stamp_;
    QList<QByteArray> after = levels_;
    after.push_back(level);
    const QByteArray bytes = pack::Join(after);
    expected = pack::StampOf(path_, bytes);
    if (pack::Unchanged(path_, expected)) {
        stamp_ = expected;
        Take(after);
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
