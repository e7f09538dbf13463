#pragma once
// The strip above the detail split: the three list pickers, each as wide as
// its chosen texts need up to its width limit (the middle one is allowed
// more while folders are walked, because it shows an extra toggle then).
// They share one row while it has room; a picker that does not fit goes to
// the next line, so no chosen text is cut while the window is wide enough
// for one picker. The pickers are put into their slots by setPicker(); until
// then a slot is empty.

#include <QWidget>

class ItemListManager;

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
    // How many lines the pickers take at the current width.
    int lineCount() const;

private:
    void applyWidths();

    ItemListManager *m_list;
    QWidget *m_slots[3];
    class RowLayout;
    RowLayout *m_row;
};
