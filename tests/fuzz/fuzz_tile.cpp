// The "Tile.bmp" loader on arbitrary bytes: no crash, either a picture or one of its failure
// messages, never a picture from bytes beyond the size the header allows, and the same answer
// whether the bytes are decoded in memory or read from a file.
#include <QByteArray>
#include <QtGlobal>
#include <QString>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

#include "tileimage.h"

namespace {

// The input is written to an in-memory file each time, so the file path (open, fstat, the
// bounded read) sees every input without touching the disk.
struct MemoryFile {
    int fd = memfd_create("Tile.bmp", MFD_CLOEXEC);
    QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);

    bool Hold(const uint8_t* data, size_t size) const
    {
        return fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == ssize_t(size);
    }
};

quint32 DeclaredFileSize(const uint8_t* data)
{
    return quint32(data[2]) | quint32(data[3]) << 8 | quint32(data[4]) << 16 | quint32(data[5]) << 24;
}

}  // namespace

// Qt's reader warns about palette indexes it clamps; on fuzzed input that is all the output there is.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TileLoad tile = DecodeTileBitmap(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (tile.ok()) {
        if (size != 0 && (tile.image.isNull() || tile.image.format() != QImage::Format_RGB32))
            std::abort();
        if (size != 0 && DeclaredFileSize(data) != 0 && size > DeclaredFileSize(data))
            std::abort();
    } else if (tile.error != "Stream read error" && tile.error != "Bitmap image is not valid") {
        std::abort();
    }

    static const MemoryFile file;
    if (!file.Hold(data, size))
        std::abort();
    const TileLoad loaded = LoadTileImage(file.path);
    if (loaded.error != tile.error || loaded.image != tile.image)
        std::abort();
    return 0;
}
