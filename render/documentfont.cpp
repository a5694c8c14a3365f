#include "documentfont.h"

#include <QStringList>
#include <algorithm>

namespace render {

QFont DocumentFont(double pixels, bool bold)
{
    // DejaVu Sans has every Polish letter; where it is missing, an outline sans face stands in.
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    font.setBold(bold);
    return font;
}

}  // namespace render
