#include "previewview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Below this a field has no room for its pieces: nothing is drawn and presses are ignored.
constexpr int kMinFieldPixels = 4;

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

const QColor kOutline(0x20, 0x20, 0x20);
const QColor kStartObject(0x26, 0x26, 0x26);
const QColor kTrialMirror(0x6A, 0x2C, 0xB0);  // the player's: purple and dashed, never the start's solid black
const QColor kMarked(0xFF, 0x00, 0xFF);
const QColor kRing(0xD6, 0xD6, 0xD6);
const QColor kRingGrid(0xBA, 0xBA, 0xBA);
const QColor kBoardGrid(0x8C, 0x8C, 0x8C);
const QColor kBoardFrame(0x40, 0x40, 0x40);
const QColor kSectorNumber(0x30, 0x30, 0x30);

// The ring is one field wide around the board.
bool InDrawnArea(int32_t x, int32_t y, int side) { return x >= -1 && y >= -1 && x <= side && y <= side; }

// Fields may lie anywhere an int32 reaches; doubles keep their pixel positions exact enough.
QRectF FieldRect(double x, double y, double field, QPointF origin)
{
    return {origin.x() + (x + 1) * field, origin.y() + (y + 1) * field, field, field};
}

QPointF FieldCentre(double x, double y, double field, QPointF origin)
{
    return FieldRect(x, y, field, origin).center();
}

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

PreviewView::PreviewView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor PreviewView::LaserColour(int colour)
{
    return QColor(kLaserPalette[std::clamp(colour, 0, rb::kLaserCount - 1)]);
}

QColor PreviewView::StartObjectColour()
{
    return kStartObject;
}

QColor PreviewView::TrialMirrorColour()
{
    return kTrialMirror;
}

QColor PreviewView::SectorColour(int32_t sector)
{
    if (sector == 0)
        return Qt::white;
    const int64_t size = kSectorPalette.size();
    // Sector numbers are stored unchecked: a negative one still gets a colour of its own.
    const int64_t index = ((int64_t(sector) - 1) % size + size) % size;
    return QColor(kSectorPalette[index]);
}

void PreviewView::ShowPlay(const rb::Level& level, const rb::PlayState& play,
                           const std::vector<rb::PlacedMirror>& trial, const std::vector<rb::Field>& marked)
{
    level_ = level;
    play_ = play;
    trial_ = trial;
    marked_ = marked;
    start_ = rb::MakeStartBoard(level.record);
    update();
}

PreviewView::Layout PreviewView::CurrentLayout() const
{
    Layout layout;
    layout.side = start_.side;
    const int cells = start_.side + 2;
    layout.field = std::min(width(), height()) / cells;
    const int extent = layout.field * cells;
    // Whole pixels, so that the grid lines fall on pixel rows and columns.
    layout.origin = QPointF((width() - extent) / 2, (height() - extent) / 2);
    layout.drawn = QRectF(layout.origin, QSizeF(extent, extent));
    return layout;
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const Layout layout = CurrentLayout();
    if (layout.field < kMinFieldPixels)
        return;
    DrawFields(painter, layout);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(layout.drawn);
    DrawPieces(painter, layout);
    DrawExits(painter, layout);
    DrawBeams(painter, layout);
    DrawLasers(painter, layout);
    DrawMarks(painter, layout);
}

void PreviewView::DrawFields(QPainter& painter, const Layout& layout) const
{
    const int f = layout.field;
    const int n = layout.side;
    const QPointF o = layout.origin;
    painter.fillRect(layout.drawn, kRing);
    painter.setPen(kRingGrid);
    for (int i = 0; i <= n + 2; ++i) {
        // The last pixel row and column of the drawn area belong to it, hence the -1 at the far end.
        const double at = std::min(i * f, (n + 2) * f - 1) + 0.5;
        painter.drawLine(QLineF(o.x() + at, o.y(), o.x() + at, o.y() + (n + 2) * f));
        painter.drawLine(QLineF(o.x(), o.y() + at, o.x() + (n + 2) * f, o.y() + at));
    }

    QFont numberFont = font();
    numberFont.setPixelSize(std::max(8, f * 2 / 9));
    painter.setFont(numberFont);
    const double pad = std::max(2, f / 20);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const QRectF r = FieldRect(x, y, f, o);
            const int32_t sector = level_.record.Sectors[x][y];
            painter.fillRect(r, SectorColour(sector));
            if (sector != 0) {
                painter.setPen(kSectorNumber);
                painter.drawText(r.adjusted(pad + 1, pad, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                 QString::number(sector));
            }
        }
    }
    painter.setPen(kBoardGrid);
    const QRectF board(o.x() + f, o.y() + f, n * f, n * f);
    for (int i = 1; i < n; ++i) {
        painter.drawLine(QLineF(board.left() + i * f + 0.5, board.top(), board.left() + i * f + 0.5, board.bottom()));
        painter.drawLine(QLineF(board.left(), board.top() + i * f + 0.5, board.right(), board.top() + i * f + 0.5));
    }
    // The frame sits on the ring's side of the board's edge, so the edge fields keep their full size.
    painter.setPen(QPen(kBoardFrame, 2));
    painter.drawRect(board.adjusted(-1, -1, 1, 1));
}

