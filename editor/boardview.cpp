#include "boardview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

BoardView::BoardView(QWidget* parent)
    : QWidget(parent), canvas_(kCanvasPixels, kCanvasPixels, QImage::Format_RGB32)
{
    canvas_.fill(Qt::white);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardView::ShowBoard(int side, const int32_t (&sectors)[rb::kSectorsCapacity][rb::kSectorsCapacity])
{
    side = std::clamp(side, 0, kCanvasPixels / kFieldPixels);
    const bool redrawAll = side != side_;
    if (redrawAll) {
        side_ = side;
        resize(side * kFieldPixels, side * kFieldPixels);
    }
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r)
            if (redrawAll || shown_[c][r] != sectors[c][r])
                DrawField(c, r, sectors[c][r]);
}

void BoardView::DrawField(int column, int row, int32_t sector)
{
    shown_[column][row] = sector;
    const QPoint corner(column * kFieldPixels, row * kFieldPixels);
    QPainter painter(&canvas_);
    // At its own size: a larger picture spills over the neighbours, a smaller one leaves white.
    painter.drawImage(corner, tile_);
    if (sector != 0) {
        const QString text = QString::number(sector);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        const QRect box(corner, QSize(metrics.horizontalAdvance(text), metrics.height()));
        painter.fillRect(box, Qt::white);
        painter.setPen(QApplication::palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    }
    update(QRect(corner, tile_.size().expandedTo(QSize(kFieldPixels, kFieldPixels))));
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), canvas_, event->rect());
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    // While one button holds the mouse, a press of another may come from anywhere on screen.
    const QPoint position = event->position().toPoint();
    if (!rect().contains(position))
        return;
    emit fieldPressed(position.x() / kFieldPixels, position.y() / kFieldPixels);
}
