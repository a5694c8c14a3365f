#include "boardview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "levelrenderer.h"

namespace {

// The smallest type a sector number is shrunk to before it is cut.
constexpr int kMinNumberPixels = 8;

}  // namespace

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
        const QSizeF drawn = Geometry().DrawnRect().size();
        resize(drawn.toSize());
    }
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r)
            if (redrawAll || shown_[c][r] != sectors[c][r])
                DrawField(c, r, sectors[c][r]);
}

void BoardView::DrawField(int column, int row, int32_t sector)
{
    shown_[column][row] = sector;
    cut_[column][row] = false;
    const QRect field = Geometry().FieldRect(column, row).toRect();
    QPainter painter(&canvas_);
    // At its own size: a larger picture spills over the neighbours, a smaller one leaves white.
    painter.drawImage(field.topLeft(), tile_);
    if (sector != 0) {
        QFont font = this->font();
        font.setPixelSize(QFontInfo(font).pixelSize());
        // The widget's own type while the number fits, so short numbers look as they always have.
        const render::SectorLabel label =
            render::FitText(QString::number(sector), font, field.width(), kMinNumberPixels, &canvas_);
        cut_[column][row] = !label.whole;
        const QFontMetrics metrics(label.font, &canvas_);
        const QRect box(field.topLeft(), QSize(std::min(metrics.horizontalAdvance(label.text), field.width()),
                                               std::min(metrics.height(), field.height())));
        painter.setClipRect(field);
        painter.fillRect(box, Qt::white);
        painter.setFont(label.font);
        painter.setPen(QApplication::palette().color(QPalette::WindowText));
        painter.drawText(QRect(field.topLeft(), QSize(field.width(), metrics.height())), Qt::AlignLeft | Qt::AlignTop,
                         label.text);
    }
    update(QRect(field.topLeft(), tile_.size().expandedTo(field.size())));
}

bool BoardView::event(QEvent* event)
{
    // A cut number shows whole on hovering over its field.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<rb::Field> field = Geometry().BoardFieldAt(help->pos());
        if (field && cut_[field->x][field->y]) {
            QToolTip::showText(help->globalPos(), QString::number(shown_[field->x][field->y]), this,
                               Geometry().FieldRect(*field).toRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), canvas_, event->rect());
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    // While one button holds the mouse, a press of another may come from anywhere on screen.
    const std::optional<rb::Field> field = Geometry().BoardFieldAt(event->position());
    if (field)
        emit fieldPressed(field->x, field->y);
    if (event->buttons() == event->button())
        dragged_ = field;  // the first button down: a drag of it paints on
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragged_ || event->buttons() == Qt::NoButton)
        return;
    // Off the board the stroke pauses and goes on when the pointer comes back.
    const std::optional<rb::Field> field = Geometry().BoardFieldAt(event->position());
    if (!field || field == dragged_)
        return;
    dragged_ = field;
    emit fieldDragged(field->x, field->y);
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        dragged_.reset();
}
