// The preview board: the level as the player sees it, with the ring of off-board fields
// around it, lasers, exits, start objects, trial mirrors and beams.
#pragma once

#include <QWidget>
#include <vector>

#include "rules.h"

class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // Shows the level in the state of play given; trial are the player's mirrors, marked the
    // fields to highlight (where two solutions differ).
    void ShowPlay(const rb::Level& level, const rb::PlayState& play, const std::vector<rb::PlacedMirror>& trial,
                  const std::vector<rb::Field>& marked);

signals:
    // A press on a field of the board (not the ring), in board coordinates.
    void fieldPressed(int x, int y, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    rb::Level level_;
    rb::PlayState play_;
    std::vector<rb::PlacedMirror> trial_;
    std::vector<rb::Field> marked_;
};
