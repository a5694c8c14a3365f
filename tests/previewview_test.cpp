// The preview board as pixels: small scenes drawn by the real widget and probed field by field,
// and presses turned into board fields. States of play are built by hand, beams with explicit
// paths, so that these tests do not depend on the tracer.
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <utility>
#include <vector>

#include "previewview.h"

namespace {

// Where a field is, worked out from the widget's size as the board is laid out: field size
// min(width, height) / (N + 2) in whole pixels, ring and board centred.
struct Geometry {
    // Fields along one edge of the board, without the ring around it. The board runs from 0 to
    // side - 1, and -1 and side are the ring's coordinates.
    int side;
    int field;
    QPoint origin;

    // size is half the side, as in the level record. With size 2 and a 400x400 widget, side is 4,
    // field is 400 / 6 = 66 and the drawn area is 396 pixels wide, which leaves origin at (2, 2).
    // With size 4 the field is 40 and fills the 400 pixels exactly. The initialisers rely on the
    // order in which side, field and origin are declared.
    Geometry(int size, QSize widget)
        : side(2 * size), field(std::min(widget.width(), widget.height()) / (side + 2)),
          origin((widget.width() - field * (side + 2)) / 2, (widget.height() - field * (side + 2)) / 2)
    {
    }
    // A point of field (x, y) given as a fraction of the field from its top-left corner.
    QPoint At(int x, int y, double rx, double ry) const
    {
        // The + 1 skips the ring, so x = -1 with rx = 0 lands on origin itself. For size 2 at
        // 400x400, the corner of field (2, 1) is 2 + 3 * 66 = 200 across and 2 + 2 * 66 = 134
        // down.
        return origin + QPoint(int((x + 1 + rx) * field), int((y + 1 + ry) * field));
    }
};

// Written out here rather than asked of the widget as the other colours are, so it must be kept
// equal to the colour in which PreviewView marks fields.
const QColor kMagenta(255, 0, 255);

struct Scene {
    int size = 2;
    rb::Level level;
    rb::PlayState play;
    std::vector<rb::PlacedMirror> trial;
    std::vector<rb::Field> marked;
    QSize widget{400, 400};

    // Keeps the level's Size and the size used for Geometry equal. The default argument also makes
    // Scene default constructible, which Qt's metatype system requires for a type held in a test
    // table.
    explicit Scene(int boardSize = 2) { level.record.Size = size = boardSize; }

