// Long sector numbers on both boards that draw them, the preview and the map tab's tile board:
// nothing of a number reaches past its field, and the number can still be read (whole in smaller
// type, or cut with the whole number in the field's tooltip).
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "boardview.h"
#include "previewview.h"

namespace {

enum class Surface { Preview, Board };

struct Drawn {
    QImage image;
    QRect field;       // the numbered field's pixels in image
    QString tooltip;   // shown on hovering over the field
    int fontPixels;    // the preview's type for the number; 0 for the board
    bool whole;        // the preview draws the whole number
};

QString TooltipAt(QWidget& widget, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The surface drawn with the one sector number given at field (x, 0) of a board of side fields.
Drawn Draw(Surface surface, int side, int x, int32_t sector)
{
    rb::Level level;
    level.record.Size = side / 2;
    level.record.Sectors[x][0] = sector;
    if (surface == Surface::Preview) {
        PreviewView view;
        view.resize(400, 400);
        view.ShowPlay(level, {}, {}, {});
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("preview not shown");
        const render::BoardGeometry g = view.Geometry();
        const QRect field = g.FieldRect(x, 0).toRect();
        const render::SectorLabel label = view.Renderer().SectorNumber({x, 0}, g, &view);
        return {view.grab().toImage().convertToFormat(QImage::Format_RGB32), field, TooltipAt(view, field.center()),
                label.font.pixelSize(), label.whole};
    }
    BoardView board;
    QImage tile(BoardView::kFieldPixels, BoardView::kFieldPixels, QImage::Format_RGB32);
    tile.fill(QColor(0xC0, 0xE0, 0xC0));
    board.SetTile(tile);
    board.ShowBoard(side, level.record.Sectors);
    board.show();
    if (!QTest::qWaitForWindowExposed(&board))
        qFatal("board not shown");
    const QRect field = render::BoardGeometry::Tiles(side).FieldRect(x, 0).toRect();
    return {board.grab().toImage().convertToFormat(QImage::Format_RGB32), field, TooltipAt(board, field.center()), 0,
            false};
}

}  // namespace

Q_DECLARE_METATYPE(Surface)

class SectorNumberTest : public QObject {
    Q_OBJECT
private slots:
    void numberStaysInItsFieldAndCanBeRead_data()
    {
        QTest::addColumn<Surface>("surface");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("sector");
        QTest::addColumn<bool>("tooltip");  // the whole number is in the field's tooltip
        const int lowest = std::numeric_limits<int32_t>::min();
        QTest::newRow("preview 4x4 short number") << Surface::Preview << 4 << 0 << 7 << false;
        QTest::newRow("preview 4x4 lowest number, smaller type") << Surface::Preview << 4 << 0 << lowest << false;
        QTest::newRow("preview 4x4 lowest number by the ring") << Surface::Preview << 4 << 3 << lowest << false;
        QTest::newRow("preview 8x8 lowest number, cut") << Surface::Preview << 8 << 0 << lowest << true;
        QTest::newRow("preview 8x8 highest number by the ring") << Surface::Preview << 8 << 7 << 2147483647 << true;
        QTest::newRow("board short number") << Surface::Board << 4 << 0 << 23 << false;
        QTest::newRow("board lowest number") << Surface::Board << 4 << 0 << lowest << true;
        QTest::newRow("board lowest number at the edge") << Surface::Board << 8 << 7 << lowest << true;
        QTest::newRow("board six digits, smaller type") << Surface::Board << 6 << 2 << 999999 << false;
    }

    void numberStaysInItsFieldAndCanBeRead()
    {
        QFETCH(Surface, surface);
        QFETCH(int, side);
        QFETCH(int, x);
        QFETCH(int, sector);
        QFETCH(bool, tooltip);
        const Drawn numbered = Draw(surface, side, x, sector);
        const Drawn blank = Draw(surface, side, x, 0);
        QCOMPARE(numbered.image.size(), blank.image.size());
        // Only the field's own pixels may differ from the board without the number.
        int outside = 0;
        bool inside = false;
        for (int py = 0; py < numbered.image.height(); ++py)
            for (int px = 0; px < numbered.image.width(); ++px)
                if (numbered.image.pixel(px, py) != blank.image.pixel(px, py)) {
                    if (numbered.field.contains(px, py))
                        inside = true;
                    else
                        ++outside;
                }
        QCOMPARE(outside, 0);
        QVERIFY2(inside, "nothing drawn for the number");
        QCOMPARE(numbered.tooltip, tooltip ? QString::number(sector) : QString());
        if (surface == Surface::Preview) {
            QCOMPARE(numbered.whole, !tooltip);
            QVERIFY2(numbered.fontPixels >= 7, qPrintable(QString::number(numbered.fontPixels)));
        }
    }
};

QTEST_MAIN(SectorNumberTest)
#include "sectornumber_test.moc"
