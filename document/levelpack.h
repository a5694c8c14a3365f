// The level pack: the map file the editor works on, as a list of levels (each kept as its exact
// bytes). Every change is one step on the undo stack the level edits use and is written to the
// file at once, whole, through a new file renamed over the old one; the list always shows what
// the file holds. A file changed by anyone else since the pack last read or wrote it is never
// written over: the change is refused until the file is read again.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "fileerror.h"
#include "levelsettings.h"
#include "packfile.h"

class QUndoStack;
class PackStep;

// Why a change of the pack did not happen.
struct PackResult {
    enum Problem {
        None,
        WriteFailed,    // the file could not be written: fileError says why; the file is as it was
        ChangedOnDisk,  // someone else changed the file: nothing was written
        BadRows,        // the rows asked for are not in the pack (nothing to do)
        Busy,           // a write of a large pack is under way; nothing was done
    };
    Problem problem = None;
    rb::FileError fileError;
    bool ok() const { return problem == None; }
};

class LevelPack : public QObject {
    Q_OBJECT
public:
    // The pack's levels and their settings, row by row, as a write makes them.
    struct Lists {
        QList<QByteArray> levels;
        QList<LevelSettings> settings;
    };
    // The lists a write makes, or nothing when its change does not apply to the lists it has.
    using MakeLists = std::function<std::optional<Lists>()>;
    // What a write needs to decide whether the settings file is written with the map file.
    struct SettingsWrite {
        QString path;
        bool kept = false;     // a file that was not taken stays until the designer changes a setting
        bool hadFile = false;  // a file was there: settings taken away must not come back from it
        QList<LevelSettings> before;
    };

    // Steps go on undo, shared with the level being edited.
    explicit LevelPack(QUndoStack& undo, QObject* parent = nullptr);

    // Makes the file at path the pack. A file that is not a map file is refused with the reader's
    // words in error, and the pack stays as it was. Not an undo step: what came before is a file.
    bool Open(const QString& path, QString* error = nullptr);
    // The same with the file already read (on another thread, for a large one).
    bool Adopt(const QString& path, pack::ReadResult read, QString* error = nullptr);
    // Reads the pack's file again (after someone else changed it). The steps taken before no longer
    // apply to it and do nothing when undone or redone.
    bool Reload(QString* error = nullptr);
    // Start-up: the file at path is the pack even when it cannot be read now (it is then empty and
    // counts as changed, so nothing is written over it before it is read again).
    void StartOn(const QString& path);
    // The file at path is the pack, not read yet: empty, and counted as changed until it is read.
    void SetUnread(const QString& path);

    const QString& Path() const { return path_; }
    int Count() const { return static_cast<int>(levels_.size()); }
    const QByteArray& LevelBytes(int row) const { return levels_[row]; }  // the level as the file holds it
    const QList<QByteArray>& Levels() const { return levels_; }
    // What the pack keeps for each level beside the map file (its sector rule, name and notes).
    const LevelSettings& Settings(int row) const { return settings_[row]; }
    const QList<LevelSettings>& AllSettings() const { return settings_; }
    // Why the settings file was not taken when the pack was read (Problem::None or Missing: it
    // was). A file not taken is left as it is until a setting is changed.
    const levelsettings::ReadResult& SettingsRead() const { return settingsRead_; }

    // The row the editor shows, -1 for a level that is not in the pack.
    int EditedRow() const { return editedRow_; }
    // Marks another row as the one being edited, as one step (the caller pushes the level's own
    // change inside the same macro, so undo takes both back).
    void SetEditedRow(int row);
    // The same without a step: after a save that appended, which is not undone.
    void MarkEditedRow(int row);