    // Fills the slot of this colour, replacing what was there, and marks the laser present. The
    // record takes the exit before the direction, unlike the parameters. Returning *this lets a
    // table row chain the calls.
    Scene& Laser(rb::LaserColour colour, int x, int y, int direction, int exitX, int exitY)
    {
        level.record.Lasers[colour] = {true, x, y, exitX, exitY, direction};
        return *this;
    }
    // The beam of a laser through the given fields; the direction at each step is the move that reached it.
    Scene& Beam(rb::LaserColour colour, std::vector<rb::Field> fields, rb::BeamOutcome outcome)
    {
        // Laser() for the same colour has to come first, since the first step's direction is
        // measured from the position stored there. fields must not be empty, because its last
        // entry becomes the place where the beam ends.
        rb::Beam beam;
        beam.laser = colour;
        beam.outcome = outcome;
        const rb::TLaserRecord& laser = level.record.Lasers[colour];
        rb::Field from{laser.X, laser.Y};
        for (const rb::Field& f : fields) {
            // Only the sign of the move matters, not its length, so a first field far from the
            // laser still gets the right direction. From (-1, 1) to (0, 1) gives Right. Up is what
            // remains when no other test holds, so a repeated field would also count as Up.
            const rb::Direction direction = f.x > from.x   ? rb::Direction::Right
                                            : f.y > from.y ? rb::Direction::Down
                                            : f.x < from.x ? rb::Direction::Left
                                                           : rb::Direction::Up;
            beam.path.push_back({f, direction});
            from = f;
        }
        beam.at = fields.back();
        play.beams.push_back(beam);
        return *this;
    }
    // Start objects in the mode that carries them (3) unless another mode is given.
    Scene& Objects(std::vector<rb::TStartObject> objects, int mode = 3)
    {
        // Objects are written from index 0 and ObjectCount is set to match. Each is x, y and type,
        // where the scenes below use 1 for '/', 2 for '\' and 3 for a block.
        level.record.Mode = mode;
        for (size_t i = 0; i < objects.size(); ++i)
            level.record.Objects[i] = objects[i];
        level.record.ObjectCount = int(objects.size());
        return *this;
    }
};

// Both ends are included and the step follows their order: Row(1, 3, -1) gives x = 3, 2, 1, 0, -1.
// The test for the end comes after the push, so equal ends give one field instead of an endless
// loop.
std::vector<rb::Field> Row(int y, int fromX, int toX)
{
    std::vector<rb::Field> fields;
    for (int x = fromX;; x += fromX < toX ? 1 : -1) {
        fields.push_back({x, y});
        if (x == toX)
            break;
    }
    return fields;
}

// The vertical counterpart of Row, again with both ends included: Column(2, 0, -1) gives (2, 0)
// and then (2, -1).
std::vector<rb::Field> Column(int x, int fromY, int toY)
{
    std::vector<rb::Field> fields;
    for (int y = fromY;; y += fromY < toY ? 1 : -1) {
        fields.push_back({x, y});
        if (y == toY)
            break;
    }
    return fields;
}

// Nothing is removed at the seam, so b has to start one field after the end of a. Row(1, 0, 2) is
// followed by Column(2, 0, -1) because the corner (2, 1) is already the row's last field.
std::vector<rb::Field> Join(std::vector<rb::Field> a, const std::vector<rb::Field>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An expectation about one area of a field: whether some pixel there is within tolerance of colour.
struct Probe {
    rb::Field field;
    QRectF area;  // fractions of the field; an empty area is the single pixel at its corner
    QColor colour;
    // When false, the probe passes only if not a single pixel of the area comes near the colour.
    bool present = true;
    // Largest difference allowed in each of red, green and blue. A larger value makes a probe for
    // presence easier to pass and a probe for absence harder.
    int tolerance = 24;
};

const QRectF kCentre(0.3, 0.3, 0.4, 0.4);

QRectF Point(double rx, double ry) { return {rx, ry, 0, 0}; }

// A point of the arrow's head and its mirror image in the shaft's half, turned to the direction.
std::pair<QRectF, QRectF> ArrowPoints(int direction)
{
    // Each round turns the offset from the field's centre by a quarter, clockwise on screen
    // because y grows downwards. Direction 1 (right) needs none; direction 2 (down) turns (0.1,
    // 0.17) into (-0.17, 0.1), which is the point (0.33, 0.6). The pair holds copies of the old
    // values, so assigning x does not disturb the new y.
    auto turn = [&](double x, double y) {
        for (int i = 1; i < direction; ++i)
            std::tie(x, y) = std::pair(-y, x);
        return Point(0.5 + x, 0.5 + y);
    };
    return {turn(0.1, 0.17), turn(-0.1, 0.17)};
}

bool Near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Stops at the first matching pixel. Both corners are included, so an area reaching fraction 1
// also takes in the first pixel row or column of the next field, and pixels outside the image are
// skipped. The image must have one pixel per widget pixel, as Geometry counts in widget pixels.
bool AreaHas(const QImage& image, const Geometry& g, const Probe& probe)
{
    const QPoint from = g.At(probe.field.x, probe.field.y, probe.area.left(), probe.area.top());
    const QPoint to = probe.area.isEmpty() ? from : g.At(probe.field.x, probe.field.y, probe.area.right(), probe.area.bottom());
    for (int y = from.y(); y <= to.y(); ++y)
        for (int x = from.x(); x <= to.x(); ++x)
            if (image.valid(x, y) && Near(image.pixel(x, y), probe.colour, probe.tolerance))
                return true;
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(std::vector<Probe>)
Q_DECLARE_METATYPE(Qt::MouseButton)

class PreviewViewTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and calls the slot with the _data suffix first to
    // fill the table. QFETCH then finds each value by column name, and its type must match that of
    // the column.
    void laserColoursAreTheirNames_data();
    void laserColoursAreTheirNames();
    void sectorColoursCycleAndStayLight();
    void scene_data();
    void scene();
    void press_data();
    void press();
};

void PreviewViewTest::laserColoursAreTheirNames_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("hueFrom");
    QTest::addColumn<int>("hueTo");
    QTest::newRow("green") << int(rb::Green) << 100 << 150;
    // Red lies on both sides of hue 0, so its range starts below zero; the test shifts high hues
    // to fit.
    QTest::newRow("red") << int(rb::Red) << -15 << 10;
    QTest::newRow("yellow") << int(rb::Yellow) << 45 << 62;
    QTest::newRow("blue") << int(rb::Blue) << 205 << 240;
}

void PreviewViewTest::laserColoursAreTheirNames()
{
    QFETCH(int, colour);
    QFETCH(int, hueFrom);
    QFETCH(int, hueTo);
    const QColor c = PreviewView::LaserColour(colour);
    int hue = c.hsvHue();
    // Brings the reds just under 360 next to those just over 0: 350 becomes -10 and falls into the
    // range from -15 to 10.
    if (hue > 300)
        hue -= 360;
    QVERIFY2(hue >= hueFrom && hue <= hueTo, qPrintable(QString("hue %1").arg(hue)));
    // Qt reports hue -1 for a grey, which would pass as red above, so the saturation check is what
    // rejects it.
    QVERIFY2(c.hsvSaturation() >= 200 && c.value() >= 170, qPrintable(c.name()));
}

void PreviewViewTest::sectorColoursCycleAndStayLight()
{
    QCOMPARE(PreviewView::SectorColour(0), QColor(Qt::white));
    int period = 0;
    // Looks for the first sector that has the colour of sector 1 again: if that were sector 8, the
    // period would be 7. If none is found up to 40, period stays 0 and the next check fails.
    for (int s = 2; s <= 40 && period == 0; ++s)
        if (PreviewView::SectorColour(s) == PreviewView::SectorColour(1))
            period = s - 1;
    QVERIFY2(period >= 6, "too few sector colours before they repeat");
    for (int s = 1; s <= period; ++s) {
        const QColor c = PreviewView::SectorColour(s);
        QVERIFY2(c != QColor(Qt::white), qPrintable(QString::number(s)));
        QVERIFY2(c.lightness() >= 160, qPrintable(QString("sector %1 too dark for lines over it").arg(s)));
        // All pairs within one period must differ; without this, two neighbouring sectors could
        // look like one.
        for (int t = s + 1; t <= period; ++t)
            QVERIFY2(PreviewView::SectorColour(t) != c, qPrintable(QString("%1 and %2").arg(s).arg(t)));
        QCOMPARE(PreviewView::SectorColour(s + period), c);
        // If the period were 7, sector 1 would be compared with sector -20, where the % operator
        // gives -6, so a bare remainder is no valid index into a colour table.
        QCOMPARE(PreviewView::SectorColour(s - 3 * period), c);  // stored unchecked, may be negative
    }
}

void PreviewViewTest::scene_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<std::vector<Probe>>("probes");
    using rb::Blue, rb::Green, rb::Red, rb::Yellow;
    using O = rb::BeamOutcome;
    const QColor dark = PreviewView::StartObjectColour();
    const QColor trial = PreviewView::TrialMirrorColour();
    auto colour = [](rb::LaserColour c) { return PreviewView::LaserColour(c); };

