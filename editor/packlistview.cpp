#include "packlistview.h"

#include <QKeyEvent>
#include <algorithm>

PackListView::PackListView(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Every row is as high as the next: the view never asks ten thousand rows for their size.
    setUniformItemSizes(true);
    // F2 names the current level; a double click loads it instead (see below).
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit loadRequested(index.row());
    });
}

QList<int> PackListView::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PackListView::SelectRows(const QList<int>& rows)
{
    if (!selectionModel() || !model())
        return;
    // Rows that follow one another are one range: a restore selects hundreds of thousands, and a
    // range each kept the window busy for seconds.
    QItemSelection selection;
    const int count = model()->rowCount();
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        const int first = std::max(rows[i], 0);
        const int last = std::min(rows[end - 1], count - 1);
        if (first <= last)
            selection.select(model()->index(first, 0), model()->index(last, 0));
        i = end;
    }
    if (selection.isEmpty()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex first = model()->index(rows.front(), 0);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

void PackListView::SelectBlock(int first, qsizetype count)
{
    QList<int> rows;
    for (qsizetype i = 0; i < count; ++i)
        rows.push_back(first + static_cast<int>(i));
    SelectRows(rows);
}

void PackListView::keyPressEvent(QKeyEvent* event)
{
    // The Return that ends typing a name comes on from the name's editor: it loads no level.
    if (state() == QAbstractItemView::EditingState) {
        QListView::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (currentIndex().isValid())
            emit loadRequested(currentIndex().row());
    } else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        emit deleteRequested();
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::ControlModifier) {
        emit shiftRequested(key == Qt::Key_Up ? -1 : 1);
    } else if (key == Qt::Key_D && modifiers == Qt::ControlModifier) {
        emit duplicateRequested();
    } else {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
}
