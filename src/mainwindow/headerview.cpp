#include "mainwindow/headerview.h"

#include "engine/itemlistmanager.h"

#include <QBoxLayout>
#include <QFrame>

namespace {

QFrame *verticalDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

HeaderView::HeaderView(ItemListManager *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("headerView"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    const char *names[] = { "targetKindSlot", "addedFolderBehaviorSlot", "typeFilterSlot" };
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            row->addWidget(verticalDivider(this));
        m_slots[i] = new QWidget(this);
        m_slots[i]->setObjectName(QString::fromLatin1(names[i]));
        auto *inner = new QHBoxLayout(m_slots[i]);
        inner->setContentsMargins(8, 0, 8, 0);
        row->addWidget(m_slots[i]);
    }
    row->addStretch(1);
    connect(m_list, &ItemListManager::depthOfFolderChanged, this, &HeaderView::applyWidths);
    applyWidths();
}

int HeaderView::maximumWidth(Slot slot) const
{
    switch (slot) {
    case Slot::targetKind:
        return 300;
    case Slot::addedFolderBehavior:
        return m_list->depthOfFolder() == -1 ? 380 : 560;
    case Slot::typeFilter:
        return 400;
    }
    return QWIDGETSIZE_MAX;
}

void HeaderView::applyWidths()
{
    for (Slot slot : { Slot::targetKind, Slot::addedFolderBehavior, Slot::typeFilter })
        m_slots[int(slot)]->setMaximumWidth(maximumWidth(slot));
}

QWidget *HeaderView::slotWidget(Slot slot) const
{
    return m_slots[int(slot)];
}

void HeaderView::setPicker(Slot slot, QWidget *picker)
{
    QLayout *layout = m_slots[int(slot)]->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (picker)
        layout->addWidget(picker);
}
