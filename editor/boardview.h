// The board image: a fixed 320 x 320 drawing surface of which the widget shows the
// top-left corner, as large as the current board.
#pragma once

#include <QImage>
#include <QWidget>

class BoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldPixels = 40;
    static constexpr int kCanvasPixels = 320;  // room for the largest board, 8 x 8

    explicit BoardView(QWidget* parent = nullptr);

    // Draws a blank tile on field (column, row) and, unless sector is 0, its number at the
    // field's top-left corner on a white background.
    void DrawField(int column, int row, const QImage& tile, int sector);

    const QImage& Canvas() const { return canvas_; }

signals:
    // Any mouse button pressed; the position may lie outside the widget while it holds the mouse.
    void MouseDown(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage canvas_;
};
