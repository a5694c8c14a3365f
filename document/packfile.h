// The pack's file on disk: reading it as a list of levels, noticing when someone else changed it,
// and replacing it whole.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "fileerror.h"
#include "mapfile.h"
#include "mapreader.h"

namespace pack {

// What the file held when the editor last read or wrote it, to notice a change by anyone else.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedMs = 0;  // as the system reports it, so a touch without a change is told apart by hash
    uint64_t hash = 0;      // of the bytes
    bool operator==(const FileStamp&) const = default;
};

// The bytes' hash as FileStamp keeps it.
uint64_t HashOf(QByteArrayView bytes);

// The stamp of bytes just written to or read from path.
FileStamp StampOf(const QString& path, QByteArrayView bytes);

// A map file read as levels: each level's exact bytes, in file order.
struct ReadResult {
    QList<QByteArray> levels;
    QString error;  // the reader's or the system's words; empty when read whole
    FileStamp stamp;
    bool cancelled = false;  // stopped through the control: no levels, no error
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Reads a map file whole. A missing file is an empty pack (the editor creates it at the first
// write), so a pack can be a file that does not exist yet. The pass over the levels reports its
// progress and is stopped through control, so a large file can be read off the window's thread.
ReadResult ReadLevels(const QString& path, const rb::MapScanControl& control = {});

// Whether the file still holds what stamp says: a quick look at size and time first, the bytes
// only when those agree and the time alone cannot tell.
bool Unchanged(const QString& path, const FileStamp& stamp);

// The file's bytes: the levels one after another, as the game reads them.
QByteArray Join(const QList<QByteArray>& levels);

// Makes the file at path hold exactly bytes, as rb::ReplaceWholeFile does: through a new file
// renamed over the old one, a link at path followed to the file it leads to and that replaced.
rb::FileError ReplaceFile(const QString& path, QByteArrayView bytes);
// Its first half, for files that change together: the new file written beside the old one.
rb::PreparedFile PrepareFile(const QString& path, QByteArrayView bytes);

}  // namespace pack
