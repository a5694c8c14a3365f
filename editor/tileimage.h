// Loading "Tile.bmp", the picture of one board field, with the failures start-up reports.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A loaded picture, or why none could be loaded. A null image with no error is the
// empty picture of a 0-byte file: drawing it draws nothing.
struct TileLoad {
    QImage image;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Decodes the bytes of a bitmap file: fewer than a 14-byte file header gives
// "Stream read error", anything else that is not a readable bitmap "Bitmap image is not valid",
// as are bytes beyond the file size the header declares (or beyond 64 MiB) and pixel data that
// stops before the size the headers declare.
TileLoad DecodeTileBitmap(const QByteArray& bytes);

// Reads and decodes the file, reading at most one byte past the largest size it could be accepted
// at; a file that cannot be opened, or is not a regular file (a device, a pipe, a folder, or a link
// to one), gives "Cannot open file <path>" without waiting on it.
TileLoad LoadTileImage(const QString& path);
