// The board image: a fixed 320 x 320 drawing surface of which the widget shows the top-left
// corner, as large as the current board. Its fields lie where render::BoardGeometry::Tiles puts
// them, which is also how presses are turned into fields.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "boardgeometry.h"
#include "maprecord.h"
#include "rules.h"

class BoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldPixels = render::kTileFieldPixels;
    static constexpr int kCanvasPixels = rb::kMaxBoardSide * kFieldPixels;  // room for the largest board, 8 x 8

    explicit BoardView(QWidget* parent = nullptr);

    // The picture of one blank field, drawn opaque at its own size.
    void SetTile(const QImage& tile) { tile_ = tile; }

    // Shows a board of side x side fields with their sectors. A change of side sizes the widget
    // and redraws every field; otherwise only the fields whose sector changed are drawn again.
    void ShowBoard(int side, const int32_t (&sectors)[rb::kSectorsCapacity][rb::kSectorsCapacity]);

signals:
    // Any mouse button pressed on a field of the board; presses elsewhere are ignored.
    void fieldPressed(int column, int row);
    // With the button of such a press held, the pointer has reached another field of the board.
    void fieldDragged(int column, int row);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Draws a blank tile on the field and, unless sector is 0, its number at the field's
    // top-left corner on a white background, in smaller type or cut when it is wider than the field.
    void DrawField(int column, int row, int32_t sector);

    render::BoardGeometry Geometry() const { return render::BoardGeometry::Tiles(side_); }

    QImage canvas_;
    QImage tile_;
    int side_ = 0;  // nothing drawn yet
    std::optional<rb::Field> dragged_;  // the field last painted by the press held now
    int32_t shown_[rb::kSectorsCapacity][rb::kSectorsCapacity] = {};
    bool cut_[rb::kSectorsCapacity][rb::kSectorsCapacity] = {};  // the number is drawn cut
};
