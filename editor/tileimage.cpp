#include "tileimage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QFileInfo>

namespace {

constexpr int kFileHeaderSize = 14;

}  // namespace

TileLoad DecodeTileBitmap(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.size() < kFileHeaderSize)
        return {QImage(), QStringLiteral("Stream read error")};
    if (!bytes.startsWith("BM"))
        return {QImage(), QStringLiteral("Bitmap image is not valid")};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt's own BMP reader only: guessing the format would load every image plugin first.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return {QImage(), QStringLiteral("Bitmap image is not valid")};
    // Drawn opaque: any alpha channel of the file is dropped once, here.
    return {image.convertToFormat(QImage::Format_RGB32), QString()};
}

TileLoad LoadTileImage(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return {QImage(), QStringLiteral("Cannot open file %1").arg(path)};
    return DecodeTileBitmap(file.readAll());
}
