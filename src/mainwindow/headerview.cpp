#include "mainwindow/headerview.h"

#include "engine/itemlistmanager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QList>

namespace {

QFrame *verticalDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

constexpr int kMargin = 8;
constexpr int kLineSpacing = 4;

} // namespace

// Lays the slots out left to right with a divider between neighbours, each
// at its wanted width (its size hint within its maximum); a slot that would
// pass the right edge starts a new line. A slot alone on a line narrower
// than it wants gets the line's width, and its combo box shortens the title.
class HeaderView::RowLayout : public QLayout {
public:
    explicit RowLayout(QWidget *parent)
        : QLayout(parent)
    {
        setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        setSpacing(6);
    }
    ~RowLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    // Slots and dividers alternate: slot, divider, slot, divider, slot.
    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }

    QSize sizeHint() const override
    {
        // Everything on one line.
        int width = 0;
        int height = 0;
        for (int i = 0; i < m_items.size(); ++i) {
            const QSize hint = wanted(i);
            width += hint.width() + (i > 0 ? spacing() : 0);
            height = std::max(height, hint.height());
        }
        const QMargins m = contentsMargins();
        return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
    }
    QSize minimumSize() const override
    {
        // One slot per line, each as narrow as it can be. The height is that
        // of the lines at the width the row has now: the window then never
        // lets itself be made lower than the wrapped row and what stands
        // below it (a window's least size knows nothing of wrapping).
        int width = 0;
        for (int i = 0; i < m_items.size(); i += 2)
            width = std::max(width, m_items.at(i)->minimumSize().width());
        const QMargins m = contentsMargins();
        const int height
            = geometry().isValid() ? heightForWidth(geometry().width()) : sizeHint().height();
        return QSize(width + m.left() + m.right(), height);
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const int lines = m_lines;
        arrange(rect, true);
        // Another number of lines changes the least height above.
        if (lines != m_lines && parentWidget())
            parentWidget()->updateGeometry();
    }

    int lines() const { return m_lines; }

private:
    QSize wanted(int index) const
    {
        const QLayoutItem *item = m_items.at(index);
        if (item->isEmpty())
            return QSize(0, 0);
        return item->sizeHint().boundedTo(item->maximumSize());
    }

    // Places the items in `rect` (when `apply`); gives the height needed.
    int arrange(const QRect &rect, bool apply) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        const int gap = spacing();
        QList<QList<int>> lines;
        int x = 0;
        for (int i = 0; i < m_items.size(); i += 2) {
            const int width = wanted(i).width();
            const int divider = i > 0 ? wanted(i - 1).width() + 2 * gap : 0;
            if (lines.isEmpty() || x + divider + width > area.width()) {
                lines.append(QList<int> { i });
                x = width;
            } else {
                lines.last().append(i);
                x += divider + width;
            }
        }
        int y = area.top();
        for (const QList<int> &line : std::as_const(lines)) {
            int height = 0;
            for (int i : line)
                height = std::max(height, wanted(i).height());
            if (apply) {
                int left = area.left();
                for (int k = 0; k < line.size(); ++k) {
                    const int i = line.at(k);
                    if (k > 0) {
                        QLayoutItem *divider = m_items.at(i - 1);
                        const int w = wanted(i - 1).width();
                        divider->setGeometry(QRect(left + gap, y, w, height));
                        left += w + 2 * gap;
                    }
                    const int width = std::min(wanted(i).width(), area.right() + 1 - left);
                    m_items.at(i)->setGeometry(QRect(left, y, std::max(0, width), height));
                    left += width;
                }
                // A divider between two lines stands for nothing.
                if (line.first() > 0)
                    m_items.at(line.first() - 1)->setGeometry(QRect());
            }
            y += height + kLineSpacing;
        }
        if (apply)
            m_lines = int(lines.size());
        const QMargins m = contentsMargins();
        return y - kLineSpacing - area.top() + m.top() + m.bottom();
    }

    QList<QLayoutItem *> m_items;
    mutable int m_lines = 1;
};

HeaderView::HeaderView(ItemListManager *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("headerView"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_row = new RowLayout(this);
    const char *names[] = { "targetKindSlot", "addedFolderBehaviorSlot", "typeFilterSlot" };
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            m_row->addWidget(verticalDivider(this));
        m_slots[i] = new QWidget(this);
        m_slots[i]->setObjectName(QString::fromLatin1(names[i]));
        auto *inner = new QHBoxLayout(m_slots[i]);
        inner->setContentsMargins(8, 0, 8, 0);
        m_row->addWidget(m_slots[i]);
    }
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

int HeaderView::lineCount() const
{
    return m_row->lines();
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