    // Each direction uses another laser slot, 0 to 3. The scenes hold no beam, so the colour must
    // not show in the neighbouring field (2, 2), and only the arrow's wide head covers the point
    // named ahead.
    for (int direction = 1; direction <= 4; ++direction) {
        const auto colourOf = rb::LaserColour(direction - 1);
        const auto [ahead, behind] = ArrowPoints(direction);
        QTest::addRow("arrow direction %d", direction)
            << Scene().Laser(colourOf, 1, 2, direction, 4, 0)
            << std::vector<Probe>{{{1, 2}, Point(0.5, 0.5), colour(colourOf)},
                                  {{1, 2}, ahead, colour(colourOf)},
                                  {{1, 2}, behind, colour(colourOf), false},
                                  {{2, 2}, kCentre, colour(colourOf), false}};
    }
    // Values outside 1 to 4 name no direction. A disc covers both points, whereas an arrow would
    // leave the one behind uncovered.
    for (int direction : {0, 5, -1}) {
        const auto [ahead, behind] = ArrowPoints(1);
        QTest::addRow("disc for direction %d", direction)
            << Scene().Laser(Red, -1, 1, direction, 4, 0)
            << std::vector<Probe>{{{-1, 1}, ahead, colour(Red)}, {{-1, 1}, behind, colour(Red)}};
    }
    QTest::newRow("laser on the far ring of an 8x8 board")
        << Scene(4).Laser(Blue, 8, 3, 3, -1, 0)
        << std::vector<Probe>{{{8, 3}, Point(0.5, 0.5), colour(Blue)}, {{7, 3}, kCentre, colour(Blue), false}};
    // The two points lie 0.36 of a field right of and above the centre, on the outline of the
    // ring. The middle must stay free of the colour, which tells an exit from a laser's disc.
    QTest::newRow("exit ring")
        << Scene().Laser(Yellow, -1, 1, 0, 4, 2)
        << std::vector<Probe>{{{4, 2}, Point(0.86, 0.5), colour(Yellow)},
                              {{4, 2}, Point(0.5, 0.14), colour(Yellow)},
                              {{4, 2}, QRectF(0.4, 0.4, 0.2, 0.2), colour(Yellow), false}};
    QTest::newRow("absent laser and its exit")
        << [] {
               Scene s;
               s.Laser(Green, 1, 1, 1, 4, 1);
               // Has to come after Laser(), which sets Present to true. Position and exit stay in
               // the record, so only the flag can keep them from being drawn.
               s.level.record.Lasers[Green].Present = false;
               return s;
           }()
        << std::vector<Probe>{{{1, 1}, kCentre, colour(Green), false}, {{4, 1}, QRectF(0, 0, 1, 1), colour(Green), false}};

