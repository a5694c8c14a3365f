// The renderer without widgets: the geometry both ways, pictures of levels as PNG at several
// scales and as SVG, the printed booklet's pages, and raybench2-render on the command line.
#include <QDir>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QDirIterator>
#include <QXmlStreamReader>
#include <memory>
#include <string>

#include "booklet.h"
#include "boardgeometry.h"
#include "levelrenderer.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "picturefile.h"
#include "texts.h"

namespace {

// Parts of a field are given as fractions of its side, so the same area fits every scale. This one
// runs from 0.3 to 0.7 both ways, which in a 40 pixel field is pixels 12 to 28: wide enough to
// catch a beam through the middle, far enough in to miss the grid lines.
const QRectF kCentre(0.3, 0.3, 0.4, 0.4);

// A 4x4 level in mode 6 with one '/' allowed: the green laser left of row 1 must leave at (2, -1),
// so its one solution is '/' at (2, 1). The red laser fires down column 3 and leaves below.
rb::TMapRecord OneSolutionLevel()
{
    // Size is half the side: 2 makes a 4x4 board with fields 0 to 3, so -1 and 4 are places in the
    // ring around it. Both lasers start and end in the ring. Several tests below count on these
    // exact coordinates, so a change here moves the pixels they look at.
    rb::TMapRecord r;
    r.Size = 2;
    r.Mode = 6;
    r.MirrorsSlash = 1;
    r.Lasers[rb::Green] = {true, -1, 1, 2, -1, 1};
    r.Lasers[rb::Red] = {true, 3, -1, 3, 4, 2};
    return r;
}

// The green laser fires into a block: no solution.
rb::TMapRecord NoSolutionLevel()
{
    // A 6x6 board. Green enters row 2 from (-1, 2), and the object stands on (0, 2), the first
    // field it meets, so there is no free field before it where a mirror could turn the beam away.
    rb::TMapRecord r;
    r.Size = 3;
    r.Mode = 3;
    r.Objects[0] = {0, 2, 3};
    r.ObjectCount = 1;
    r.Lasers[rb::Green] = {true, -1, 2, 6, 2, 1};
    return r;
}

// Tells whether at least one pixel in a part of a field is near the colour asked for. Field is in
// image pixels and area in fractions of that field. The tolerance holds for red, green and blue
// separately, so a slightly blended pixel still counts while another laser's colour does not. It
// stops at the first match, so true says nothing of how much of the area is coloured.
bool AreaHas(const QImage& image, const QRectF& field, const QRectF& area, const QColor& colour, int tolerance = 24)
{
    // A QRect made from two points includes both of them. For a field starting at pixel 80 and 40
    // wide, the centre area covers pixels 92 to 108, and the loops below therefore run up to and
    // including right() and bottom().
    const QRect pixels(QPoint(int(field.left() + area.left() * field.width()), int(field.top() + area.top() * field.height())),
                       QPoint(int(field.left() + area.right() * field.width()), int(field.top() + area.bottom() * field.height())));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

// The number of pages a PDF holds, counted from its page objects.
int PdfPages(const QByteArray& pdf)
{
    // The lookahead keeps out "/Type /Pages", the node that groups the pages, which would
    // otherwise add to the count. Latin-1 turns every byte into one character, so the compressed
    // parts of the PDF cannot upset the conversion.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

void WriteMapFile(const QString& path, const std::vector<rb::TMapRecord>& records)
{
    // A map file is its records one after another with nothing added between them, so the number
    // of levels follows from the bytes alone. The whole content is built first and written in one
    // call, whose length can then be checked.
    std::string bytes;
    for (const rb::TMapRecord& r : records)
        bytes += rb::FormatMapRecord(r);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened gives no bytes. The page count taken from that is 0, so a
    // missing PDF shows up as a failed comparison and not as a crash.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What pdftotext reads in a PDF (with its options first, "-bbox" or a page range): the text a
// reader finds in the booklet. Empty when the PDF cannot be written or read.
QString PdfText(const QByteArray& pdf, const QStringList& options = {})
{
    // The folder and the PDF in it are deleted when the function returns, by whichever way, so the
    // text has to be read from the process before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing writes out what the file object still buffers. Without it pdftotext, a separate
    // process, could open a PDF that is cut short.
    file.close();
    QProcess text;
    // The options go before the file name, and the final "-" makes pdftotext write to its standard
    // output instead of a text file beside the PDF.
    text.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    if (!text.waitForFinished(60000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table for the
// slot named without that ending, which is then run once for each row. QFETCH finds a column by
// the variable's name and type, so both must agree with addColumn, a mismatch being noticed only
// at run time.
class RenderTest : public QObject {
    Q_OBJECT
private slots:
    // The rows vary what the fit depends on: a square or oblong area, a fractional size, a board
    // with and without the ring, and an area so small that a field is only a few pixels. Side
    // counts board fields, and the ring adds its width on both sides, so 4 with ring 1 needs room
    // for 6.
    void geometryBothWays_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("ring");
        QTest::addColumn<bool>("wholePixels");
        QTest::newRow("preview 4x4") << QSizeF(400, 400) << 4 << 1 << true;
        QTest::newRow("preview 8x8 wide") << QSizeF(600, 400) << 8 << 1 << true;
        QTest::newRow("picture 6x6 at 2x") << QSizeF(640, 640) << 6 << 1 << true;
        QTest::newRow("page cell, fractional") << QSizeF(1033.7, 811.3) << 8 << 1 << false;
        QTest::newRow("tile board") << QSizeF(320, 320) << 8 << 0 << true;
        QTest::newRow("tiny, still whole fields") << QSizeF(37, 41) << 4 << 1 << true;
    }

    void geometryBothWays()
    {
        QFETCH(QSizeF, area);
        QFETCH(int, side);
        QFETCH(int, ring);
        QFETCH(bool, wholePixels);
        const render::BoardGeometry g = render::BoardGeometry::Fit(area, side, ring, wholePixels);
        QVERIFY(QRectF(QPointF(0, 0), area).contains(g.DrawnRect()));
        // The drawing must also be as large as the area allows, or a tiny board would pass the
        // check above. Rounding may cost less than one pixel per field. For 400 pixels and 4 + 2
        // fields the width must exceed 394 and stay within 400, which with whole pixels leaves
        // only 66 a field, 396 in all.
        QVERIFY(g.DrawnRect().width() > std::min(area.width(), area.height()) - (side + 2 * ring));
        if (wholePixels)
            QCOMPARE(g.FieldPixels(), std::floor(g.FieldPixels()));
        // The way there and back: the rectangle computed for each board field must lead back to
        // that same field from its first corner, its middle and a point just inside its last
        // corner.
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                const QRectF r = g.FieldRect(x, y);
                // The right and bottom edges of a field already belong to its neighbours, so the
                // last corner is moved in by a hundredth of a pixel. The exact corner would be
                // answered with the next field, or with none at the board's end.
                for (QPointF p : {r.topLeft(), r.center(), r.bottomRight() - QPointF(0.01, 0.01)}) {
                    const std::optional<rb::Field> back = g.BoardFieldAt(p);
                    QVERIFY2(back && *back == (rb::Field{x, y}), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
            }
        // The ring and everything beyond are no board field.
        const QRectF board = g.BoardRect();
        // The board's own bottom right corner is among the points outside, which fixes the rule
        // that left and top edges count as inside and right and bottom edges do not. On the board
        // without a ring the area's far corner is that same point.
        for (QPointF p : {board.topLeft() - QPointF(0.01, 0), board.topLeft() - QPointF(0, 0.01), board.bottomRight(),
                          QPointF(board.right() + 0.01, board.center().y()), QPointF(-5, -5), QPointF(area.width(), area.height())})
            QVERIFY2(!g.BoardFieldAt(p), qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        // Here the places are fields, not pixels, and the ring counts as drawn. With side 4 and
        // ring 1, (-1, 4) is inside and (-2, 0) is outside. Without a ring, (0, 7) is the last
        // field of column 0 on an 8x8 board and (-1, 0) is already outside.
        QVERIFY(g.InDrawnArea({-ring, side - 1 + ring}));
        QVERIFY(!g.InDrawnArea({-ring - 1, 0}));
        // The largest coordinate has to be refused without arithmetic that overflows: adding even
        // a ring of 1 to it would leave the range of int32_t.
        QVERIFY(!g.InDrawnArea({std::numeric_limits<int32_t>::max(), 0}));
    }

    // Whole means that nothing of the number is missing. Sector 0 therefore counts as whole
    // although no text is drawn, while 12 in a 6 pixel field has no text either but is not whole.
    // The lowest int32_t, -2147483648, takes 11 characters and is the longest number a sector can
    // hold, so it is the worst case for the width.
    void sectorNumberFitsItsField_data()
    {
        QTest::addColumn<double>("field");  // pixels
        QTest::addColumn<int>("sector");
        QTest::addColumn<bool>("drawn");    // some text is drawn
        QTest::addColumn<bool>("whole");
        QTest::newRow("thumbnail field: colour only") << 6.0 << 12 << false << false;
        QTest::newRow("short number at 1x") << 40.0 << 12 << true << true;
        QTest::newRow("lowest number at 1x, cut") << 40.0 << std::numeric_limits<int32_t>::min() << true << false;
        QTest::newRow("lowest number at 4x, whole in smaller type") << 160.0 << std::numeric_limits<int32_t>::min() << true << true;
        QTest::newRow("sector 0 has none") << 40.0 << 0 << false << true;
    }

    void sectorNumberFitsItsField()
    {
        QFETCH(double, field);
        QFETCH(int, sector);
        QFETCH(bool, drawn);
        QFETCH(bool, whole);
        rb::Level level;
        level.record.Sectors[1][1] = sector;
        const render::LevelRenderer renderer({level, {}, {}, {}});
        const render::BoardGeometry g = render::BoardGeometry::Fixed(4, field, 1);
        // Nothing in this image is looked at. It is the device the type is measured on, and the
        // label and the width check below have to use the same one, since text widths depend on
        // the device.
        QImage device(10, 10, QImage::Format_RGB32);
        const render::SectorLabel label = renderer.SectorNumber({1, 1}, g, &device);
        QCOMPARE(!label.text.isEmpty(), drawn);
        QCOMPARE(label.whole, whole);
        // A drawn label must stay in its field, its text must fit its own box, and the type must
        // not shrink below 7 pixels to get there. The last check works both ways: a whole label is
        // exactly the number, and one that is cut must not be equal to it.
        if (drawn) {
            QVERIFY(g.FieldRect(1, 1).contains(label.box));
            QVERIFY(QFontMetricsF(label.font, &device).horizontalAdvance(label.text) <= label.box.width());
            QVERIFY(label.font.pixelSize() >= 7);
            QCOMPARE(label.text == QString::number(sector), whole);
        }
    }

    void pngBeamsWhereTheGeometrySays_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("beams");
        QTest::newRow("1x with beams") << 1.0 << true;
        QTest::newRow("2x with beams") << 2.0 << true;
        QTest::newRow("4x with beams") << 4.0 << true;
        QTest::newRow("2x without beams") << 2.0 << false;
    }

    // The picture goes through the encoder and is read back from the PNG bytes, so the file's real
    // pixels are tested and not the renderer's own image. The places to look at come from the same
    // geometry the renderer uses, for the size of the decoded image.
    void pngBeamsWhereTheGeometrySays()
    {
        QFETCH(double, scale);
        QFETCH(bool, beams);
        rb::Level level;
        level.record = OneSolutionLevel();
        // No solver result is passed, so the beams are those of the board without mirrors, where
        // green runs straight on instead of turning at (2, 1).
        const render::LevelPicture picture = render::MakeLevelPicture(level, {beams, false, scale});
        QImage image;
        QVERIFY(image.loadFromData(render::EncodePicture(picture, render::PictureFormat::Png, scale), "PNG"));
        // Four board fields and one ring field on each side make 6, and 6 fields of 40 pixels make
        // 240 at 1x, 480 at 2x and 960 at 4x.
        QCOMPARE(image.size(), QSize(int(240 * scale), int(240 * scale)));
        const render::BoardGeometry g = render::LevelRenderer(picture).Geometry(image.size());
        QCOMPARE(g.FieldPixels(), 40 * scale);
        const QColor green = render::LevelRenderer::LaserColour(rb::Green);
        const QColor red = render::LevelRenderer::LaserColour(rb::Red);
        // Without mirrors green crosses row 1 and leaves right; red goes down column 3.
        for (int x = 0; x <= 4; ++x)
            QCOMPARE(AreaHas(image, g.FieldRect(x, 1), kCentre, green), beams);
        // Red runs through all of column 3 and into the ring field below it, y = 4. Field (3, 1)
        // is looked at in both loops: the beams cross there, and both colours must still be found
        // in its middle.
        for (int y = 0; y <= 4; ++y)
            QCOMPARE(AreaHas(image, g.FieldRect(3, y), kCentre, red), beams);
        // Fields beside the paths must stay free of the colours, or an image with colour
        // everywhere would pass the loops above.
        QVERIFY(!AreaHas(image, g.FieldRect(1, 2), kCentre, green));
        QVERIFY(!AreaHas(image, g.FieldRect(1, 0), kCentre, red));
        // Sharp at every scale: the grid between two empty fields is one pixel line, not a blur.
        const int between = int(g.FieldRect(2, 2).left());
        const int y = int(g.FieldCentre(2, 2).y());
        QCOMPARE(QColor(image.pixel(between - 1, y)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(between + 1, y)), QColor(Qt::white));
    }

    // With a solver result the picture shows the solved board: the placed mirror and the beam as
    // it runs with it.
    void solutionPictureShowsItsMirror()
    {
        rb::Level level;
        level.record = OneSolutionLevel();
        const rb::SolveResult result = rb::Solve(level);
        // The checks below expect '/' at (2, 1), which only holds if this is the single solution.
        // If the level or the solver changes, the test stops here with a clear reason and not at
        // some pixel.
        QCOMPARE(result.verdict, rb::Verdict::Unique);
        const render::LevelPicture picture = render::MakeLevelPicture(level, {true, true, 2}, result);
        const QImage image = render::RenderImage(picture, 2);
        const render::BoardGeometry g = render::LevelRenderer(picture).Geometry(image.size());
        const QColor green = render::LevelRenderer::LaserColour(rb::Green);
        // The area is the lower left part of the field, 0.2 to 0.45 across and 0.55 to 0.8 down.
        // The '/' passes through it, while green comes in at half height and turns up at the
        // middle, so here the mirror's colour is not covered by the beam.
        QVERIFY(AreaHas(image, g.FieldRect(2, 1), QRectF(0.2, 0.55, 0.25, 0.25), render::LevelRenderer::PlacedMirrorColour()));
        // The field above the mirror: green reaches it only if it was turned upwards.
        QVERIFY(AreaHas(image, g.FieldRect(2, 0), kCentre, green));
        QVERIFY(!AreaHas(image, g.FieldRect(3, 1), QRectF(0.3, 0.3, 0.1, 0.1), green));
    }

    void svgParsesWithItsSizeAndBeamColours_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("size");
        QTest::newRow("1x, 4x4") << 1.0 << 240;
        QTest::newRow("3x, 4x4") << 3.0 << 720;
    }

    void svgParsesWithItsSizeAndBeamColours()
    {
        QFETCH(double, scale);
        QFETCH(int, size);
        rb::Level level;
        level.record = OneSolutionLevel();
        const QByteArray svg = render::EncodePicture(render::MakeLevelPicture(level, {true, false, scale}),
                                                     render::PictureFormat::Svg, scale);
        QXmlStreamReader xml(svg);
        QString viewBox;
        QStringList colours;
        while (!xml.atEnd()) {
            // Only start elements carry the attributes looked for. The loop also ends on malformed
            // XML, because atEnd() is true after an error too, so hasError() has to be asked
            // afterwards to tell the two endings apart.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("svg"))
                viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
            // An element without the attribute adds an empty string, which matches no colour. The
            // values are made lower case because QColor::name() writes its hex digits that way and
            // the comparison is by exact text.
            for (const char* attribute : {"stroke", "fill"})
                colours << xml.attributes().value(QLatin1String(attribute)).toString().toLower();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(viewBox, QStringLiteral("0 0 %1 %1").arg(size));
        for (int laser : {rb::Green, rb::Red})
            QVERIFY2(colours.contains(render::LevelRenderer::LaserColour(laser).name()),
                     qPrintable(render::LevelRenderer::LaserColour(laser).name()));
    }

    // A reader of the SVG needs none of our fonts: the sector numbers are outlines, not text.
    void svgSectorNumbersAreOutlines_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("4x4 at 1x") << 2 << 1.0;
        QTest::newRow("8x8 at 2x") << 4 << 2.0;
    }

    void svgSectorNumbersAreOutlines()
    {
        QFETCH(int, size);
        QFETCH(double, scale);
        rb::Level level;
        level.record = OneSolutionLevel();
        level.record.Size = size;
        // Sectors of 2x2 fields, numbered from 1 and going up by 4 for each row of sectors. Field
        // (3, 2) gets 1 + 1 + 4 = 6. The 4x4 board holds sectors 1, 2, 5 and 6, the 8x8 board 1 to
        // 16, so numbers of two digits are drawn as well.
        for (int x = 0; x < 2 * size; ++x)
            for (int y = 0; y < 2 * size; ++y)
                level.record.Sectors[x][y] = 1 + (x / 2) + 4 * (y / 2);
        const QByteArray svg = render::EncodePicture(render::MakeLevelPicture(level, {false, false, scale}),
                                                     render::PictureFormat::Svg, scale);
        QXmlStreamReader xml(svg);
        int texts = 0;
        int paths = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            texts += xml.name() == QLatin1String("text");
            paths += xml.name() == QLatin1String("path");
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(texts, 0);
        // Without this a picture that left out both text and outlines would pass.
        QVERIFY(paths > 0);
    }

    void bookletPages_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<bool>("solutions");
        QTest::addColumn<int>("pages");
        // The title page with the rules, the levels' pages, then as many for the solutions.
        QTest::newRow("7 at 4 a page with solutions") << 7 << 4 << true << 5;
        QTest::newRow("7 at 4 a page without") << 7 << 4 << false << 3;
        QTest::newRow("1 at 1 a page with solutions") << 1 << 1 << true << 3;
        QTest::newRow("6 at 6 a page") << 6 << 6 << true << 3;
        // A page that is only partly filled still counts: 5 levels at 2 a page need 3 pages, and
        // with the solutions 1 + 3 + 3 = 7. In the next row 13 levels at 6 a page also need 3, but
        // without solutions that makes 1 + 3 = 4.
        QTest::newRow("5 at 2 a page") << 5 << 2 << true << 7;
        QTest::newRow("13 at 6 a page") << 13 << 6 << false << 4;
    }

    void bookletPages()
    {
        QFETCH(int, levels);
        QFETCH(int, perPage);
        QFETCH(bool, solutions);
        QFETCH(int, pages);
        std::vector<rb::TMapRecord> records;
        // Every third level has no solution, so in the longer booklets the solutions' pages have
        // to print both outcomes without the number of pages changing.
        for (int i = 0; i < levels; ++i)
            records.push_back(i % 3 == 2 ? NoSolutionLevel() : OneSolutionLevel());
        render::BookletOptions options;
        options.title = QStringLiteral("Pakiet");
        options.perPage = perPage;
        options.solutions = solutions;
        // The count is checked twice, as announced from the number of levels alone and as found in
        // the finished PDF, so the two cannot drift apart unnoticed.
        QCOMPARE(render::BookletPages(levels, options), pages);
        const QByteArray pdf = render::BookletPdf(records, options);
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(PdfPages(pdf), pages);
    }

    // Each level of a booklet is titled by its name and says the rule it is played by; a level
    // with errors has their count on the solutions' page, never a verdict.
    void bookletPrintsEachLevelsRuleAndName()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed (scripts/setup.sh installs poppler-utils)");
        rb::TMapRecord broken;  // no laser: an error
        broken.Mode = 1;
        render::BookletOptions options;
        options.title = QStringLiteral("Pakiet");
        options.perPage = 2;
        options.levelSectors = {rb::SectorRule::ExactlyOne, rb::SectorRule::None};
        // Rules and names belong to the levels by position. The second name is empty on purpose:
        // such a level is titled "Poziom 2", while a named one gets its number and name, "1.
        // Schody".
        options.names = {QStringLiteral("Schody"), QString()};
        // A sentence may be broken over lines on the page. simplified() turns each run of white
        // space into one space, so the phrases below are found wherever the line ends fall.
        const QString words = PdfText(render::BookletPdf({OneSolutionLevel(), broken}, options)).simplified();
        for (const QString& expected : {QStringLiteral("1. Schody"), QStringLiteral("Poziom 2"),
                                        QStringLiteral("Reguła sektorów: dokładnie jedno lustro w sektorze."),
                                        QStringLiteral("Reguła sektorów: brak."), QStringLiteral("Poziom ma błędy: 1.")})
            QVERIFY2(words.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + words));
    }

    // However long a level's name, its board is drawn: the name is cut short with an ellipsis.
    void longNameLeavesRoomForTheBoard_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("words");
        QTest::newRow("6 a page, a long name") << 6 << 600;
        QTest::newRow("1 a page, a very long name") << 1 << 3000;
    }
    void longNameLeavesRoomForTheBoard()
    {
        QFETCH(int, perPage);
        QFETCH(int, words);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed (scripts/setup.sh installs poppler-utils)");
        rb::TMapRecord level = OneSolutionLevel();
        level.Size = 4;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                level.Sectors[x][y] = 1 + x + 8 * y;  // 64 in the last field: the board is drawn when it is there
        render::BookletOptions options;
        options.title = QStringLiteral("Pakiet");
        options.perPage = perPage;
        // The last word differs from all the others, so finding it would mean that the name was
        // printed to its end.
        options.names = {QStringLiteral("słowo ").repeated(words) + QStringLiteral("koniec")};
        // Reading starts at page 2, after the title page, and the text is split into words so that
        // 64 has to stand alone and cannot be found inside a longer number.
        const QStringList pageWords = PdfText(render::BookletPdf({level}, options), {QStringLiteral("-f"), QStringLiteral("2")})
                                          .split(QRegularExpression(QStringLiteral("\\s+")));
        QVERIFY2(pageWords.contains(QStringLiteral("64")), "the board is not drawn");
        QVERIFY(!pageWords.contains(QStringLiteral("koniec")));
        // The ellipsis, U+2026, may be attached to the word before it, so it is looked for in the
        // joined text and not as a word of its own.
        QVERIFY(pageWords.join(QLatin1Char(' ')).contains(QChar(0x2026)));
    }

    // A booklet is for players: no word of it under 8 points at any levels-a-page, every line
    // inside the page, the rules in players' words, all in the language the program speaks.
    void bookletIsReadable_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<bool>("english");
        for (int perPage : {1, 2, 4, 6})
            for (bool english : {false, true})
                QTest::addRow("%d a page, %s", perPage, english ? "English" : "Polish") << perPage << english;
    }

    void bookletIsReadable()
    {
        QFETCH(int, perPage);
        QFETCH(bool, english);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        rb::TMapRecord large = OneSolutionLevel();
        large.Size = 4;
        large.Mode = 9;  // limits and reflection counts beside the picture
        // A reflection count for green makes the booklet print a line for it, which the last two
        // checks look for in each language.
        large.Bounces[rb::Green] = 1;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                large.Sectors[x][y] = 1 + x + 8 * y;  // two-digit numbers in every field
        // Stays null for the Polish rows. For the English ones it owns the translation, which
        // lasts as long as this object.
        std::unique_ptr<QObject> translation;
        // The translation has to be in place before the booklet is made, because the words are
        // chosen while the pages are drawn.
        if (english) {
            translation = std::make_unique<QObject>();
            QVERIFY(texts::InstallEnglish(translation.get()));
        }
        render::BookletOptions options;
        options.title = QStringLiteral("Pakiet");
        options.perPage = perPage;
        options.sectors = rb::SectorRule::AtMostOne;
        const QByteArray pdf = render::BookletPdf({large, OneSolutionLevel(), NoSolutionLevel()}, options);
        // The language goes back to Polish as soon as the PDF exists, so nothing after this point,
        // and no later row, runs with the English texts.
        translation.reset();
        // With -bbox pdftotext writes HTML in which each page has its size and each word its box,
        // both in points. This gives the size of the type as it is on paper.
        const QString html = PdfText(pdf, {QStringLiteral("-bbox")});
        const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\""));
        const double pageWidth = page.match(html).captured(1).toDouble();
        // This also catches output that is missing or in another form: no match gives an empty
        // string, which converts to 0.
        QVERIFY(pageWidth > 500);
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QStringList words;
        for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
            words << m.captured(5);
            // A word's box is about 1.16 times its type size in these faces: 8 points make 9.3.
            const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
            // The limit is 8 * 1.1 = 8.8 points, a little under the 9.3 that 8 point type gives,
            // to allow for differences between faces. Type of 7.5 points has a box of about 8.7
            // and fails.
            QVERIFY2(height >= 8 * 1.1, qPrintable(QStringLiteral("'%1' is %2 pt high").arg(m.captured(5)).arg(height)));
            QVERIFY2(m.captured(3).toDouble() <= pageWidth, qPrintable(m.captured(5)));
        }
        // The boxes split sentences into single words, so they are joined with spaces again before
        // phrases are looked for.
        const QString text = words.join(QLatin1Char(' '));
        for (const char* programmers : {"Size", "ObjectCount", "MirrorsSlash", "MirrorsBackslash", "N = 2"})
            QVERIFY2(!text.contains(QLatin1String(programmers)), programmers);
        for (const char* board : {"4,", "6", "8"})
            QVERIFY2(text.contains(QLatin1String(board)), board);
        // Each phrase is compared with the language flag, not just looked for: it must be there in
        // its own language and missing in the other, so a booklet of mixed languages fails either
        // way.
        QCOMPARE(text.contains(QStringLiteral("Rules of play")), english);
        QCOMPARE(text.contains(QStringLiteral("Zasady gry")), !english);
        QCOMPARE(text.contains(QStringLiteral("at most one mirror per sector")), english);
        QCOMPARE(text.contains(QStringLiteral("ections: green 1")  /* pdftotext keeps the fl ligature */), english);
        QCOMPARE(text.contains(QStringLiteral("odbicia: zielony 1")), !english);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");  // IN: the map file of 7 levels, BAD: not a map file
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("written");     // files under the output folder afterwards
        QTest::addColumn<QString>("message");         // in the error output
        QTest::addColumn<int>("pdfPages");            // of out.pdf; 0: not looked at

        QTest::newRow("last level to PNG") << QStringList{"IN", "OUT/level.png"} << 0 << QStringList{"level.png"} << "" << 0;
        QTest::newRow("one level to SVG with beams and solution")
            << QStringList{"--level", "2", "--beams", "--solution", "IN", "OUT/level.svg"} << 0 << QStringList{"level.svg"} << "" << 0;
        QTest::newRow("every level to a folder")
            << QStringList{"--all", "--scale", "2", "IN", "OUT/pictures"} << 0
            << QStringList{"pictures/level-1.png", "pictures/level-2.png", "pictures/level-3.png", "pictures/level-4.png",
                           "pictures/level-5.png", "pictures/level-6.png", "pictures/level-7.png"}
            << "" << 0;
        QTest::newRow("booklet of 7, 4 a page, with solutions")
            << QStringList{"--all", "--per-page", "4", "--solution", "IN", "OUT/out.pdf"} << 0 << QStringList{"out.pdf"} << "" << 5;
        // Without --per-page and --solution the 7 levels take two pages, which makes 3 with the
        // title page.
        QTest::newRow("booklet in English") << QStringList{"--english", "IN", "OUT/out.pdf"} << 0 << QStringList{"out.pdf"} << "" << 3;
        QTest::newRow("missing map file") << QStringList{"OUT/none.RBM", "OUT/level.png"} << 2 << QStringList{}
                                          << "No such file or directory" << 0;
        QTest::newRow("not a map file") << QStringList{"BAD", "OUT/out.pdf"} << 2 << QStringList{} << "line 1" << 0;
        QTest::newRow("output into a missing folder") << QStringList{"IN", "OUT/no/such/level.png"} << 2 << QStringList{}
                                                      << "cannot write" << 0;
        // The test makes a folder named taken.png and a file named plain in the output folder
        // beforehand. This row and the one for several pictures aim at them, and both must still
        // be there after the refusal.
        QTest::newRow("output is a folder") << QStringList{"IN", "OUT/taken.png"} << 2 << QStringList{"taken.png"}
                                            << "cannot write" << 0;
        QTest::newRow("several pictures into a file") << QStringList{"--all", "IN", "OUT/plain"} << 2 << QStringList{"plain"}
                                                      << "not a folder" << 0;
        QTest::newRow("no such level") << QStringList{"--level", "8", "IN", "OUT/level.png"} << 2 << QStringList{}
                                       << "no level 8" << 0;
        QTest::newRow("unknown picture kind") << QStringList{"IN", "OUT/level.bmp"} << 2 << QStringList{} << ".png, .svg or .pdf" << 0;
        // The lower limit itself is accepted, while 0.2 and 16.5 further down lie just outside the
        // range. The value 1e-300 is a valid number above zero, so a check for positive scales
        // alone would let it through.
        QTest::newRow("smallest scale") << QStringList{"--scale", "0.25", "IN", "OUT/level.png"} << 0 << QStringList{"level.png"}
                                        << "" << 0;
        QTest::newRow("scale too small for a picture") << QStringList{"--scale", "1e-300", "IN", "OUT/level.png"} << 2
                                                       << QStringList{} << "0.25 to 16" << 0;
        QTest::newRow("scale below a quarter") << QStringList{"--scale", "0.2", "IN", "OUT/level.png"} << 2 << QStringList{}
                                               << "0.25 to 16" << 0;
        QTest::newRow("scale above 16") << QStringList{"--scale", "16.5", "IN", "OUT/level.png"} << 2 << QStringList{}
                                        << "0.25 to 16" << 0;
        QTest::newRow("unknown sector rule") << QStringList{"--sectors", "two", "IN", "OUT/out.pdf"} << 2 << QStringList{}
                                             << "none, at-most-one or exactly-one" << 0;
        QTest::newRow("booklet under a sector rule") << QStringList{"--sectors", "exactly-one", "--solution", "IN", "OUT/out.pdf"}
                                                     << 0 << QStringList{"out.pdf"} << "" << 5;
        // The system's reason in the language of the tool's own words, booklet in Polish or not.
        QTest::newRow("booklet into a missing folder")
            << QStringList{"IN", "OUT/no/such/out.pdf"} << 2 << QStringList{} << "cannot write: no such file or folder" << 0;
        QTest::newRow("picture into a missing folder")
            << QStringList{"IN", "OUT/no/such/level.svg"} << 2 << QStringList{} << "cannot write: no such file or folder" << 0;
        QTest::newRow("per page not offered") << QStringList{"--per-page", "3", "IN", "OUT/out.pdf"} << 2 << QStringList{}
                                              << "1, 2, 4 or 6" << 0;
    }

    // Each row runs the real program in a fresh folder and checks its exit status, its error
    // output and exactly which files it leaves behind.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, written);
        QFETCH(QString, message);
        QFETCH(int, pdfPages);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString in = folder.filePath(QStringLiteral("in.RBM"));
        std::vector<rb::TMapRecord> levels;
        for (int i = 0; i < 7; ++i)
            levels.push_back(i == 3 ? NoSolutionLevel() : OneSolutionLevel());
        WriteMapFile(in, levels);
        const QString bad = folder.filePath(QStringLiteral("bad.RBM"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly) && badFile.write("not a map\r\n") > 0);
        badFile.close();
        QDir out(folder.filePath(QStringLiteral("out")));
        // mkpath also creates the output folder itself, which the file made next needs.
        QVERIFY(out.mkpath(QStringLiteral("taken.png")));
        QFile plain(out.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        // The rows are written before the temporary folder exists, so their placeholders are
        // replaced here. IN and BAD must be the whole argument, while OUT/ is the start of a
        // longer path.
        for (QString& a : arguments) {
            if (a == QLatin1String("IN"))
                a = in;
            else if (a == QLatin1String("BAD"))
                a = bad;
            a.replace(QLatin1String("OUT/"), out.path() + u'/');
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // as in a shell without a login session
        process.setProcessEnvironment(environment);
        // The arguments are handed over as a list without a shell, so spaces in a path need no
        // quoting.
        process.start(QStringLiteral(RB_RENDER), arguments);
        QVERIFY(process.waitForFinished(60000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        // An exit code means something only after a normal end, so a crash is ruled out before the
        // status is compared.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == status, qPrintable(errors));
        QVERIFY2(errors.contains(message), qPrintable(errors));
        if (status == 0)
            QVERIFY2(errors.isEmpty(), qPrintable(errors));  // nothing stray on a good run
        else
            QVERIFY2(errors.startsWith(QLatin1String("raybench2-render: ")), qPrintable(errors));

        QStringList found;
        // Folders are listed along with files, at every depth. A run that fails must leave nothing
        // new, so half-written files and folders made too early are found as well.
        QDirIterator it(out.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << out.relativeFilePath(it.next());
        found.sort();
        // The two things made beforehand are there after every run, but some rows already name one
        // of them. The tests keep it from being listed twice, which would make the comparison
        // fail.
        QStringList expected = written;
        if (!expected.contains(QStringLiteral("taken.png")))
            expected << QStringLiteral("taken.png");
        if (!expected.contains(QStringLiteral("plain")))
            expected << QStringLiteral("plain");
        // The folder made for several pictures is found by the listing as well, though the row
        // names only the files in it.
        if (expected.contains(QStringLiteral("pictures/level-1.png")))
            expected << QStringLiteral("pictures");
        expected.sort();
        QCOMPARE(found, expected);
        // A file with the right name is not enough: each PNG must load as an image. taken.png is
        // left out because it is a folder.
        for (const QString& name : written) {
            const QString path = out.filePath(name);
            if (name.endsWith(QLatin1String(".png")) && !QFileInfo(path).isDir())
                QVERIFY2(!QImage(path).isNull(), qPrintable(name));
        }
        if (pdfPages)
            QCOMPARE(PdfPages(ReadAll(out.filePath(QStringLiteral("out.pdf")))), pdfPages);
    }

    // Solutions are searched for under the rule asked: a level whose one mirror is forced only by
    // "one mirror in the sector" prints as several solutions without the rule.
    void commandLineSectorRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("kept");  // the rule kept beside the map file, -1 for no settings file
        QTest::addColumn<bool>("several");
        QTest::newRow("no rule") << "" << -1 << true;
        QTest::newRow("none") << "none" << -1 << true;
        QTest::newRow("at most one") << "at-most-one" << -1 << false;
        QTest::newRow("exactly one") << "exactly-one" << -1 << false;
        // With no --sectors the rule kept beside the map file decides. The next row keeps the same
        // rule but asks for none, and the command line wins.
        QTest::newRow("exactly one kept beside") << "" << int(rb::SectorRule::ExactlyOne) << false;
        QTest::newRow("--sectors over the kept rule") << "none" << int(rb::SectorRule::ExactlyOne) << true;
    }

    void commandLineSectorRule()
    {
        QFETCH(QString, rule);
        QFETCH(int, kept);
        QFETCH(bool, several);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // Mode 1, no limits: '/' at (2, 1) sends the green beam out at (2, -1); any other mirror
        // off its path is a further solution unless the one sector allows only one mirror.
        rb::TMapRecord r;
        r.Size = 2;
        r.Mode = 1;
        r.Lasers[rb::Green] = {true, -1, 1, 2, -1, 1};
        // The whole board is one sector, so a rule of one mirror per sector means one mirror on
        // the entire board.
        for (auto& column : r.Sectors)
            for (auto& sector : column)
                sector = 1;
        QTemporaryDir folder;
        const QString in = folder.filePath(QStringLiteral("in.RBM"));
        const QString out = folder.filePath(QStringLiteral("out.pdf"));
        WriteMapFile(in, {r});
        if (kept >= 0) {
            LevelSettings settings;
            settings.sectors = rb::SectorRule(kept);
            QFile file(levelsettings::SettingsPath(in));
            // The settings are written together with the bytes of the level's record, the same
            // bytes WriteMapFile has put into the map file.
            const QByteArray bytes = levelsettings::Format({QByteArray::fromStdString(rb::FormatMapRecord(r))}, {settings});
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QStringList arguments{QStringLiteral("--solution"), in, out};
        // An empty rule leaves the option out altogether, which is not the same as asking for
        // "none": only then can the kept rule take effect.
        if (!rule.isEmpty())
            arguments = QStringList{QStringLiteral("--sectors"), rule} + arguments;
        // execute() returns a negative number when the program cannot be started or crashes, so
        // comparing with 0 covers those cases too.
        QCOMPARE(QProcess::execute(QStringLiteral(RB_RENDER), arguments), 0);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        // This makes sure that the booklet's text was really read. In the rows that expect a
        // single solution, empty text would otherwise pass the check below.
        QVERIFY2(words.contains(QStringLiteral("Poziom 1")), qPrintable(words));
        QCOMPARE(words.contains(QStringLiteral("Kilka rozwiązań")), several);
    }

    void textsFollowTheLanguage()
    {
        // The words come from the texts library's translation, which the window installs when it
        // switches to English.
        const QStringList polish = render::RulesOfPlay();
        QCOMPARE(polish.size(), 10);
        QVERIFY(polish.front().startsWith(QStringLiteral("Plansza ma")));
        auto english = std::make_unique<QObject>();  // the translation's owner: it goes with it
        QVERIFY(texts::InstallEnglish(english.get()));
        const QStringList rules = render::RulesOfPlay();
        // Ends the translation once the English rules are fetched. The list holds its own strings,
        // so it can still be compared afterwards.
        english.reset();
        QCOMPARE(rules.size(), 10);
        QVERIFY(rules.front().startsWith(QStringLiteral("The board has")));
        // Compares rule by rule, so a single one left untranslated is found, and the message shows
        // which by its Polish words.
        for (int i = 0; i < rules.size(); ++i)
            QVERIFY2(rules[i] != polish[i] && !rules[i].isEmpty(), qPrintable(polish[i]));
    }
};

// Makes the main function with the application object that fonts and images need. The class is
// declared in a .cpp file, so the code moc generates for it has to be included below, after the
// class.
QTEST_MAIN(RenderTest)
#include "render_test.moc"
