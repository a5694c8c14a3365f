#include "levelthumbnail.h"

#include <QColor>
#include <QPainter>

namespace {

// The lasers' colours in their fixed order (green, red, yellow, blue).
const QColor kLaserColours[rb::kLaserCount] = {QColor(0, 160, 0), QColor(210, 0, 0), QColor(220, 190, 0),
                                               QColor(0, 70, 220)};

// A sector's colour: neighbouring numbers far apart on the colour wheel, sector 0 plain grey.
QColor SectorColour(int32_t sector)
{
    if (sector <= 0)
        return QColor(200, 200, 200);
    const int hue = static_cast<int>((static_cast<int64_t>(sector) * 137) % 360);
    return QColor::fromHsv(hue, 90, 235);
}

}  // namespace

QImage LevelThumbnail(const rb::TMapRecord& record, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const int side = record.BoardSide();
    if (side <= 0 || side > rb::kSectorsCapacity || size.isEmpty())
        return image;
    QPainter painter(&image);
    const double field = std::min(size.width(), size.height()) / static_cast<double>(side);
    for (int column = 0; column < side; ++column)
        for (int row = 0; row < side; ++row)
            painter.fillRect(QRectF(column * field, row * field, field, field),
                             SectorColour(record.Sectors[column][row]));
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(QRectF(0, 0, side * field - 1, side * field - 1));
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        const rb::TLaserRecord& laser = record.Lasers[colour];
        if (!laser.Present || laser.X < 0 || laser.Y < 0 || laser.X >= side || laser.Y >= side)
            continue;  // a laser off the board has no field in the picture
        painter.fillRect(QRectF(laser.X * field + field / 4, laser.Y * field + field / 4, field / 2, field / 2),
                         kLaserColours[colour]);
    }
    return image;
}