    // '/' at (2, 1) turns the beam from right into up.
    QTest::newRow("beam along its path only")
        << Scene().Laser(Green, -1, 1, 1, 2, -1).Objects({{2, 1, 1}}).Beam(Green, Join(Row(1, 0, 2), Column(2, 0, -1)), O::Leaves)
        << std::vector<Probe>{{{0, 1}, kCentre, colour(Green)},        {{1, 1}, kCentre, colour(Green)},
                              {{2, 1}, kCentre, colour(Green)},        {{2, 0}, kCentre, colour(Green)},
                              {{2, -1}, kCentre, colour(Green)},       {{3, 1}, kCentre, colour(Green), false},
                              {{4, 1}, kCentre, colour(Green), false}, {{2, 2}, kCentre, colour(Green), false},
                              {{1, 0}, kCentre, colour(Green), false}, {{2, -1}, QRectF(0.3, 0, 0.4, 0.1), colour(Green), false}};
    QTest::newRow("beam as the rules trace it")
        << [] {
               Scene s(4);
               s.Laser(Blue, 3, 9, 4, 8, 5).Objects({{3, 5, 1}, {3, 2, 3}});
               s.trial = {{{3, 6}, rb::Piece::Backslash}};
               // These beams come from rb::Play rather than from Beam(). Without the trial mirror
               // the beam would go on to the '/' at (3, 5) and turn right towards the exit at (8,
               // 5); with it, the beam leaves on the left at (-1, 6).
               s.play = rb::Play(s.level, s.trial);
               return s;
           }()
        // Up column 3 from beyond the ring, turned left by the trial '\' at (3, 6) below the start '/'.
        << std::vector<Probe>{{{3, 8}, kCentre, colour(Blue)},         {{3, 7}, kCentre, colour(Blue)},
                              {{3, 6}, kCentre, colour(Blue)},         {{2, 6}, kCentre, colour(Blue)},
                              {{-1, 6}, kCentre, colour(Blue)},        {{3, 5}, kCentre, colour(Blue), false},
                              {{4, 6}, kCentre, colour(Blue), false}};
    // Both colours are sought in the same area, so the row fails if the beam drawn later covers
    // the earlier one completely.
    QTest::newRow("two beams on one row both visible")
        << Scene()
               .Laser(Green, -1, 1, 1, 4, 1)
               .Laser(Red, 4, 1, 3, -1, 1)
               .Beam(Green, Row(1, 0, 4), O::Leaves)
               .Beam(Red, Row(1, 3, -1), O::Leaves)
        << std::vector<Probe>{{{1, 1}, kCentre, colour(Green)}, {{1, 1}, kCentre, colour(Red)},
                              {{2, 1}, kCentre, colour(Green)}, {{2, 1}, kCentre, colour(Red)}};
    // Two lasers stand in the ring and two inside the board, and all four paths cross field (3,
    // 4), two going down and two going up.
    QTest::newRow("four beams on one column all visible")
        << Scene(4)
               .Laser(Green, 3, -1, 2, 3, 8)
               .Laser(Red, 3, 8, 4, 3, -1)
               .Laser(Yellow, 3, 2, 2, 3, 8)
               .Laser(Blue, 3, 6, 4, 3, -1)
               .Beam(Green, Column(3, 0, 8), O::Leaves)
               .Beam(Red, Column(3, 7, -1), O::Leaves)
               .Beam(Yellow, Column(3, 3, 8), O::Leaves)
               .Beam(Blue, Column(3, 5, -1), O::Leaves)
        << std::vector<Probe>{{{3, 4}, kCentre, colour(Green)},
                              {{3, 4}, kCentre, colour(Red)},
                              {{3, 4}, kCentre, colour(Yellow)},
                              {{3, 4}, kCentre, colour(Blue)}};
    // The path starts at x = -6, outside the drawn area, yet the line must already be there at the
    // left edge of ring field (-1, 2).
    QTest::newRow("beam from beyond the ring enters at the edge")
        << Scene().Laser(Yellow, -7, 2, 1, 4, 2).Beam(Yellow, Row(2, -6, 4), O::Leaves)
        << std::vector<Probe>{{{-1, 2}, QRectF(0, 0.3, 0.05, 0.4), colour(Yellow)},
                              {{1, 2}, kCentre, colour(Yellow)},
                              {{4, 2}, kCentre, colour(Yellow)}};
    // At 66 pixels a field, this laser's y would overflow a 32-bit int if turned into pixels. The
    // path given by hand starts at the ring, and the line must still reach the upper edge of (1,
    // -1).
    QTest::newRow("beam from a laser two billion fields away")
        << Scene().Laser(Blue, 1, -2000000000, 2, 1, 4).Beam(Blue, Column(1, -1, 4), O::Leaves)
        << std::vector<Probe>{{{1, -1}, QRectF(0.3, 0, 0.4, 0.05), colour(Blue)}, {{1, 3}, kCentre, colour(Blue)}};
    // The red beam comes down column 1 onto the block; the cross reaches into the upper right,
    // where the line does not go.
    QTest::newRow("block stops a beam with a cross")
        << Scene().Laser(Red, 1, -1, 2, 1, 4).Objects({{1, 1, 3}}).Beam(Red, Column(1, 0, 1), O::Blocked)
        << std::vector<Probe>{{{1, 0}, kCentre, colour(Red)},
                              {{1, 1}, QRectF(0.16, 0.72, 0.08, 0.08), dark},
                              {{1, 1}, QRectF(0.53, 0.28, 0.1, 0.1), colour(Red)},
                              {{1, 2}, kCentre, colour(Red), false}};
    // ObjectCount is 1 here as well; the mode alone decides that the block is left out.
    QTest::newRow("a block where the mode carries no start objects")
        << Scene().Objects({{1, 1, 3}}, 0) << std::vector<Probe>{{{1, 1}, kCentre, dark, false}};
    // Right along row 1, down column 3, left along row 3, up column 0, then right again onto (2,
    // 1), the first field of the path, where the cross belongs. Field (3, 2) is merely passed, so
    // its upper right must stay clear.
    QTest::newRow("a loop ends with a cross")
        << Scene(4)
               .Laser(Red, 1, 1, 1, 8, 1)
               .Objects({{3, 1, 2}, {3, 3, 1}, {0, 3, 2}, {0, 1, 1}}, 5)
               .Beam(Red, Join(Join(Row(1, 2, 3), Column(3, 2, 3)), Join(Join(Row(3, 2, 0), Column(0, 2, 1)), Row(1, 1, 2))),
                     O::Loops)
        << std::vector<Probe>{{{2, 1}, QRectF(0.55, 0.22, 0.1, 0.1), colour(Red)},
                              {{3, 2}, QRectF(0.55, 0.22, 0.1, 0.1), colour(Red), false}};
    // Both mirrors are '/', so their lower left areas are comparable and only the colour differs.
    // The last probe allows 60 instead of 24 to make the check for absence stricter: not even a
    // roughly similar dark shade may appear in the trial mirror.
    QTest::newRow("start mirror and trial mirror drawn differently")
        << [] {
               Scene s;
               s.Objects({{0, 0, 1}});
               s.trial = {{{1, 1}, rb::Piece::Slash}};
               return s;
           }()
        << std::vector<Probe>{{{0, 0}, QRectF(0.2, 0.55, 0.25, 0.25), dark},
                              {{0, 0}, QRectF(0.2, 0.55, 0.25, 0.25), trial, false},
                              {{0, 0}, QRectF(0.2, 0.2, 0.15, 0.15), dark, false},
                              {{1, 1}, QRectF(0.2, 0.55, 0.25, 0.25), trial},
                              {{1, 1}, QRectF(0.2, 0.55, 0.25, 0.25), dark, false, 60}};
    QTest::newRow("trial backslash")
        << [] {
               Scene s;
               s.trial = {{{2, 3}, rb::Piece::Backslash}};
               return s;
           }()
        << std::vector<Probe>{{{2, 3}, QRectF(0.2, 0.2, 0.25, 0.25), trial}, {{2, 3}, QRectF(0.2, 0.55, 0.25, 0.25), trial, false}};
    // Type 1 is '/' and type 2 is '\', so ink is expected at the upper left and none at the lower
    // left. Drawing both would fail the second probe.
    QTest::newRow("the later of two start objects on a field counts")
        << Scene().Objects({{2, 2, 1}, {2, 2, 2}})
        << std::vector<Probe>{{{2, 2}, QRectF(0.2, 0.2, 0.15, 0.15), dark}, {{2, 2}, QRectF(0.2, 0.65, 0.15, 0.15), dark, false}};
    QTest::newRow("only the first ObjectCount start objects count")
        << [] {
               Scene s;
               s.Objects({{0, 0, 3}, {3, 3, 3}});
               // Lowered after Objects() has set it to 2, so the second block is still in the
               // array but no longer counted.
               s.level.record.ObjectCount = 1;
               return s;
           }()
        << std::vector<Probe>{{{0, 0}, Point(0.5, 0.5), dark}, {{3, 3}, kCentre, dark, false}};
    // The mark is a frame along the field's edges: the middle stays clear, and the left edge of
    // the neighbour (4, 6) shows none of it.
    QTest::newRow("marked field")
        << [] {
               Scene s(4);
               s.marked = {{5, 6}};
               return s;
           }()
        << std::vector<Probe>{{{5, 6}, QRectF(0, 0.3, 0.05, 0.4), kMagenta},
                              {{5, 6}, QRectF(0.96, 0.3, 0.04, 0.4), kMagenta},
                              {{5, 6}, QRectF(0.3, 0, 0.4, 0.05), kMagenta},
                              {{5, 6}, kCentre, kMagenta, false},
                              {{4, 6}, QRectF(0, 0.3, 0.05, 0.4), kMagenta, false}};
    // The first index of Sectors is x and the second is y. Tolerance 0 demands the exact colour,
    // as light colours can be close to each other and to white. Something dark stands in the upper
    // left of a sector 1 field but not of an unpainted one, so the fill is read at (0.7, 0.7).
    QTest::newRow("sectors")
        << [] {
               Scene s;
               s.level.record.Sectors[0][0] = 1;
               s.level.record.Sectors[1][0] = 2;
               s.level.record.Sectors[0][1] = 2;
               return s;
           }()
        << std::vector<Probe>{{{0, 0}, Point(0.7, 0.7), PreviewView::SectorColour(1), true, 0},
                              {{1, 0}, Point(0.7, 0.7), PreviewView::SectorColour(2), true, 0},
                              {{0, 1}, Point(0.7, 0.7), PreviewView::SectorColour(2), true, 0},
                              {{2, 0}, Point(0.7, 0.7), Qt::white, true, 0},
                              {{0, 0}, QRectF(0.03, 0.03, 0.3, 0.3), dark, true, 80},
                              {{2, 0}, QRectF(0.03, 0.03, 0.3, 0.3), dark, false, 80}};
    QTest::newRow("sector painted beyond the board is not drawn")
        << [] {
               Scene s;
               // x = 4 is the ring column of a 4x4 board, so the record holds a value there that
               // belongs to no field of the board.
               s.level.record.Sectors[4][1] = 3;
               return s;
           }()
        << std::vector<Probe>{{{4, 1}, kCentre, PreviewView::SectorColour(3), false, 0}};
}

