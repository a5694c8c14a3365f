// Draws one row of the pack's list: the level's number (marked when it is the level being edited),
// its thumbnail, its name above the columns, board size, mode, lasers, the solver's verdict (or its
// errors) and the difficulty grade, in columns at fixed places so the rows line up.
#pragma once

#include <QStyledItemDelegate>

class PackItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The level's name is edited in place (F2), over the line where it is drawn.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The texts of a row, column by column, as drawn after the thumbnail (tests read them).
    QStringList ColumnTexts(const QModelIndex& index) const;
    // The verdict in words: none yet, no solution, one, several, or not found within the limit.
    QString VerdictText(int verdict) const;
    // The difficulty grade in words (easy, medium, hard, expert).
    QString GradeText(int grade) const;
};
