// The module that holds Qt's SVG generator (see modules.h): a paint device that writes SVG.
#include <QIODevice>
#include <QPaintDevice>
#include <QRect>
#include <QSvgGenerator>

#include "svgmodule.h"

extern "C" Q_DECL_EXPORT QPaintDevice* raybench2_NewSvgDevice(QIODevice* out, const QSize* size, const QString* title)
{
    auto* svg = new QSvgGenerator;
    svg->setOutputDevice(out);
    svg->setSize(*size);
    svg->setViewBox(QRect(QPoint(0, 0), *size));
    svg->setTitle(*title);
    return svg;
}
