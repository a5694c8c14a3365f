// The radio buttons of one group box seen as one control with an item index.
#pragma once

#include <QButtonGroup>

class QGroupBox;

class RadioGroup : public QButtonGroup {
    Q_OBJECT
public:
    // Takes the group box's radio buttons in their order as items 0, 1, ...
    explicit RadioGroup(QGroupBox* box);

    int ItemIndex() const { return checkedId(); }  // -1 when none is selected
    void SetItemIndex(int index);                    // a change of item emits selectionChanged

signals:
    // The selected item changed, by the user or by the program; pressing the item
    // already selected changes nothing and emits nothing.
    void selectionChanged();
};
