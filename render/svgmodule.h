// The SVG module's one function, declared for the module and for the code that loads it.
#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

class QIODevice;
class QPaintDevice;

namespace render {
inline constexpr char kSvgModule[] = "raybench2-svg";
}

// A new paint device (the caller owns it) that writes an SVG picture of size to out when its
// painter ends.
extern "C" Q_DECL_EXPORT QPaintDevice* raybench2_NewSvgDevice(QIODevice* out, const QSize* size, const QString* title);