void PreviewView::DrawPieces(QPainter& painter, const Layout& layout) const
{
    const double f = layout.field;
    const double mirrorWidth = std::max(3.0, f / 9);
    painter.setBrush(Qt::NoBrush);
    for (int x = 0; x < layout.side; ++x) {
        for (int y = 0; y < layout.side; ++y) {
            const rb::Piece piece = start_.pieces[x][y];
            const QRectF r = FieldRect(x, y, f, layout.origin);
            if (piece == rb::Piece::Block) {
                const double inset = f * 0.14;
                painter.fillRect(r.adjusted(inset, inset, -inset, -inset), kStartObject);
            } else if (piece != rb::Piece::Empty) {
                painter.setPen(QPen(kStartObject, mirrorWidth, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(MirrorLine(r, piece));
            }
        }
    }
    QPen trialPen(kTrialMirror, mirrorWidth, Qt::CustomDashLine, Qt::FlatCap);
    trialPen.setDashPattern({1.6, 0.9});
    painter.setPen(trialPen);
    for (const rb::PlacedMirror& mirror : trial_) {
        if (!rb::OnBoard(mirror.field, layout.side) || (mirror.kind != rb::Piece::Slash && mirror.kind != rb::Piece::Backslash))
            continue;
        painter.drawLine(MirrorLine(FieldRect(mirror.field.x, mirror.field.y, f, layout.origin), mirror.kind));
    }
}

void PreviewView::DrawExits(QPainter& painter, const Layout& layout) const
{
    const double f = layout.field;
    const double width = std::max(3.0, f / 11);
    const double radius = f * 0.36;
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < rb::kLaserCount; ++i) {
        const rb::TLaserRecord& laser = level_.record.Lasers[i];
        if (!laser.Present || !InDrawnArea(laser.ExitX, laser.ExitY, layout.side))
            continue;
        const QPointF centre = FieldCentre(laser.ExitX, laser.ExitY, f, layout.origin);
        painter.setPen(QPen(kOutline, width + 2));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(LaserColour(i), width));
        painter.drawEllipse(centre, radius, radius);
    }
}

void PreviewView::DrawBeams(QPainter& painter, const Layout& layout) const
{
    const double f = layout.field;
    const double width = std::max(2.0, f / 13);
    const double spacing = width + 1;
    struct Trace {
        int colour;
        QVarLengthArray<QLineF, 16> lines;
        std::optional<QPointF> cross;  // where a loop ends or a block stops the beam
    };
    QVarLengthArray<Trace, rb::kLaserCount> traces;
    for (const rb::Beam& beam : play_.beams) {
        if (beam.path.empty())
            continue;
        const int colour = std::clamp(static_cast<int>(beam.laser), 0, rb::kLaserCount - 1);
        // Side by side: beams sharing a field run parallel rather than on top of each other.
        const double shift = (colour - (rb::kLaserCount - 1) / 2.0) * spacing;
        const QPointF offset(shift, shift);
        const rb::TLaserRecord& laser = level_.record.Lasers[colour];
        auto centre = [&](rb::Field field) { return FieldCentre(field.x, field.y, f, layout.origin) + offset; };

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
            if (ClipLine(visible, layout.drawn))
                trace.lines.append(visible);
            from = corner;
            corner = next;
        }
        if (beam.outcome == rb::BeamOutcome::Loops || beam.outcome == rb::BeamOutcome::Blocked) {
            const QPointF end = centre(beam.path.back().field);
            if (layout.drawn.contains(end))
                trace.cross = end;
        }
        traces.append(trace);
    }

    // All outlines first, then all colours: a neighbour's outline never covers a beam.
    for (const Trace& trace : traces) {
        painter.setPen(QPen(kOutline, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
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
        painter.setPen(QPen(kOutline, width + 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(cross, 2);
        painter.setPen(QPen(LaserColour(trace.colour), width + 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLines(cross, 2);
    }
}

void PreviewView::DrawLasers(QPainter& painter, const Layout& layout) const
{
    const double f = layout.field;
    painter.setPen(QPen(kOutline, std::max(1.5, f / 30), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (int i = 0; i < rb::kLaserCount; ++i) {
        const rb::TLaserRecord& laser = level_.record.Lasers[i];
        if (!laser.Present || !InDrawnArea(laser.X, laser.Y, layout.side))
            continue;
        const QPointF centre = FieldCentre(laser.X, laser.Y, f, layout.origin);
        painter.setBrush(LaserColour(i));
        if (rb::ValidDirection(laser.Direction)) {
            QTransform turn;
            turn.translate(centre.x(), centre.y());
            turn.rotate(90.0 * (laser.Direction - 1));  // y grows downwards: +90 degrees turns right into down
            turn.scale(f, f);
            painter.drawPolygon(turn.map(ArrowShape()));
        } else {
            painter.drawEllipse(centre, f * 0.27, f * 0.27);
        }
    }
}

void PreviewView::DrawMarks(QPainter& painter, const Layout& layout) const
{
    const double f = layout.field;
    const double width = std::max(3.0, std::round(f / 12));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kMarked, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const rb::Field& field : marked_) {
        if (!InDrawnArea(field.x, field.y, layout.side))
            continue;
        const QRectF r = FieldRect(field.x, field.y, f, layout.origin);
        painter.drawRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    const Layout layout = CurrentLayout();
    if (layout.field < kMinFieldPixels)
        return;
    const QPointF at = event->position() - layout.origin;
    const int x = static_cast<int>(std::floor(at.x() / layout.field)) - 1;
    const int y = static_cast<int>(std::floor(at.y() / layout.field)) - 1;
    if (rb::OnBoard({x, y}, layout.side))
        emit fieldPressed(x, y, event->button());
}
