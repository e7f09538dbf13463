/*
 * Finds or creates the single QUndoGroup kept as a named direct child of a widget's top-level
 * window, so every widget in that window gets the same group.
 */
#include "sidebar/windowundogroup.h"

#include <QUndoGroup>
#include <QWidget>

QUndoGroup *windowUndoGroup(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    static const QString name = QStringLiteral("windowUndoGroup");
    if (auto *group = window->findChild<QUndoGroup *>(name, Qt::FindDirectChildrenOnly))
        return group;
    auto *group = new QUndoGroup(window);
    group->setObjectName(name);
    return group;
}
