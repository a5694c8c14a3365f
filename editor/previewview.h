// The preview board: the level as the player sees it, with the ring of off-board fields
// around it, lasers, exits, start objects, trial mirrors and beams. A thin view over the level
// renderer: it paints what the renderer draws and asks the renderer's geometry which field a
// press is on.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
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

    // The renderer's colours, by the names the preview's tests know them by.
    static QColor LaserColour(int colour) { return render::LevelRenderer::LaserColour(colour); }
    static QColor SectorColour(int32_t sector) { return render::LevelRenderer::SectorColour(sector); }
    static QColor StartObjectColour() { return render::LevelRenderer::StartObjectColour(); }
    static QColor TrialMirrorColour() { return render::LevelRenderer::PlacedMirrorColour(); }

signals:
    // A press on a field of the board (not the ring), in board coordinates.
    void fieldPressed(int x, int y, Qt::MouseButton button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    render::LevelRenderer renderer_;
};
