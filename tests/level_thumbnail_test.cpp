// The Levels tab's thumbnails: at every board size a level is readable in them (its sectors,
// start objects, lasers and exits have their colours where they lie) and never blank.
#include <QTest>

#include "boardgeometry.h"
#include "levelrenderer.h"
#include "levelthumbnail.h"
#include "packlistmodel.h"

namespace {

// How many pixels of the field's rectangle in image are near colour.
int PixelsOf(const QImage& image, const QRectF& field, const QColor& colour, int tolerance = 40)
{
    int count = 0;
    const QRect pixels = field.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            count += std::abs(p.red() - colour.red()) <= tolerance && std::abs(p.green() - colour.green()) <= tolerance &&
                     std::abs(p.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

}  // namespace

class LevelThumbnailTest : public QObject {
    Q_OBJECT
private slots:
    void everyPartShows_data()
    {
        QTest::addColumn<int>("size");  // the record's Size: the board has 2 x Size fields a side
        QTest::newRow("4 x 4") << 2;
        QTest::newRow("6 x 6") << 3;
        QTest::newRow("8 x 8") << 4;
    }

    void everyPartShows()
    {
        QFETCH(int, size);
        const int side = 2 * size;
        rb::TMapRecord r;
        r.Size = size;
        r.Mode = 3;
        r.Lasers[rb::Green] = {true, -1, 1, side, side - 2, 1};  // left of row 1, exit right of row side-2
        r.Lasers[rb::Blue] = {true, 2, side, 2, -1, 4};          // below column 2, exit above it
        r.Objects[0] = {side - 1, 0, 3};                           // a block in the top-right corner
        r.ObjectCount = 1;
        for (int x = 0; x < side; ++x)
            for (int y = side / 2; y < side; ++y)
                r.Sectors[x][y] = 2;  // the lower half one sector

        const QImage image = LevelThumbnail(r, PackListModel::kThumbnailSize);
        QCOMPARE(image.size(), PackListModel::kThumbnailSize);
        const render::BoardGeometry g = render::BoardGeometry::Fit(QSizeF(image.size()), side, 1, true);
        QVERIFY2(g.Drawable(), qPrintable(QString::number(g.FieldPixels())));
        struct Part {
            const char* what;
            rb::Field field;
            QColor colour;
            bool shown;
        };
        const Part parts[] = {
            {"green laser", {-1, 1}, render::LevelRenderer::LaserColour(rb::Green), true},
            {"green exit", {side, side - 2}, render::LevelRenderer::LaserColour(rb::Green), true},
            {"blue laser", {2, side}, render::LevelRenderer::LaserColour(rb::Blue), true},
            {"blue exit", {2, -1}, render::LevelRenderer::LaserColour(rb::Blue), true},
            {"block", {side - 1, 0}, render::LevelRenderer::StartObjectColour(), true},
            {"sector 2", {0, side - 1}, render::LevelRenderer::SectorColour(2), true},
            {"sector 0", {0, 0}, render::LevelRenderer::SectorColour(2), false},
        };
        for (const Part& part : parts) {
            const int found = PixelsOf(image, g.FieldRect(part.field), part.colour);
            QVERIFY2((found >= 3) == part.shown, qPrintable(QStringLiteral("%1: %2 pixels").arg(QLatin1String(part.what)).arg(found)));
        }
    }
};

QTEST_MAIN(LevelThumbnailTest)
#include "level_thumbnail_test.moc"
