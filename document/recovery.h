// Recovery of unsaved work: the level being edited, its place in the pack and its settings,
// written to a file in the working folder a moment after each change, so that a crash, a killed
// process or a power cut loses at most that moment. Each window owns one such file through a lock
// held for its lifetime; a file whose lock nobody holds was left by a window that is gone, and is
// offered at the next start.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "leveldocument.h"
#include "levelsettings.h"

namespace recovery {

// What a recovery file keeps.
struct Snapshot {
    LevelState state;       // the level as it was being edited (its rule too)
    QString packPath;       // the pack's map file, absolute
    int row = -1;           // the level's place in the pack, -1 for a level not in it
    int number = 1;         // the level's number as the window showed it ("poziom N")
    LevelSettings settings; // its name and notes in the pack
    QDateTime savedAt;
};

QByteArray Format(const Snapshot& snapshot);
// The snapshot, or nothing with the reason (in English, for the window to show beside the file).
std::optional<Snapshot> Parse(const QByteArray& bytes, QString* error = nullptr);

// One window's recovery file. It is found and locked at the first write, so a window that never
// changes anything leaves nothing in the folder.
class Slot {
public:
    explicit Slot(const QString& folder);
    ~Slot();  // lets the lock go; the file stays (a clean close removes it first)

    // Replaces the file whole with snapshot (a new file renamed over it); false with the reason.
    bool Write(const Snapshot& snapshot, QString* error = nullptr);
    void Remove();  // nothing left to recover
    QString Path() const { return path_; }  // empty until the first write

private:
    bool Claim();
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// A recovery file left by a window that is gone, locked for the caller while this is kept, so that
// a second window starting at the same moment cannot take it too.
struct Orphan {
    QString path;
    std::unique_ptr<QLockFile> lock;
    void Discard();  // removes the file (and its lock)
};

// The recovery files in folder that no running window owns, oldest name first.
std::vector<Orphan> ClaimOrphans(const QString& folder);

}  // namespace recovery
