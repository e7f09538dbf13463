#pragma once
// The header's "when a folder is added" picker: how many levels of a dropped
// folder are walked, and, while its contents are walked at all, a toggle to
// add the folder itself as well. Both are settings of the item list and take
// effect on the next add; the list already shown stays as it is.

#include <QWidget>

class ItemListManager;
class QCheckBox;
class QComboBox;

class AddedFolderBehaviorPicker : public QWidget {
    Q_OBJECT

public:
    explicit AddedFolderBehaviorPicker(ItemListManager *list, QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_combo; }
    QCheckBox *addingFolderToggle() const { return m_toggle; }

private:
    void showDepth(bool animated);

    ItemListManager *m_list;
    QComboBox *m_combo;
    QCheckBox *m_toggle;
};
