#include "previewview.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

PreviewView::PreviewView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewView::ShowPlay(const rb::Level& level, const rb::PlayState& play,
                           const std::vector<rb::PlacedMirror>& trial, const std::vector<rb::Field>& marked)
{
    renderer_.SetPicture({level, play, trial, marked});
    update();
}

render::BoardGeometry PreviewView::Geometry() const
{
    return renderer_.Geometry(size());
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    renderer_.Draw(painter, Geometry());
}

bool PreviewView::event(QEvent* event)
{
    // A sector number too long for its field is drawn cut; the whole number shows on hovering.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const render::BoardGeometry geometry = Geometry();
        const std::optional<rb::Field> field = geometry.BoardFieldAt(help->pos());
        const render::SectorLabel label = field ? renderer_.SectorNumber(*field, geometry, this) : render::SectorLabel{};
        if (!label.whole) {
            const rb::Level& level = renderer_.Picture().level;
            QToolTip::showText(help->globalPos(), QString::number(level.record.Sectors[field->x][field->y]), this,
                               geometry.FieldRect(*field).toAlignedRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    if (const std::optional<rb::Field> field = Geometry().BoardFieldAt(event->position()))
        emit fieldPressed(field->x, field->y, event->button());
}
