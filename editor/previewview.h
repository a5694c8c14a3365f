// The preview board: the level as the player sees it, with the ring of off-board fields
// around it, lasers, exits, start objects, trial mirrors and beams.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "rules.h"

class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // Shows the level in the state of play given (as rb::Play gives it, its start board included);
    // trial are the player's mirrors, marked the fields to highlight (where two solutions differ).
    void ShowPlay(const rb::Level& level, const rb::PlayState& play, const std::vector<rb::PlacedMirror>& trial,
                  const std::vector<rb::Field>& marked);

    // The colour a laser, its exit and its beam are drawn in (colour index as rb::LaserColour).
    static QColor LaserColour(int colour);
    // The fill of a board field of this sector: white for sector 0, otherwise a light tint that
    // repeats after the palette's last colour.
    static QColor SectorColour(int32_t sector);
    // The start objects' mirrors and blocks, and the player's trial mirrors (drawn dashed).
    static QColor StartObjectColour();
    static QColor TrialMirrorColour();

signals:
    // A press on a field of the board (not the ring), in board coordinates.
    void fieldPressed(int x, int y, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where the board sits in the widget: field pixels and the top-left corner of the ring.
    struct Layout {
        int side = 0;    // board fields per side
        int field = 0;   // pixels per field; 0 when the widget is too small to draw anything
        QPointF origin;  // top-left corner of the ring's top-left field
        QRectF drawn;    // the ring and the board
    };
    Layout CurrentLayout() const;

    void DrawFields(QPainter& painter, const Layout& layout) const;
    void DrawPieces(QPainter& painter, const Layout& layout) const;
    void DrawExits(QPainter& painter, const Layout& layout) const;
    void DrawBeams(QPainter& painter, const Layout& layout) const;
    void DrawLasers(QPainter& painter, const Layout& layout) const;
    void DrawMarks(QPainter& painter, const Layout& layout) const;

    rb::Level level_;
    rb::PlayState play_;
    std::vector<rb::PlacedMirror> trial_;
    std::vector<rb::Field> marked_;
    // The board side and the counting start objects (rule 6), once per ShowPlay rather than per paint.
    rb::StartBoard start_;
};
