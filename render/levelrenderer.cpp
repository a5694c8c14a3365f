#include "levelrenderer.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "documentfont.h"

namespace render {

namespace {

// Paul Tol's "light" scheme without its grey, lifted towards white so that the dark mirrors,
// blocks, numbers and the beams' outlines stay readable over every sector.
constexpr std::array<QRgb, 8> kSectorPalette = {
    qRgb(0xB4, 0xCF, 0xEB),  // light blue
    qRgb(0xF5, 0xBC, 0xA8),  // orange
    qRgb(0xF3, 0xEA, 0xB8),  // light yellow
    qRgb(0xFF, 0xCC, 0xD6),  // pink
    qRgb(0xC5, 0xEB, 0xFF),  // light cyan
    qRgb(0x9C, 0xDB, 0xC8),  // mint
    qRgb(0xD9, 0xE3, 0x8F),  // pear
    qRgb(0xD2, 0xD2, 0x80),  // olive
};

// Saturated and far apart in hue; every shape in them gets a dark outline so that yellow still
// shows on the light fields.
constexpr std::array<QRgb, rb::kLaserCount> kLaserPalette = {
    qRgb(0x1A, 0xB0, 0x3C),  // green
    qRgb(0xE3, 0x1A, 0x1C),  // red
    qRgb(0xFF, 0xD8, 0x00),  // yellow
    qRgb(0x1F, 0x5F, 0xE8),  // blue
};

constexpr QRgb kOutline = qRgb(0x20, 0x20, 0x20);
constexpr QRgb kStartObject = qRgb(0x26, 0x26, 0x26);
constexpr QRgb kPlacedMirror = qRgb(0x6A, 0x2C, 0xB0);  // the player's: purple and dashed, never the start's solid black
constexpr QRgb kFramed = qRgb(0xFF, 0x00, 0xFF);
constexpr QRgb kRing = qRgb(0xD6, 0xD6, 0xD6);
constexpr QRgb kRingGrid = qRgb(0xBA, 0xBA, 0xBA);
constexpr QRgb kBoardGrid = qRgb(0x8C, 0x8C, 0x8C);
constexpr QRgb kBoardFrame = qRgb(0x40, 0x40, 0x40);
constexpr QRgb kSectorNumber = qRgb(0x30, 0x30, 0x30);

// Below this a number is no longer read at a glance; it is cut instead.
constexpr int kMinNumberPixels = 7;
// Below this a field has no room for even one digit of that size beside its padding.
constexpr double kMinNumberField = 16;
// Below this many pixels a field's laser is drawn without its outline.
constexpr double kMinOutlinedLaserField = 12;

// Cuts line to the part inside rect (Liang-Barsky); false when nothing of it is inside.
bool ClipLine(QLineF& line, const QRectF& rect)
{
    const double dx = line.dx();
    const double dy = line.dy();
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line.x1() - rect.left(), rect.right() - line.x1(), line.y1() - rect.top(),
                         rect.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = line.pointAt(t0);
    const QPointF end = line.pointAt(t1);
    line = QLineF(start, end);
    return true;
}

// An arrow pointing right around (0, 0), one field wide; turned to the laser's direction.
const QPolygonF& ArrowShape()
{
    static const QPolygonF shape({{-0.34, -0.11}, {0.04, -0.11}, {0.04, -0.28}, {0.38, 0.0}, {0.04, 0.28},
                                  {0.04, 0.11}, {-0.34, 0.11}});
    return shape;
}

// A mirror from corner to corner of its field, inset so that it never touches the grid.
QLineF MirrorLine(const QRectF& field, rb::Piece kind)
{
    const QRectF r = field.adjusted(field.width() * 0.1, field.height() * 0.1, -field.width() * 0.1,
                                    -field.height() * 0.1);
    return kind == rb::Piece::Slash ? QLineF(r.bottomLeft(), r.topRight()) : QLineF(r.topLeft(), r.bottomRight());
}

}  // namespace

QColor LevelRenderer::LaserColour(int colour)
{
    return QColor(kLaserPalette[std::clamp(colour, 0, rb::kLaserCount - 1)]);
}

QColor LevelRenderer::StartObjectColour()
{
    return QColor(kStartObject);
}

QColor LevelRenderer::PlacedMirrorColour()
{
    return QColor(kPlacedMirror);
}

QColor LevelRenderer::FrameColour()
{
    return QColor(kFramed);
}

QColor LevelRenderer::SectorColour(int32_t sector)
{
    if (sector == 0)
        return Qt::white;
    const int64_t size = kSectorPalette.size();
    // Sector numbers are stored unchecked: a negative one still gets a colour of its own.
    const int64_t index = ((int64_t(sector) - 1) % size + size) % size;
    return QColor(kSectorPalette[index]);
}

QFont LevelRenderer::NumberFont()
{
    // The editor makes "MS Sans Serif" resolve to the window's face; elsewhere the others stand in.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    return font;
}

void LevelRenderer::SetPicture(LevelPicture picture)
{
    picture_ = std::move(picture);
    start_ = rb::MakeStartBoard(picture_.level.record);
}

void LevelRenderer::SetDocumentText(bool asOutlines, int minPixels)
{
    documentText_ = true;
    outlinedText_ = asOutlines;
    minTextPixels_ = minPixels;
}

BoardGeometry LevelRenderer::Geometry(QSizeF area, bool wholePixels) const
{
    return BoardGeometry::Fit(area, start_.side, 1, wholePixels);
}

SectorLabel FitText(const QString& text, QFont font, double width, int minPixels, const QPaintDevice* device)
{
    SectorLabel label;
    auto metrics = [&](const QFont& f) { return device ? QFontMetricsF(f, device) : QFontMetricsF(f); };
    const int pixels = font.pixelSize();
    const double full = metrics(font).horizontalAdvance(text);
    if (full <= width || pixels <= minPixels) {
        label.font = font;
    } else {
        // Advances grow about in proportion to the size; the loop settles what rounding leaves.
        int size = std::max(minPixels, static_cast<int>(std::floor(pixels * width / full)));
        for (;;) {
            font.setPixelSize(size);
            if (size <= minPixels || metrics(font).horizontalAdvance(text) <= width)
                break;
            --size;
        }
        label.font = font;
    }
    const QFontMetricsF shown = metrics(label.font);
    if (shown.horizontalAdvance(text) <= width) {
        label.text = text;
    } else {
        label.text = shown.elidedText(text, Qt::ElideRight, width);
        label.whole = false;
    }
    return label;
}

SectorLabel LevelRenderer::SectorNumber(rb::Field field, const BoardGeometry& g, const QPaintDevice* device) const
{
    if (!start_.OnBoard(field) || !g.Drawable())
        return {};
    const int32_t sector = picture_.level.record.Sectors[field.x][field.y];
    if (sector == 0)
        return {};
    const double f = g.FieldPixels();
    if (f < kMinNumberField) {
        // No number is read in a field this small (a thumbnail): its colour shows the sector.
        SectorLabel none;
        none.whole = false;
        return none;
    }
    const double pad = std::max(2.0, std::floor(f / 20));
    const int pixels = std::max({8, static_cast<int>(f * 2 / 9), minTextPixels_});
    QFont font = documentText_ ? DocumentFont(pixels) : NumberFont();
    font.setPixelSize(pixels);
    const QRectF box = g.FieldRect(field).adjusted(pad + 1, pad, 0, 0);
    SectorLabel label = FitText(QString::number(sector), font, box.width(), std::max(kMinNumberPixels, minTextPixels_), device);
    label.box = box;
    return label;
}

void LevelRenderer::Draw(QPainter& painter, const BoardGeometry& g) const
{
    if (!g.Drawable())
        return;
    painter.save();
    DrawFields(painter, g);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(g.DrawnRect(), Qt::IntersectClip);
    DrawPieces(painter, g);
    DrawExits(painter, g);
    DrawBeams(painter, g);
    DrawLasers(painter, g);
    DrawFrames(painter, g);
    painter.restore();
}

void LevelRenderer::DrawFields(QPainter& painter, const BoardGeometry& g) const
{
    const double f = g.FieldPixels();
    const int cells = g.Side() + 2 * g.Ring();
    const int n = g.Side();
    const QPointF o = g.Origin();
    painter.fillRect(g.DrawnRect(), QColor(kRing));
    painter.setPen(QColor(kRingGrid));
    for (int i = 0; i <= cells; ++i) {
        // The last pixel row and column of the drawn area belong to it, hence the -1 at the far end.
        const double at = std::min(i * f, cells * f - 1) + 0.5;
        painter.drawLine(QLineF(o.x() + at, o.y(), o.x() + at, o.y() + cells * f));
        painter.drawLine(QLineF(o.x(), o.y() + at, o.x() + cells * f, o.y() + at));
    }

    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const QRectF r = g.FieldRect(x, y);
            const int32_t sector = picture_.level.record.Sectors[x][y];
            painter.fillRect(r, SectorColour(sector));
            if (sector != 0) {
                const SectorLabel label = SectorNumber({x, y}, g, painter.device());
                if (label.text.isEmpty())
                    continue;
                painter.save();
                // Whatever the face draws, nothing of the number reaches the neighbouring field.
                painter.setClipRect(r, Qt::IntersectClip);
                if (outlinedText_) {
                    QPainterPath outline;
                    outline.addText(label.box.left(), label.box.top() + QFontMetricsF(label.font, painter.device()).ascent(),
                                    label.font, label.text);
                    painter.fillPath(outline, QColor(kSectorNumber));
                } else {
                    painter.setFont(label.font);
                    painter.setPen(QColor(kSectorNumber));
                    painter.drawText(label.box, Qt::AlignLeft | Qt::AlignTop, label.text);
                }
                painter.restore();
            }
        }
    }
    painter.setPen(QColor(kBoardGrid));
    const QRectF board = g.BoardRect();
    for (int i = 1; i < n; ++i) {
        painter.drawLine(QLineF(board.left() + i * f + 0.5, board.top(), board.left() + i * f + 0.5, board.bottom()));
        painter.drawLine(QLineF(board.left(), board.top() + i * f + 0.5, board.right(), board.top() + i * f + 0.5));
    }
    // The frame sits on the ring's side of the board's edge, so the edge fields keep their full size.
    painter.setPen(QPen(QColor(kBoardFrame), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(board.adjusted(-1, -1, 1, 1));
}

void LevelRenderer::DrawPieces(QPainter& painter, const BoardGeometry& g) const
{
    const double f = g.FieldPixels();
    const double mirrorWidth = std::max(3.0, f / 9);
    painter.setBrush(Qt::NoBrush);
    for (int x = 0; x < start_.side; ++x) {
        for (int y = 0; y < start_.side; ++y) {
            const rb::Piece piece = start_.pieces[x][y];
            const QRectF r = g.FieldRect(x, y);
            if (piece == rb::Piece::Block) {
                const double inset = f * 0.14;
                painter.fillRect(r.adjusted(inset, inset, -inset, -inset), QColor(kStartObject));
            } else if (piece != rb::Piece::Empty) {
                painter.setPen(QPen(QColor(kStartObject), mirrorWidth, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(MirrorLine(r, piece));
            }
        }
    }
    QPen placedPen(QColor(kPlacedMirror), mirrorWidth, Qt::CustomDashLine, Qt::FlatCap);
    placedPen.setDashPattern({1.6, 0.9});
    painter.setPen(placedPen);
    for (const rb::PlacedMirror& mirror : picture_.placed) {
        if (!start_.OnBoard(mirror.field) || (mirror.kind != rb::Piece::Slash && mirror.kind != rb::Piece::Backslash))
            continue;
        painter.drawLine(MirrorLine(g.FieldRect(mirror.field), mirror.kind));
    }
}

void LevelRenderer::DrawExits(QPainter& painter, const BoardGeometry& g) const
{
    const double f = g.FieldPixels();
    const double width = std::max(3.0, f / 11);
    const double radius = f * 0.36;
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < rb::kLaserCount; ++i) {
        const rb::TLaserRecord& laser = picture_.level.record.Lasers[i];
        if (!laser.Present || !g.InDrawnArea({laser.ExitX, laser.ExitY}))
            continue;
        const QPointF centre = g.FieldCentre(laser.ExitX, laser.ExitY);
        painter.setPen(QPen(QColor(kOutline), width + 2));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(LaserColour(i), width));
        painter.drawEllipse(centre, radius, radius);
    }
}

void LevelRenderer::DrawBeams(QPainter& painter, const BoardGeometry& g) const
{
    const double f = g.FieldPixels();
    const double width = std::max(2.0, f / 13);
    const double spacing = width + 1;
    const QRectF drawn = g.DrawnRect();
    struct Trace {
        int colour;
        QVarLengthArray<QLineF, 16> lines;
        std::optional<QPointF> cross;  // where a loop ends or a block stops the beam
    };
    QVarLengthArray<Trace, rb::kLaserCount> traces;
    for (const rb::Beam& beam : picture_.play.beams) {
        if (beam.path.empty())
            continue;
        const int colour = std::clamp(static_cast<int>(beam.laser), 0, rb::kLaserCount - 1);
        // Side by side: beams sharing a field run parallel rather than on top of each other.
        const double shift = (colour - (rb::kLaserCount - 1) / 2.0) * spacing;
        const QPointF offset(shift, shift);
        const rb::TLaserRecord& laser = picture_.level.record.Lasers[colour];
        auto centre = [&](rb::Field field) { return g.FieldCentre(field.x, field.y) + offset; };

        Trace trace{colour, {}, {}};
        QPointF from = centre({laser.X, laser.Y});
        QPointF corner = centre(beam.path.front().field);
        for (size_t i = 1; i <= beam.path.size(); ++i) {
            // Straight runs become one line: fewer, longer lines and clean joins at the turns.
            const bool last = i == beam.path.size();
            const QPointF next = last ? corner : centre(beam.path[i].field);
            const QLineF run(from, corner);
            const QLineF onward(corner, next);
            const bool straight = !last && std::abs(run.dx() * onward.dy() - run.dy() * onward.dx()) < 1e-6 &&
                                  run.dx() * onward.dx() + run.dy() * onward.dy() >= 0;
            if (straight) {
                corner = next;
                continue;
            }
            QLineF visible = run;
            if (ClipLine(visible, drawn))
                trace.lines.append(visible);
            from = corner;
            corner = next;
        }
        if (beam.outcome == rb::BeamOutcome::Loops || beam.outcome == rb::BeamOutcome::Blocked) {
            const QPointF end = centre(beam.path.back().field);
            if (drawn.contains(end))
                trace.cross = end;
        }
        traces.append(trace);
    }

    // All outlines first, then all colours: a neighbour's outline never covers a beam.
    for (const Trace& trace : traces) {
        painter.setPen(QPen(QColor(kOutline), width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLines(trace.lines.constData(), trace.lines.size());
    }
    for (const Trace& trace : traces) {
        painter.setPen(QPen(LaserColour(trace.colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLines(trace.lines.constData(), trace.lines.size());
    }
    const double arm = f * 0.13;
    for (const Trace& trace : traces) {
        if (!trace.cross)
            continue;
        const QPointF c = *trace.cross;
        const QLineF cross[2] = {{c + QPointF(-arm, -arm), c + QPointF(arm, arm)},
                                 {c + QPointF(-arm, arm), c + QPointF(arm, -arm)}};
        painter.setPen(QPen(QColor(kOutline), width + 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(cross, 2);
        painter.setPen(QPen(LaserColour(trace.colour), width + 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(cross, 2);
    }
}

void LevelRenderer::DrawLasers(QPainter& painter, const BoardGeometry& g) const
{
    const double f = g.FieldPixels();
    // In a field of a few pixels (a thumbnail) an outline would leave no room for the laser's
    // colour: the arrow is drawn larger and in its colour alone.
    const bool small = f < kMinOutlinedLaserField;
    if (small)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(QColor(kOutline), std::max(1.5, f / 30), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const double size = small ? f * 1.3 : f;
    for (int i = 0; i < rb::kLaserCount; ++i) {
        const rb::TLaserRecord& laser = picture_.level.record.Lasers[i];
        if (!laser.Present || !g.InDrawnArea({laser.X, laser.Y}))
            continue;
        const QPointF centre = g.FieldCentre(laser.X, laser.Y);
        painter.setBrush(LaserColour(i));
        if (rb::ValidDirection(laser.Direction)) {
            QTransform turn;
            turn.translate(centre.x(), centre.y());
            turn.rotate(90.0 * (laser.Direction - 1));  // y grows downwards: +90 degrees turns right into down
            turn.scale(size, size);
            painter.drawPolygon(turn.map(ArrowShape()));
        } else {
            painter.drawEllipse(centre, size * 0.27, size * 0.27);
        }
    }
}

void LevelRenderer::DrawFrames(QPainter& painter, const BoardGeometry& g) const
{
    const double f = g.FieldPixels();
    const double width = std::max(3.0, std::round(f / 12));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(kFramed), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const rb::Field& field : picture_.framed) {
        if (!g.InDrawnArea(field))
            continue;
        const QRectF r = g.FieldRect(field);
        painter.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

}  // namespace render
