#include "radiogroup.h"

#include <QGroupBox>
#include <QRadioButton>

RadioGroup::RadioGroup(QGroupBox* box) : QButtonGroup(box)
{
    int id = 0;
    for (QRadioButton* button : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        addButton(button, id++);
    connect(this, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)  // the button switched off in the same change emits too; count the change once
            emit selectionChanged();
    });
}

void RadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* item = button(index); item && !item->isChecked())
        item->setChecked(true);
}
