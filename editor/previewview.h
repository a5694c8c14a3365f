// The preview board: the level as the player sees it, with the ring of off-board fields
// around it, lasers, exits, start objects, trial mirrors and beams. A thin view over the level
// renderer: it paints what the renderer draws and asks the renderer's geometry which field a
// press is on. In edit mode it reports presses, drags and keys as fields of the board or its
// ring, and draws the field cursor and the field a drag would land on; what they do to the level
// is the preview panel's business.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "levelrenderer.h"
#include "rules.h"

class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // Shows the level in the state of play given (as rb::Play gives it, its start board included);
    // trial are the player's mirrors, marked the fields to highlight (where two solutions differ).
    void ShowPlay(const rb::Level& level, const rb::PlayState& play, const std::vector<rb::PlacedMirror>& trial,
                  const std::vector<rb::Field>& marked);

    // What is drawn and how: the pictures exported from the preview are drawn from the same.
    const render::LevelRenderer& Renderer() const { return renderer_; }
    // Where the board lies in the widget as it is now.
    render::BoardGeometry Geometry() const;

    // Edit mode: presses, drags, the wheel and keys go to the edit signals instead of play.
    void SetEditing(bool editing);
    bool Editing() const { return editing_; }
    // The field the keys act on, framed in edit mode; none hides it.
    void SetCursorField(std::optional<rb::Field> field);
    std::optional<rb::Field> CursorField() const { return cursor_; }
    // The field of the board or its ring under the pointer, in either mode.
    std::optional<rb::Field> PointerField() const { return pointer_; }
    // Where a dragged laser or exit would land, in its colour; none while nothing is dragged.
    void SetDropField(std::optional<rb::Field> field, QColor colour = {});
    // The keys of edit mode, shown on hovering over the board where no sector number needs it.
    void SetEditHint(const QString& hint) { editHint_ = hint; }

    // The renderer's colours, by the names the preview's tests know them by.
    static QColor LaserColour(int colour) { return render::LevelRenderer::LaserColour(colour); }
    static QColor SectorColour(int32_t sector) { return render::LevelRenderer::SectorColour(sector); }
    static QColor StartObjectColour() { return render::LevelRenderer::StartObjectColour(); }
    static QColor TrialMirrorColour() { return render::LevelRenderer::PlacedMirrorColour(); }

signals:
    // Play: a press on a field of the board (not the ring), in board coordinates.
    void fieldPressed(int x, int y, Qt::MouseButton button);
    // Edit: a press on a field of the board or its ring.
    void editPressed(int x, int y, Qt::MouseButton button);
    // Edit: the pointer reached another field (inside false: off the board and its ring); held
    // tells whether a button that was pressed on the board is down.
    void editMoved(int x, int y, bool inside, bool held);
    // Edit: the button pressed on the board was let go, on a field or (inside false) off them.
    void editReleased(int x, int y, bool inside, Qt::MouseButton button);
    // Edit: the wheel turned over a field, steps > 0 away from the user.
    void editWheel(int x, int y, int steps);
    // A key the view does not use itself, in either mode.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    render::LevelRenderer renderer_;
    bool editing_ = false;
    Qt::MouseButton held_ = Qt::NoButton;  // the button of a press on the board, until it is let go
    std::optional<rb::Field> pointer_;     // the field under the pointer as last reported
    std::optional<rb::Field> cursor_;
    std::optional<rb::Field> drop_;
    QColor dropColour_;
    QString editHint_;
    int wheelRest_ = 0;  // wheel angle not yet a whole step
};
