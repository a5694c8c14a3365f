// The window's font: the bitmap "MS Sans Serif" the form was laid out in, or a scalable stand-in
// narrowed to the same text widths where the bitmap face cannot be drawn.
#pragma once

#include <QFont>
#include <QString>

namespace fonts {

// The family and size the form (main.ui) asks for; every control inherits them.
inline constexpr char kDesignedFamily[] = "MS Sans Serif";
inline constexpr int kDesignedPointSize = 8;
// The bitmap strike that Windows draws 8 points with at 96 dpi.
inline constexpr int kDesignedPixelSize = 13;
// Debian's fonts-wine ships the face, metric-compatible with the Windows one; fontconfig does not
// list it, so the program adds the file itself.
inline constexpr char kDesignedFontFile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// Text whose width in the designed face at 13 pixels is kDesignedSampleWidth; the fallback is
// narrowed until it draws this text no wider. Rich in the narrow letters (i, l, r, t, f) that the
// designed face draws narrower than outline faces do, so the window's texts come out no wider
// than the layout was made for.
inline constexpr char kSample[] = "limited mirrors; trial reflections; ilość luster; pierwszy promień";
inline constexpr int kDesignedSampleWidth = 276;

enum class Face { Designed, Fallback };

struct WindowFont {
    QFont font;          // the application font
    Face face = Face::Fallback;
    QString reason;      // why the fallback was chosen; empty for the designed face
};

// Chooses the font for a screen with the given device pixel ratio: the designed face from
// designedFile when it loads, the ratio is 1, the form's 8 points pick its 13-pixel strike and a
// probe text draws visible pixels; otherwise a scalable sans-serif face at the designed point
// size, horizontally narrowed so that kSample is no wider than in the designed face. Makes the
// family the form asks for resolve to the chosen face and sets it as the application font (also
// the error box's and drop-down lists'). May be called again: the previous choice is undone first.
WindowFont UseWindowFont(const QString& designedFile = QString::fromLatin1(kDesignedFontFile),
                         qreal devicePixelRatio = -1);  // -1: the highest of all screens'

}  // namespace fonts