    // Each change below is one undo step, written at once; on failure nothing changes.
    // Save in place; the level keeps its settings, or takes those given.
    PackResult Replace(int row, const QByteArray& level, const std::optional<LevelSettings>& settings = {});
    // Puts levels in before row; editInserted: the first of them becomes the level being edited.
    // Their settings go with them (defaults when none are given).
    PackResult Insert(int row, const QList<QByteArray>& levels, const QString& name, bool editInserted = false,
                      const QList<LevelSettings>& settings = {});
    // A level's settings, as one step (written at once).
    PackResult SetSettings(int row, const LevelSettings& settings, const QString& name);
    PackResult Remove(QList<int> rows);
    // Moves rows so that they stand, in their order, at the given rows of the list after the move
    // (both ascending, the same count); every other level keeps its order.
    PackResult Move(QList<int> rows, QList<int> targets);
    // Helpers for the usual moves: every selected row one place up (-1) or down (+1), or the rows as
    // one block before row `before` (a drop).
    PackResult Shift(QList<int> rows, int by);
    // Puts the whole list in a new order: order[i] is the row that becomes row i (a permutation).
    PackResult Reorder(const QList<int>& order, const QString& name);
    PackResult MoveBefore(QList<int> rows, int before);

    // The plain save (not an undo step): level goes to the end of the file in one write, or, when
    // replaceWhole (start-up could not empty the file), the file holds just that level after it.
    PackResult SaveAppended(const QByteArray& level, bool replaceWhole, const LevelSettings& settings = {});

    // A level was appended to the file by the plain save (not an undo step): the list takes it
    // if the file is what the pack held plus that level, and is read again otherwise.
    void NoteAppended(const QByteArray& level, const LevelSettings& settings = {});

    // Whether the file no longer holds what the pack last read or wrote.
    bool ChangedOnDisk() const;
    // Whether a write of a large pack is under way (the window's thread runs events meanwhile).
    bool Writing() const { return writing_; }

signals:
    void levelsChanged();          // the list (and so every row) may have changed
    void editedRowChanged(int row);
    // An undo or redo could not write the file; the list still shows what the file holds.
    void stepFailed(const PackResult& result);

private:
    friend class PackStep;
    friend class EditedRowStep;
    struct Edit;  // one change, forwards and backwards
    PackResult Push(Edit edit, const QString& name);
    // Writes the list with edit made (forwards or backwards) and takes it; BadRows when the list
    // does not hold what the edit takes out.
    PackResult WriteEdit(const Edit& edit, bool forward);
    // Every whole write of the pack's file goes through here (a file kept beside the pack follows
    // it from this one place): make gives the new lists, which the pack takes once the file holds
    // them, the settings written beside the pack first. A large pack (its file with added bytes
    // more) is made and written off the window's thread. levelsKept: only settings change, and
    // the map file is not written.
    PackResult WriteFile(const MakeLists& make, bool checkChanged, qsizetype added, bool levelsKept = false);
    SettingsWrite SettingsWriteNow() const;
    // Whether a write with these settings after it must write the settings file.
    bool SettingsNeedWriting(const QList<LevelSettings>& settings) const;
    Lists Take(Lists lists);  // the lists it had
    void ReadSettings();
    // False when the write failed: the step did not happen and the history is put back.
    bool ApplyStep(const Edit& edit, bool forward, int generation);
    void HoldBack(PackStep* step, bool forward);
    void PutBackHeldStep();
    void ApplyEditedRow(int row, int generation);

    QUndoStack& undo_;
    QString path_;
    QList<QByteArray> levels_;
    QList<LevelSettings> settings_;  // one for each level
    levelsettings::ReadResult settingsRead_;
    bool settingsKept_ = false;  // the settings file was not taken: never written over until a setting changes
    pack::FileStamp stamp_;
    int editedRow_ = -1;
    int generation_ = 0;  // grows at every read: older steps belong to an older file
    bool writing_ = false;
    PackStep* heldBack_ = nullptr;    // a step whose undo or redo failed, until the stack has moved
    bool heldBackForward_ = false;    // it failed in a redo
    PackStep* stepPutBack_ = nullptr; // the step the stack moves back over without applying it
};
