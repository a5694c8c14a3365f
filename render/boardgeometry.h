// Where the fields of a board lie in a picture, both ways: field to pixel and pixel to field.
// The preview, the map tab's tile board, the exported pictures and the printed pages all ask this
// one class, so a press always lands on the field that is drawn under it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "rules.h"

namespace render {

// The map tab draws every field as one 40 x 40 picture (Tile.bmp) at its own size.
inline constexpr int kTileFieldPixels = 40;

// Below this a field has no room for its pieces: the renderer draws nothing and presses are ignored.
inline constexpr double kMinFieldPixels = 4;

class BoardGeometry {
public:
    // A board of side x side fields with `ring` rings of off-board fields around it (the preview
    // and pictures show one, the tile board none), as large as fits area and centred in it. With
    // wholePixels the field size and the corner are whole pixels, so grid lines fall on pixel rows.
    static BoardGeometry Fit(QSizeF area, int side, int ring = 1, bool wholePixels = true);
    // Fields of a fixed size with the top-left corner of the drawn area at origin.
    static BoardGeometry Fixed(int side, double fieldPixels, int ring = 0, QPointF origin = {});
    // The map tab's board: tiles at their own size from the widget's top-left corner, no ring.
    static BoardGeometry Tiles(int side) { return Fixed(side, kTileFieldPixels); }

    int Side() const { return side_; }
    int Ring() const { return ring_; }
    double FieldPixels() const { return field_; }
    // The top-left corner of the drawn area (the ring's top-left field, or the board's without a ring).
    QPointF Origin() const { return origin_; }
    bool Drawable() const { return field_ >= kMinFieldPixels; }

    // The rectangle of field (x, y); board fields count from 0, the ring's are -1 and side.
    // Doubles: a laser may stand two billion fields away and still be placed exactly enough.
    QRectF FieldRect(double x, double y) const;
    QPointF FieldCentre(double x, double y) const { return FieldRect(x, y).center(); }
    QRectF FieldRect(rb::Field f) const { return FieldRect(f.x, f.y); }
    // The board's fields alone, and the board with its ring.
    QRectF BoardRect() const;
    QRectF DrawnRect() const;
    // Whether the field is drawn: on the board or on its ring.
    bool InDrawnArea(rb::Field f) const;

    // The board field under the pixel, or none for the ring, the margins and everything beyond
    // (and for a board too small to draw).
    std::optional<rb::Field> BoardFieldAt(QPointF pixel) const;
    // The field of the board or of its ring under the pixel; none for the margins and beyond.
    std::optional<rb::Field> DrawnFieldAt(QPointF pixel) const;

private:
    int side_ = 0;
    int ring_ = 0;
    double field_ = 0;
    QPointF origin_;
};

}  // namespace render
