#include "tileimage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, no compression, 3-byte colours
constexpr qint64 kInfoHeaderSize = 40;  // Windows and every later header start with these fields
// The largest file we read, whatever its header declares.
constexpr qint64 kLargestBitmap = 64 * 1024 * 1024;
// The decoded picture is kept as 32-bit pixels; this bounds it at 128 MiB, Qt's own default
// allocation limit, so a few bytes of run-length data cannot ask for gigabytes.
constexpr qint64 kLargestPicturePixels = 32 * 1024 * 1024;

QString StreamReadError()
{
    return QStringLiteral("Stream read error");
}

QString NotValid()
{
    return QStringLiteral("Bitmap image is not valid");
}

quint32 Le32(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 Le16(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// The largest file the 14-byte file header allows: the size it declares, 0 meaning not stated,
// and never more than kLargestBitmap.
qint64 FileSizeLimit(const QByteArray& header)
{
    const qint64 declared = Le32(header, 2);
    return declared == 0 ? kLargestBitmap : std::min(declared, kLargestBitmap);
}

// Where the pixel data ends according to the headers: the start of the pixels plus rows x stride,
// or plus the declared image size for compressed data. Nothing when the headers are cut short or
// describe no picture we would draw.
std::optional<qint64> DeclaredDataEnd(const QByteArray& bytes)
{
    if (bytes.size() < kFileHeaderSize + 4)
        return std::nullopt;
    const qint64 headerSize = Le32(bytes, 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitCount = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
    qint64 coloursUsed = 0;
    qint64 colourBytes = 4;
    if (headerSize == kCoreHeaderSize) {
        if (bytes.size() < kFileHeaderSize + kCoreHeaderSize)
            return std::nullopt;
        width = Le16(bytes, 18);
        height = Le16(bytes, 20);
        bitCount = Le16(bytes, 24);
        colourBytes = 3;
    } else if (headerSize >= kInfoHeaderSize) {
        if (bytes.size() < kFileHeaderSize + kInfoHeaderSize)
            return std::nullopt;
        width = qint32(Le32(bytes, 18));
        height = qint32(Le32(bytes, 22));  // negative: rows stored top-down
        bitCount = Le16(bytes, 28);
        compression = Le32(bytes, 30);
        imageSize = Le32(bytes, 34);
        coloursUsed = Le32(bytes, 46);
    } else {
        return std::nullopt;
    }
    const qint64 rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kLargestPicturePixels / rows)
        return std::nullopt;

    // A header that leaves the pixel offset short of its own end (some writers put 0 there) has its
    // pixels read right after the colour masks and palette, so they start no earlier than that.
    qint64 tablesEnd = kFileHeaderSize + headerSize;
    if (headerSize == kInfoHeaderSize && compression == 3)  // BI_BITFIELDS: three masks follow
        tablesEnd += 12;
    if (headerSize == kInfoHeaderSize && compression == 6)  // BI_ALPHABITFIELDS: four masks
        tablesEnd += 16;
    if (bitCount <= 8) {
        const qint64 fullPalette = qint64(1) << bitCount;
        tablesEnd += colourBytes * (coloursUsed == 0 ? fullPalette : std::min(coloursUsed, fullPalette));
    }
    const qint64 pixelStart = std::max<qint64>(Le32(bytes, 10), tablesEnd);

    // RLE8, RLE4, and JPEG or PNG data: only the declared size says where it ends; 0 states nothing.
    const bool compressed = compression == 1 || compression == 2 || compression == 4 || compression == 5;
    if (compressed)
        return pixelStart + imageSize;
    // Each row is padded to a whole number of 32-bit words.
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    return pixelStart + rows * stride;
}

// Appends what the file still holds, up to `limit` bytes in all; false on a read failure.
bool ReadUpTo(int fd, QByteArray& bytes, qint64 limit)
{
    char chunk[64 * 1024];
    while (bytes.size() < limit) {
        const qint64 wanted = std::min<qint64>(sizeof chunk, limit - bytes.size());
        const ssize_t got = ::read(fd, chunk, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(chunk, qsizetype(got));
    }
    return true;
}

}  // namespace

TileLoad DecodeTileBitmap(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.size() < kFileHeaderSize)
        return {QImage(), StreamReadError()};
    if (!bytes.startsWith("BM") || bytes.size() > FileSizeLimit(bytes))
        return {QImage(), NotValid()};
    // Qt's reader draws missing rows black without a word, so a short file is refused here.
    const std::optional<qint64> dataEnd = DeclaredDataEnd(bytes);
    if (!dataEnd || *dataEnd > bytes.size())
        return {QImage(), NotValid()};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt's own BMP reader only: guessing the format would load every image plugin first.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > kLargestPicturePixels)
        return {QImage(), NotValid()};
    // Drawn opaque: any alpha channel of the file is dropped once, here.
    return {image.convertToFormat(QImage::Format_RGB32), QString()};
}

TileLoad LoadTileImage(const QString& path)
{
    const TileLoad cannotOpen{QImage(), QStringLiteral("Cannot open file %1").arg(path)};
    // Opened without blocking so that a named pipe with no writer cannot hold start-up; whether it
    // is a regular file is asked of the opened file, so nothing can be swapped in after the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return cannotOpen;

    QByteArray bytes;
    if (!ReadUpTo(fd, bytes, kFileHeaderSize))
        return {QImage(), StreamReadError()};
    if (bytes.size() < kFileHeaderSize || !bytes.startsWith("BM"))
        return DecodeTileBitmap(bytes);
    const qint64 limit = FileSizeLimit(bytes);
    if (info.st_size > limit)
        return {QImage(), NotValid()};
    // One byte past the limit tells a file that grew since fstat from one that is exactly full.
    bytes.reserve(qsizetype(std::max<qint64>(info.st_size, kFileHeaderSize)));
    if (!ReadUpTo(fd, bytes, limit + 1))
        return {QImage(), StreamReadError()};
    if (bytes.size() > limit)
        return {QImage(), NotValid()};
    return DecodeTileBitmap(bytes);
}
