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

void BoardView::DrawField(int column, int row, const QImage& tile, int sector)
{
    const QPoint corner(column * kFieldPixels, row * kFieldPixels);
    QPainter painter(&canvas_);
    // At its own size: a larger picture spills over the neighbours, a smaller one leaves white.
    painter.drawImage(corner, tile);
    if (sector != 0) {
        const QString text = QString::number(sector);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        const QRect box(corner, QSize(metrics.horizontalAdvance(text), metrics.height()));
        painter.fillRect(box, Qt::white);
        painter.setPen(QApplication::palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    }
    update(QRect(corner, tile.size().expandedTo(QSize(kFieldPixels, kFieldPixels))));
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), canvas_, event->rect());
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->position().toPoint());
}
