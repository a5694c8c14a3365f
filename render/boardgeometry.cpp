/*
 * Converts between fields and pixels of a drawn board. Fit and Fixed both settle the same four
 * values, side, ring, field size and top-left corner, and the other methods compute from these
 * alone. FieldRect adds the ring before scaling and the two lookups subtract it after dividing, so
 * each undoes the other.
 */
#include "boardgeometry.h"

#include <algorithm>
#include <cmath>

namespace render {

BoardGeometry BoardGeometry::Fit(QSizeF area, int side, int ring, bool wholePixels)
{
    BoardGeometry g;
    g.side_ = std::max(0, side);
    g.ring_ = std::max(0, ring);
    const int cells = g.side_ + 2 * g.ring_;
    // No cells would mean dividing by zero below; the field size stays 0, so the board is not
    // Drawable.
    if (cells == 0)
        return g;
    // The shorter side decides: 500 x 400 with side 8 and ring 1 makes 10 cells of 40 pixels, with
    // left 50 and top 0.
    double field = std::min(area.width(), area.height()) / cells;
    if (wholePixels)
        field = std::floor(field);
    g.field_ = std::max(0.0, field);
    const double extent = g.field_ * cells;
    double left = (area.width() - extent) / 2;
    double top = (area.height() - extent) / 2;
    if (wholePixels) {
        // As integer division did: towards zero.
        left = std::trunc(left);
        top = std::trunc(top);
    }
    g.origin_ = QPointF(left, top);
    return g;
}

BoardGeometry BoardGeometry::Fixed(int side, double fieldPixels, int ring, QPointF origin)
{
    BoardGeometry g;
    g.side_ = std::max(0, side);
    g.ring_ = std::max(0, ring);
    g.field_ = std::max(0.0, fieldPixels);
    g.origin_ = origin;
    return g;
}

QRectF BoardGeometry::FieldRect(double x, double y) const
{
    return {origin_.x() + (x + ring_) * field_, origin_.y() + (y + ring_) * field_, field_, field_};
}

QRectF BoardGeometry::BoardRect() const
{
    return {origin_.x() + ring_ * field_, origin_.y() + ring_ * field_, side_ * field_, side_ * field_};
}

QRectF BoardGeometry::DrawnRect() const
{
    const double extent = (side_ + 2 * ring_) * field_;
    return {origin_, QSizeF(extent, extent)};
}

bool BoardGeometry::InDrawnArea(rb::Field f) const
{
    // 64-bit: a field at the far end of int32 plus the ring must not wrap round onto the board.
    const int64_t low = -int64_t(ring_);
    const int64_t high = int64_t(side_) + ring_;
    return f.x >= low && f.y >= low && f.x < high && f.y < high;
}

std::optional<rb::Field> BoardGeometry::BoardFieldAt(QPointF pixel) const
{
    // Also keeps a field size of 0 out of the divisions below.
    if (!Drawable())
        return std::nullopt;
    const QPointF at = pixel - origin_;
    // Floor, not a cast: without a ring, 10 pixels left of a 40-pixel field gives -1, where a cast
    // would give column 0.
    const double column = std::floor(at.x() / field_) - ring_;
    const double row = std::floor(at.y() / field_) - ring_;
    if (column < 0 || row < 0 || column >= side_ || row >= side_)
        return std::nullopt;
    return rb::Field{static_cast<int32_t>(column), static_cast<int32_t>(row)};
}

std::optional<rb::Field> BoardGeometry::DrawnFieldAt(QPointF pixel) const
{
    if (!Drawable())
        return std::nullopt;
    const QPointF at = pixel - origin_;
    const double column = std::floor(at.x() / field_) - ring_;
    const double row = std::floor(at.y() / field_) - ring_;
    // Compared as doubles, before the casts, which are undefined for values beyond int32.
    if (column < -ring_ || row < -ring_ || column >= side_ + ring_ || row >= side_ + ring_)
        return std::nullopt;
    return rb::Field{static_cast<int32_t>(column), static_cast<int32_t>(row)};
}

}  // namespace render
