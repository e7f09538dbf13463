#pragma once
// The header's "which items" picker: every item, files only or folders only,
// each option with how many items of its kind the whole list holds. It keeps
// no state: the choice is the item list's targetKind, the counts are the
// list's own (kept per list change), and a new kind refilters at once.

#include <QWidget>

class ItemListManager;
class QComboBox;

class TargetKindPicker : public QWidget {
    Q_OBJECT

public:
    explicit TargetKindPicker(ItemListManager *list, QWidget *parent = nullptr);

    QComboBox *comboBox() const { return m_combo; }
    // The option text of a kind (its index in the list's TargetKind cases).
    QString optionLabel(int kind) const;

private:
    void refreshTexts();
    void showCurrentKind();
    void chosen(int comboIndex);

    ItemListManager *m_list;
    QComboBox *m_combo;
};