void PreviewViewTest::scene()
{
    QFETCH(Scene, scene);
    QFETCH(std::vector<Probe>, probes);
    PreviewView view;
    view.resize(scene.widget);
    // Done here and not in Objects(), because rows may still change the record after that call, as
    // the one that lowers ObjectCount does.
    scene.play.start = rb::MakeStartBoard(scene.level.record);  // as rb::Play gives it
    view.ShowPlay(scene.level, scene.play, scene.trial, scene.marked);
    // grab() renders the widget without a window on screen, so this test does not need to show it.
    const QImage image = view.grab().toImage();
    // The directory must already exist, as QImage::save does not create it. A picture that cannot
    // be written does not fail the test.
    if (const char* dir = std::getenv("RB_PREVIEW_PICTURES"))  // to look at what is drawn
        image.save(QString("%1/%2.png").arg(dir, QTest::currentDataTag()).replace(' ', '_'));
    const Geometry g(scene.size, scene.widget);
    for (const Probe& probe : probes) {
        const QString what = QString("field (%1, %2) area (%3, %4, %5, %6) %7 %8")
                                 .arg(probe.field.x)
                                 .arg(probe.field.y)
                                 .arg(probe.area.x())
                                 .arg(probe.area.y())
                                 .arg(probe.area.width())
                                 .arg(probe.area.height())
                                 .arg(probe.present ? "has" : "lacks", probe.colour.name());
        // A failure leaves the row at once, so the message names the first probe that did not hold
        // and the later ones are not tried.
        QVERIFY2(AreaHas(image, g, probe) == probe.present, qPrintable(what));
    }
}

