/*
 * Builds the folder-depth combo and the "add the folder itself" checkbox, and keeps both in step
 * with ItemListManager in each direction. A user's choice is written to the manager only when it
 * differs from the stored value. The manager's change signals update the widgets under a
 * QSignalBlocker, so those updates do not write back. showDepth selects the combo entry for the
 * stored depth and shows the checkbox only while the depth is not -1; it fades the checkbox in
 * when the change comes from a signal.
 */
#include "mainwindow/pickers/addedfolderbehaviorpicker.h"

#include "engine/itemlistmanager.h"
#include "mainwindow/pickers/titlecombobox.h"
#include "rules/uitext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalBlocker>

AddedFolderBehaviorPicker::AddedFolderBehaviorPicker(ItemListManager *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("addedFolderBehaviorPickerView"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(UiText::tr("フォルダ追加時:"), this);
    m_combo = new TitleComboBox(this);
    m_combo->setObjectName(QStringLiteral("depthOfFolderPicker"));
    m_combo->setAccessibleName(UiText::tr("フォルダ追加時:"));
    // The whole chosen title shows, within the header's width for the picker.
    label->setBuddy(m_combo);

    // The item data is the depth itself: -1 means the folder's contents are not read, 1 to 9 mean
    // that many levels, and 0 means every level. Separators carry no data.
    m_combo->addItem(UiText::tr("そのフォルダ内のアイテムを取得しない"), -1);
    m_combo->insertSeparator(m_combo->count());
    // The depth is a qint64 because %lld expects one; the combo stores it as an int.
    for (qint64 depth = 1; depth <= 9; ++depth)
        m_combo->addItem(
            UiText::format(UiText::tr("第 %lld 階層までのアイテムを取得する"), depth), int(depth));
    m_combo->insertSeparator(m_combo->count());
    m_combo->addItem(UiText::tr("すべての階層のアイテムを取得する"), 0);

    m_toggle = new QCheckBox(UiText::tr("追加するフォルダ自身も取得"), this);
    m_toggle->setObjectName(QStringLiteral("addAddingFolderToggle"));
    // The effect only fades the toggle in; it starts at 0.7 unless told otherwise.
    auto *fade = new QGraphicsOpacityEffect(m_toggle);
    fade->setOpacity(1.0);
    m_toggle->setGraphicsEffect(fade);

    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(m_combo, 0, Qt::AlignVCenter);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // Picking a separator yields invalid data and is ignored; choosing the current depth again
    // writes nothing.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QVariant depth = m_combo->itemData(index);
        if (depth.isValid() && depth.toInt() != m_list->depthOfFolder())
            m_list->setDepthOfFolder(depth.toInt());
    });
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        if (on != m_list->isAddAddingFolder())
            m_list->setIsAddAddingFolder(on);
    });
    // Only depth changes that arrive as signals animate; construction shows the state at once.
    connect(m_list, &ItemListManager::depthOfFolderChanged, this, [this] { showDepth(true); });
    connect(m_list, &ItemListManager::isAddAddingFolderChanged, this, [this] {
        const QSignalBlocker blocker(m_toggle);
        m_toggle->setChecked(m_list->isAddAddingFolder());
    });
    // The toggled handler is already connected, but it writes nothing here because the value
    // equals the stored one.
    m_toggle->setChecked(m_list->isAddAddingFolder());
    showDepth(false);
}

void AddedFolderBehaviorPicker::showDepth(bool animated)
{
    {
        const QSignalBlocker blocker(m_combo);
        // A stored depth beyond the offered ones shows no option rather than a wrong one.
        m_combo->setCurrentIndex(m_combo->findData(m_list->depthOfFolder()));
    }
    // The toggle keeps its value while hidden; it only matters when contents are walked.
    const bool shows = m_list->depthOfFolder() != -1;
    // Returns when the visibility already matches, so an unchanged depth class does not replay the
    // fade.
    if (shows == !m_toggle->isHidden())
        return;
    m_toggle->setVisible(shows);
    if (shows && animated) {
        // The animation drives the opacity of the toggle's effect from 0 to 1 over 250 ms, and it
        // deletes itself when it stops.
        auto *fade = new QPropertyAnimation(m_toggle->graphicsEffect(), "opacity", m_toggle);
        fade->setDuration(250);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}
