/*
 * Gives a marked widget an accessible interface whose actions also include the widget's visible,
 * enabled QActions, named by their texts. enableAccessibleActions installs the factory on its
 * first call and stores the role in a dynamic property on the widget. When Qt later asks for that
 * widget's interface, actionsFactory finds the property and builds an ActionsAccessible with the
 * stored role. The interface reads the widget's action list on every query, so hiding or disabling
 * a QAction withdraws it at once.
 */
#include "sidebar/accessibleactions.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QWidget>

namespace {

// The property's presence marks the widget, and its int value is the QAccessible::Role to report.
constexpr const char *roleProperty = "brisaloAccessibleActionsRole";

class ActionsAccessible : public QAccessibleWidget {
public:
    ActionsAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QStringList actionNames() const override
    {
        // The base actions come first, then the offered texts. When two actions share a text,
        // doAction reaches only the first offered one.
        QStringList names = QAccessibleWidget::actionNames();
        for (const QAction *action : offered())
            names << action->text();
        return names;
    }

    QString localizedActionName(const QString &name) const override
    {
        for (const QAction *action : offered()) {
            if (action->text() == name)
                return name;
        }
        return QAccessibleWidget::localizedActionName(name);
    }

    void doAction(const QString &name) override
    {
        for (QAction *action : offered()) {
            if (action->text() == name) {
                action->trigger();
                return;
            }
        }
        QAccessibleWidget::doAction(name);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    QList<QAction *> offered() const
    {
        QList<QAction *> actions;
        for (QAction *action : widget()->actions()) {
            if (action->isVisible() && action->isEnabled())
                actions << action;
        }
        return actions;
    }
};

QAccessibleInterface *actionsFactory(const QString &, QObject *object)
{
    // A factory is asked about objects of every kind. Returning null for unmarked ones lets Qt's
    // other factories and its defaults answer.
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new ActionsAccessible(
        static_cast<QWidget *>(object), static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void enableAccessibleActions(QWidget *widget, QAccessible::Role role)
{
    // The static's initializer runs once, so the factory is installed on the first call only,
    // however many widgets are marked.
    static const bool installed = [] {
        QAccessible::installFactory(actionsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(roleProperty, int(role));
}
