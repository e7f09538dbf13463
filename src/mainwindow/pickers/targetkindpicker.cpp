/*
 * Fills a combo with three kinds (all, files and folders), each showing a count from
 * ItemListManager, and mirrors the manager's targetKind. A user's choice reaches setTargetKind
 * only when it changes the kind. The manager's targetKindChanged signal then reselects the entry
 * and calls applyFilters, so a change made elsewhere refilters too. All texts are rebuilt on each
 * itemsMasterChanged signal.
 */
#include "mainwindow/pickers/targetkindpicker.h"
#include "rules/enumtext.h"

#include "engine/itemlistmanager.h"
#include "kit/symbols.h"
#include "mainwindow/pickers/titlecombobox.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using TargetKind = ItemListManager::TargetKind;

TargetKindPicker::TargetKindPicker(ItemListManager *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("targetKindPickerView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(UiText::tr("処理の対象:"), this);
    m_combo = new TitleComboBox(this);
    m_combo->setObjectName(QStringLiteral("targetKindPicker"));
    m_combo->setAccessibleName(UiText::tr("処理の対象:"));
    // The whole chosen title shows, within the header's width for the picker.
    label->setBuddy(m_combo);
    row->addWidget(label);
    row->addWidget(m_combo, 1);

    // Texts start empty and are filled by refreshTexts. Each item's data is its kind as an int;
    // the separator at index 1 has none, so refreshTexts and chosen skip it.
    m_combo->addItem(QString(), int(TargetKind::all));
    m_combo->insertSeparator(1);
    m_combo->addItem(Symbols::icon(QStringLiteral("doc")), QString(), int(TargetKind::file));
    m_combo->addItem(Symbols::icon(QStringLiteral("folder")), QString(), int(TargetKind::folder));
    refreshTexts();
    showCurrentKind();

    connect(m_combo, &QComboBox::activated, this, &TargetKindPicker::chosen);
    // Counts depend on the list's contents, so every option's text is redone when the list
    // changes.
    connect(m_list, &ItemListManager::itemsMasterChanged, this, &TargetKindPicker::refreshTexts);
    connect(m_list, &ItemListManager::targetKindChanged, this, [this] {
        showCurrentKind();
        // The table shows the new kind at once, whoever changed it.
        m_list->applyFilters();
    });
}

QString TargetKindPicker::optionLabel(int kind) const
{
    const auto targetKind = static_cast<TargetKind>(kind);
    // The kind's name is a filled-in value, not a key of its own.
    const QString name = enumtext::rawValue(targetKind);
    // "All" counts every entry of itemsMaster; the other two kinds use the manager's own counters.
    // With the untranslated pattern, a kind named N with 5 items reads "N（5項目）".
    qint64 count = 0;
    switch (targetKind) {
    case TargetKind::all:
        count = m_list->itemsMaster().size();
        break;
    case TargetKind::file:
        count = m_list->fileItemCount();
        break;
    case TargetKind::folder:
        count = m_list->folderItemCount();
        break;
    }
    return UiText::format(UiText::tr("%@（%lld項目）", nullptr, UiText::count(count)), name, count);
}

void TargetKindPicker::refreshTexts()
{
    // Only items with valid data are relabelled, which leaves the separator untouched.
    for (int i = 0; i < m_combo->count(); ++i) {
        const QVariant kind = m_combo->itemData(i);
        if (kind.isValid())
            m_combo->setItemText(i, optionLabel(kind.toInt()));
    }
}

void TargetKindPicker::showCurrentKind()
{
    const QSignalBlocker blocker(m_combo);
    // Blocks the combo's signals while it follows the manager. A kind that is not in the combo
    // gives index -1 and no selection.
    m_combo->setCurrentIndex(m_combo->findData(int(m_list->targetKind())));
}

void TargetKindPicker::chosen(int comboIndex)
{
    // A separator index has invalid data and returns without effect.
    const QVariant kind = m_combo->itemData(comboIndex);
    if (!kind.isValid())
        return;
    const auto targetKind = static_cast<TargetKind>(kind.toInt());
    // Re-choosing the current kind neither stores nor refilters.
    if (targetKind == m_list->targetKind())
        return;
    // The manager's change signal then refreshes the combo and applies the filter.
    m_list->setTargetKind(targetKind);
}
