/*
 * Gives every ItemTableView an accessibility interface that wraps the one Qt builds for tables and
 * adds a quick-look action. install() registers factory() once. Qt then asks it about each class
 * name of an object it needs an interface for, and factory() answers only for ItemTableView: it
 * fetches Qt's own interface with itself switched off and hands it to TableWithQuickLook. The
 * wrapper forwards every query to that inner interface except the action ones. There it adds its
 * own action and passes it on to the view as quickLookSelectionRequested().
 */
#include "mainwindow/itemtable/itemtableaccessible.h"

#include "mainwindow/itemtable/itemtableview.h"
#include "rules/uitext.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

namespace {

// Qt's own table interface stands inside: everything is asked of it, and
// only the action is ours. The inner interface is made by Qt's factory (the
// one for QTableView) while ours is being made; it lives as long as ours.
class TableWithQuickLook : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TableWithQuickLook(ItemTableView *view, QAccessibleInterface *inner)
        : m_view(view)
        , m_inner(inner)
        , m_innerId(QAccessible::uniqueId(inner))
    {
    }
    // The inner interface was registered with Qt when it was queried, so it is released through
    // its id when the wrapper goes.
    ~TableWithQuickLook() override { QAccessible::deleteAccessibleInterface(m_innerId); }

    // m_view is a QPointer: once the view is destroyed, the wrapper reports itself invalid and
    // doAction() no longer emits.
    bool isValid() const override { return m_view && m_inner->isValid(); }
    QObject *object() const override { return m_view; }
    QWindow *window() const override { return m_inner->window(); }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_inner->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QAccessible::State state() const override { return m_inner->state(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void virtual_hook(int id, void *data) override { m_inner->virtual_hook(id, data); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Answered with this object so that clients see the combined action list below; every
        // other interface type is the inner one's.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return m_inner->interface_cast(type);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (QAccessibleActionInterface *own = m_inner->actionInterface())
            names = own->actionNames();
        // The inner actions come first, and quick look is appended last.
        names.append(ItemTableAccessible::quickLookActionName());
        return names;
    }
    QString localizedActionName(const QString &name) const override
    {
        // quickLookActionName() is already translated through UiText, so it serves as its own
        // localized name and description.
        if (name == ItemTableAccessible::quickLookActionName())
            return name;
        QAccessibleActionInterface *own = m_inner->actionInterface();
        return own ? own->localizedActionName(name) : name;
    }
    QString localizedActionDescription(const QString &name) const override
    {
        if (name == ItemTableAccessible::quickLookActionName())
            return name;
        QAccessibleActionInterface *own = m_inner->actionInterface();
        return own ? own->localizedActionDescription(name) : QString();
    }
    void doAction(const QString &name) override
    {
        // The quick-look action is handled here alone; any other name goes to the inner interface,
        // if it has actions.
        if (name == ItemTableAccessible::quickLookActionName()) {
            if (m_view)
                emit m_view->quickLookSelectionRequested();
            return;
        }
        if (QAccessibleActionInterface *own = m_inner->actionInterface())
            own->doAction(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == ItemTableAccessible::quickLookActionName())
            return { QStringLiteral("Space") };
        QAccessibleActionInterface *own = m_inner->actionInterface();
        return own ? own->keyBindingsForAction(name) : QStringList();
    }

private:
    QPointer<ItemTableView> m_view;
    QAccessibleInterface *m_inner;
    QAccessible::Id m_innerId;
};

// Set while the inner interface is fetched, so the nested call of factory() for the same object
// returns nullptr and Qt moves on to the factories of the ancestor classes.
bool makingInner = false;

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Any other class name, and any call made while the inner interface is being fetched, gets
    // nullptr so that Qt keeps looking.
    if (makingInner || className != QLatin1String("ItemTableView"))
        return nullptr;
    auto *view = qobject_cast<ItemTableView *>(object);
    if (!view)
        return nullptr;
    // Qt's interface for the table, found through its class ancestors.
    makingInner = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    makingInner = false;
    // If Qt has no interface for the table either, no wrapper is made.
    if (!inner)
        return nullptr;
    return new TableWithQuickLook(view, inner);
}

} // namespace

void ItemTableAccessible::install()
{
    // The static initialiser runs the installation once, however often install() is called.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString ItemTableAccessible::quickLookActionName()
{
    return UiText::tr("選択項目をクイックルック");
}
