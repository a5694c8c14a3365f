/*
 * Paints the board through the level renderer and turns mouse, wheel and key events into signals,
 * the pointer's position given as a field. Painting and hit testing both take the geometry for the
 * widget's present size, so a press finds the field drawn under it. In edit mode a gesture runs
 * from press through moves to release: held_ keeps the button that began it, and pointer_ the last
 * field, so that moves within one field stay silent.
 */
#include "previewview.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

PreviewView::PreviewView(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before painting, so paintEvent must fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);  // the keys of edit mode act on the board
    setMouseTracking(true);           // the cursor follows the pointer in edit mode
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

void PreviewView::SetEditing(bool editing)
{
    editing_ = editing;
    // A change of mode ends the gesture under way: with held_ empty, letting go of a button still
    // down emits no editReleased.
    held_ = Qt::NoButton;
    drop_.reset();
    update();
}

void PreviewView::SetCursorField(std::optional<rb::Field> field)
{
    if (cursor_ == field)
        return;
    cursor_ = field;
    update();
}

void PreviewView::SetDropField(std::optional<rb::Field> field, QColor colour)
{
    drop_ = field;
    dropColour_ = colour;
    update();
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const render::BoardGeometry geometry = Geometry();
    renderer_.Draw(painter, geometry);
    if (!editing_ || !geometry.Drawable())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    if (drop_ && geometry.InDrawnArea(*drop_)) {
        QColor fill = dropColour_;
        fill.setAlpha(110);
        const QRectF field = geometry.FieldRect(*drop_);
        painter.setPen(QPen(dropColour_, 2));
        painter.setBrush(fill);
        // The inset is a fifth of the field on each side: a field 40 pixels wide gets an ellipse
        // 24 wide.
        painter.drawEllipse(field.adjusted(field.width() / 5, field.height() / 5, -field.width() / 5, -field.height() / 5));
    }
    if (cursor_ && geometry.InDrawnArea(*cursor_)) {
        const QRectF field = geometry.FieldRect(*cursor_).adjusted(2, 2, -2, -2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
        painter.drawRect(field);
    }
}

bool PreviewView::event(QEvent* event)
{
    // A sector number too long for its field is drawn cut; the whole number shows on hovering.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const render::BoardGeometry geometry = Geometry();
        const std::optional<rb::Field> field = geometry.BoardFieldAt(help->pos());
        const render::SectorLabel label = field ? renderer_.SectorNumber(*field, geometry, this) : render::SectorLabel{};
        // Without a field the default label must count as whole, because this branch dereferences
        // field.
        if (!label.whole) {
            const rb::Level& level = renderer_.Picture().level;
            QToolTip::showText(help->globalPos(), QString::number(level.record.Sectors[field->x][field->y]), this,
                               geometry.FieldRect(*field).toAlignedRect());
        } else if (editing_ && !editHint_.isEmpty()) {
            QToolTip::showText(help->globalPos(), editHint_, this);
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
    if (!editing_) {
        if (const std::optional<rb::Field> field = Geometry().BoardFieldAt(event->position()))
            emit fieldPressed(field->x, field->y, event->button());
        return;
    }
    // One gesture at a time: a second button waits for the first to be let go. A release that went
    // elsewhere (to the menu a right press opened) leaves no button down, and ends the old one.
    if (held_ != Qt::NoButton && event->buttons() != event->button())
        return;
    const std::optional<rb::Field> field = Geometry().DrawnFieldAt(event->position());
    if (!field)
        return;
    // Set only for a press that hit a drawn field, so a drag begun outside reports held as false.
    held_ = event->button();
    pointer_ = field;
    emit editPressed(field->x, field->y, event->button());
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<rb::Field> field = Geometry().DrawnFieldAt(event->position());
    if (field == pointer_)
        return;
    // Kept in play mode too. Off the board it is empty, so leaving emits one editMoved with inside
    // false and further moves out there emit nothing.
    pointer_ = field;
    if (editing_)
        emit editMoved(field ? field->x : 0, field ? field->y : 0, field.has_value(), held_ != Qt::NoButton);
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!editing_ || event->button() != held_)
        return;
    held_ = Qt::NoButton;
    const std::optional<rb::Field> field = Geometry().DrawnFieldAt(event->position());
    pointer_ = field;
    emit editReleased(field ? field->x : 0, field ? field->y : 0, field.has_value(), event->button());
}

void PreviewView::wheelEvent(QWheelEvent* event)
{
    const std::optional<rb::Field> field = Geometry().DrawnFieldAt(event->position());
    if (!editing_ || !field) {
        // Ignored, the event can go on to a parent that scrolls.
        event->ignore();
        return;
    }
    // A wheel of fine steps (a touchpad) turns once per notch's worth of angle.
    wheelRest_ += event->angleDelta().y();
    // Division truncates towards zero and the rest keeps its sign. With 120 to a step, three turns
    // of 50 add up to 150: one step is emitted and 30 stays.
    const int steps = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRest_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        emit editWheel(field->x, field->y, steps);
}

void PreviewView::keyPressEvent(QKeyEvent* event)
{
    // The base handler is not called, so the event stays accepted and does not go on to the
    // parent.
    emit keyPressed(event->key(), event->modifiers());
}

void PreviewView::leaveEvent(QEvent* event)
{
    // During a drag pointer_ must stay the last field reported. Otherwise it is emptied, so coming
    // back onto the same field counts as a move again.
    if (held_ == Qt::NoButton)
        pointer_.reset();
    QWidget::leaveEvent(event);
}
