#pragma once
// The strip above the detail split: the three list pickers in a row, each
// limited to its width (the middle one is wider while folders are walked,
// because it shows an extra toggle then). The pickers are put into their
// slots by setPicker(); until then a slot is empty.

#include <QWidget>

class ItemListManager;
class QHBoxLayout;

class HeaderView : public QWidget {
    Q_OBJECT

public:
    enum class Slot { targetKind, addedFolderBehavior, typeFilter };

    explicit HeaderView(ItemListManager *list, QWidget *parent = nullptr);

    // Puts a picker into its slot (taking ownership; a previous one is deleted).
    void setPicker(Slot slot, QWidget *picker);
    QWidget *slotWidget(Slot slot) const;

    // The width limit of a slot.
    int maximumWidth(Slot slot) const;

private:
    void applyWidths();

    ItemListManager *m_list;
    QWidget *m_slots[3];
};
