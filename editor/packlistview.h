// The list of the pack's levels: several rows can be selected, dragged to a new place, and the
// keys of a list that holds documents act on them (Return loads, Delete deletes, Ctrl+Up and
// Ctrl+Down move, Ctrl+D duplicates). The view only asks; the window decides.
#pragma once

#include <QListView>

class PackListView : public QListView {
    Q_OBJECT
public:
    explicit PackListView(QWidget* parent = nullptr);

    // The selected rows, ascending.
    QList<int> SelectedRows() const;
    // Selects exactly these rows and makes the first current, scrolled into view.
    void SelectRows(const QList<int>& rows);
    // Selects count rows from first on, as levels just added or moved together stand.
    void SelectBlock(int first, qsizetype count);

signals:
    void loadRequested(int row);
    void deleteRequested();
    void duplicateRequested();
    void shiftRequested(int by);  // -1 up, +1 down

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
