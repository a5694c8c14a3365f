// Draws one row of the pack's list: the level's number (marked when it is the level being edited),
// its thumbnail whole, and beside it the level's name, a line of board size, mode and lasers, and a
// line of the solver's verdict (or its errors), the difficulty grade and its score, in columns at
// fixed places so the rows line up.
#pragma once

#include <QRect>
#include <QStyledItemDelegate>
#include <array>

class PackItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The level's name is edited in place (F2), over the line where it is drawn.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the parts of a row are drawn; a row without a name leaves its first line empty.
    struct RowLayout {
        QRect number;
        QRect thumbnail;
        QRect name;
        std::array<QRect, 6> columns;  // in the order of ColumnTexts
    };
    static RowLayout Layout(const QRect& row);

    // The texts of a row, column by column, as drawn after the thumbnail (tests read them).
    QStringList ColumnTexts(const QModelIndex& index) const;
    // The verdict in words: none yet, no solution, one, several, or not found within the limit.
    QString VerdictText(int verdict) const;
    // The difficulty grade in words (easy, medium, hard, expert).
    QString GradeText(int grade) const;
};
