// Drawing a level: the board with its sectors, the ring of off-board fields, lasers, exits,
// start objects, placed mirrors, beams and framed fields, on any QPainter (a widget, a QImage, an
// SVG generator, a PDF page, a printer) at any size. Its own colours and fonts: the same level
// looks the same on every surface, whatever the widget's palette.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "boardgeometry.h"
#include "rules.h"

class QPainter;
class QPaintDevice;

namespace render {

// What to draw: the level, the state of play whose beams are drawn (no beams: none drawn), the
// mirrors placed by the player or a solution, and the fields to frame (where two solutions differ).
struct LevelPicture {
    rb::Level level;
    rb::PlayState play;
    std::vector<rb::PlacedMirror> placed;
    std::vector<rb::Field> framed;
};

// A sector number as it fits in the top-left corner of its field: in smaller type when the
// field's font is too wide for it, cut with an ellipsis only below a readable size.
struct SectorLabel {
    QString text;    // what is drawn
    QFont font;
    QRectF box;      // where it is drawn, inside its field
    bool whole = true;  // the whole number is drawn; otherwise the view shows it some other way
};

class LevelRenderer {
public:
    LevelRenderer() = default;
    explicit LevelRenderer(LevelPicture picture) { SetPicture(std::move(picture)); }

    void SetPicture(LevelPicture picture);
    const LevelPicture& Picture() const { return picture_; }

    // Texts in the document face (documentfont.h) rather than the window's, for a picture that
    // leaves the program; as outlines when the document cannot carry a font (SVG); never under
    // minPixels (paper has a smallest readable size).
    void SetDocumentText(bool asOutlines, int minPixels = 0);

    // The geometry pictures and the preview use: one ring around the board, fitted into area.
    BoardGeometry Geometry(QSizeF area, bool wholePixels = true) const;

    // Draws the ring and board in geometry; nothing outside its drawn area is touched, and
    // nothing at all when the geometry is too small to draw.
    void Draw(QPainter& painter, const BoardGeometry& geometry) const;

    // The sector number of the board field as drawn on device in geometry; an empty text for
    // sector 0 and off-board fields (whole), and for fields too small to carry a number (not whole).
    SectorLabel SectorNumber(rb::Field field, const BoardGeometry& geometry, const QPaintDevice* device = nullptr) const;

    // The colour a laser, its exit and its beam are drawn in (colour index as rb::LaserColour).
    static QColor LaserColour(int colour);
    // The fill of a board field of this sector: white for sector 0, otherwise a light tint that
    // repeats after the palette's last colour.
    static QColor SectorColour(int32_t sector);
    // The start objects' mirrors and blocks, and the placed mirrors (drawn dashed).
    static QColor StartObjectColour();
    static QColor PlacedMirrorColour();
    static QColor FrameColour();
    // The face numbers are drawn in: the family the window's form asks for, then common sans faces.
    static QFont NumberFont();

private:
    void DrawFields(QPainter& painter, const BoardGeometry& g) const;
    void DrawPieces(QPainter& painter, const BoardGeometry& g) const;
    void DrawExits(QPainter& painter, const BoardGeometry& g) const;
    void DrawBeams(QPainter& painter, const BoardGeometry& g) const;
    void DrawLasers(QPainter& painter, const BoardGeometry& g) const;
    void DrawFrames(QPainter& painter, const BoardGeometry& g) const;

    LevelPicture picture_;
    // The board side and the counting start objects (rule 6), once per picture rather than per paint.
    rb::StartBoard start_;
    bool documentText_ = false;
    bool outlinedText_ = false;
    int minTextPixels_ = 0;
};

// Fits text into width in the font given (pixel-sized): the font as it is when the text fits,
// else smaller down to minPixels, else cut with an ellipsis at minPixels. For any text that has
// to stay in its field.
SectorLabel FitText(const QString& text, QFont font, double width, int minPixels, const QPaintDevice* device);

}  // namespace render
