#include "levelthumbnail.h"

#include <QPainter>

#include "levelrenderer.h"
#include "picturefile.h"

QImage LevelThumbnail(const rb::TMapRecord& record, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (size.isEmpty())
        return image;
    rb::Level level;
    level.record = record;
    // The shared renderer, as the preview and the exported pictures draw the level; no beams, so a
    // thumbnail costs no trace.
    const render::LevelRenderer renderer(render::MakeLevelPicture(level, {}));
    QPainter painter(&image);
    renderer.Draw(painter, renderer.Geometry(QSizeF(size)));
    return image;
}