void PreviewViewTest::press_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    const QSize square(400, 400);
    // Field size 66 with a margin of 2 pixels; the larger board gets 40 and no margin. The wide
    // widget also gets 40, but its drawn area starts at x = 100.
    const Geometry small(2, square);
    const Geometry large(4, square);
    const QSize wide(600, 400);
    const Geometry centred(4, wide);
    // One pixel up and left of the corner of the next field on the diagonal. For field (3, 3) of
    // the small board that corner is at 2 + 5 * 66 = 332, so the result is (331, 331).
    auto lastPixel = [](const Geometry& g, int x, int y) { return g.At(x + 1, y + 1, 0, 0) - QPoint(1, 1); };

    QTest::newRow("4x4 first field") << 2 << square << small.At(0, 0, 0.5, 0.5) << Qt::LeftButton << true << 0 << 0;
    QTest::newRow("4x4 first pixel of a field") << 2 << square << small.At(2, 1, 0, 0) << Qt::LeftButton << true << 2 << 1;
    QTest::newRow("4x4 last pixel of the board") << 2 << square << lastPixel(small, 3, 3) << Qt::RightButton << true << 3 << 3;
    QTest::newRow("4x4 middle button") << 2 << square << small.At(1, 3, 0.5, 0.5) << Qt::MiddleButton << true << 1 << 3;
    // Where no signal is expected, the x and y columns are fillers that press() does not look at.
    QTest::newRow("4x4 ring left") << 2 << square << small.At(-1, 0, 0.5, 0.5) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("4x4 ring last pixel before the board") << 2 << square << lastPixel(small, -1, -1) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("4x4 ring right") << 2 << square << small.At(4, 3, 0.5, 0.5) << Qt::LeftButton << false << 0 << 0;
    // The first ring row under the board, y = 332, directly below the last board pixel at 331.
    QTest::newRow("4x4 ring below") << 2 << square << small.At(2, 4, 0, 0) << Qt::RightButton << false << 0 << 0;
    // The drawn area covers pixels 2 to 397, so (1, 1) lies before it and x = 399 in the next row
    // lies after it.
    QTest::newRow("4x4 outside the drawn area") << 2 << square << QPoint(1, 1) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("4x4 beyond the drawn area") << 2 << square << QPoint(399, 200) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("8x8 top right") << 4 << square << large.At(7, 0, 0.5, 0.5) << Qt::LeftButton << true << 7 << 0;
    QTest::newRow("8x8 bottom left") << 4 << square << large.At(0, 7, 0.9, 0.1) << Qt::RightButton << true << 0 << 7;
    QTest::newRow("8x8 last pixel") << 4 << square << lastPixel(large, 7, 7) << Qt::LeftButton << true << 7 << 7;
    QTest::newRow("8x8 ring corner") << 4 << square << large.At(8, 8, 0.5, 0.5) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("8x8 ring top") << 4 << square << large.At(4, -1, 0.5, 0.5) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("8x8 centred in a wide widget") << 4 << wide << centred.At(3, 4, 0.5, 0.5) << Qt::LeftButton << true << 3 << 4;
    // Left of the drawn area. If the centring were ignored, 50 / 40 - 1 = 0 and 200 / 40 - 1 = 4
    // would wrongly name field (0, 4).
    QTest::newRow("8x8 beside the drawn area") << 4 << wide << QPoint(50, 200) << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("8x8 far right") << 4 << wide << QPoint(560, 200) << Qt::LeftButton << false << 0 << 0;
}

void PreviewViewTest::press()
{
    QFETCH(int, size);
    QFETCH(QSize, widget);
    QFETCH(QPoint, point);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, emitted);
    QFETCH(int, x);
    QFETCH(int, y);
    PreviewView view;
    view.resize(widget);
    Scene scene(size);
    scene.play.start = rb::MakeStartBoard(scene.level.record);  // as rb::Play gives it
    view.ShowPlay(scene.level, scene.play, scene.trial, scene.marked);
    view.show();
    // Waits until the window system has really shown the window, so the click does not arrive too
    // early; a timeout fails the row.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Must exist before the click, since a spy records only what is emitted after its creation.
    QSignalSpy spy(&view, &PreviewView::fieldPressed);
    QTest::mouseClick(&view, button, Qt::NoModifier, point);
    // mouseClick sends a press and a release, so a count of 1 also shows that the release emits
    // nothing more. On a mismatch the test returns here, before spy[0] is read.
    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(spy[0][0].toInt(), x);
        QCOMPARE(spy[0][1].toInt(), y);
        QCOMPARE(spy[0][2].value<Qt::MouseButton>(), button);
    }
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PreviewViewTest)
#include "previewview_test.moc"
