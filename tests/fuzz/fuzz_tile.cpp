// The "Tile.bmp" loader on arbitrary bytes: no crash, and either a picture or one of its
// failure messages.
#include <QByteArray>
#include <cstdlib>

#include "tileimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TileLoad tile = DecodeTileBitmap(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (tile.ok()) {
        if (size != 0 && (tile.image.isNull() || tile.image.format() != QImage::Format_RGB32))
            std::abort();
    } else if (tile.error != "Stream read error" && tile.error != "Bitmap image is not valid") {
        std::abort();
    }
    return 0;
}
