#include "packfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

#include "fileerrortext.h"

#include "mapfile.h"
#include "mapreader.h"

namespace pack {

namespace {

// The bytes of the file, or nothing when it cannot be read whole.
bool ReadBytes(const QString& path, qint64 expectedSize, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return bytes.size() == expectedSize;
}

}  // namespace

uint64_t HashOf(QByteArrayView bytes)
{
    // Two seeds: one 64-bit hash would do, two make a chance collision unthinkable for the price of
    // a second pass over a few megabytes at most.
    return (static_cast<uint64_t>(qHash(bytes, 0x5eed)) << 1) ^ static_cast<uint64_t>(qHash(bytes, 0x0b5e55ed));
}

FileStamp StampOf(const QString& path, QByteArrayView bytes)
{
    FileStamp stamp;
    const QFileInfo info(path);
    stamp.exists = info.exists();
    stamp.size = bytes.size();
    if (stamp.exists)
        stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    stamp.hash = HashOf(bytes);
    return stamp;
}

ReadResult ReadLevels(const QString& path, const rb::MapScanControl& control)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        result.stamp = StampOf(path, {});
        return result;
    }
    QFile file(path);
    QByteArray bytes;
    const bool readable = info.isFile() && static_cast<uintmax_t>(info.size()) <= rb::kMaxMapFileBytes &&
                          file.open(QIODevice::ReadOnly) && (bytes = file.readAll()).size() == info.size();
    if (!readable) {
        // The reader refuses pipes, devices and oversized files unread, and words the system's reason.
        const rb::MapReadResult read = rb::ReadMapFile(path.toStdString());
        result.error = read.ok() ? texts::FileErrorText(rb::FileError::Of(rb::FileProblem::Incomplete))
                                 : texts::MapReadErrorText(read.failure);
        return result;
    }
    // One pass notes where each level lies; each level is then its own bytes from the file, exactly.
    const rb::MapIndex index =
        rb::IndexMapBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), control);
    if (index.cancelled) {
        result.cancelled = true;
        return result;
    }
    if (!index.ok()) {
        result.error = texts::MapReadErrorText(index.failure);
        return result;
    }
    result.levels.reserve(static_cast<qsizetype>(index.levels.size()));
    for (const rb::MapLevelSpan& span : index.levels)
        result.levels.push_back(bytes.mid(static_cast<qsizetype>(span.offset), static_cast<qsizetype>(span.size)));
    result.stamp = StampOf(path, bytes);
    return result;
}

bool Unchanged(const QString& path, const FileStamp& stamp)
{
    const QFileInfo info(path);
    if (info.exists() != stamp.exists)
        return false;
    if (!stamp.exists)
        return true;
    if (!info.isFile() || info.size() != stamp.size)
        return false;
    // Same size: the time cannot tell (a rewrite within its resolution keeps it, a touch changes
    // it without changing a byte), the bytes can.
    QByteArray bytes;
    return ReadBytes(path, stamp.size, bytes) && HashOf(bytes) == stamp.hash;
}

QByteArray Join(const QList<QByteArray>& levels)
{
    qsizetype total = 0;
    for (const QByteArray& level : levels)
        total += level.size();
    QByteArray bytes;
    bytes.reserve(total);
    for (const QByteArray& level : levels)
        bytes.append(level);
    return bytes;
}

rb::FileError ReplaceFile(const QString& path, QByteArrayView bytes)
{
    return PrepareFile(path, bytes).Commit();
}

rb::PreparedFile PrepareFile(const QString& path, QByteArrayView bytes)
{
    return rb::PreparedFile::Prepare(QFile::encodeName(path).toStdString(),
                                     std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
}

}  // namespace pack
