#pragma once
// Named actions for assistive technologies. A widget marked here offers its
// visible, enabled QActions (widget->actions()) as accessible actions under
// their texts; performing one triggers the QAction. The same QActions can
// serve a context menu (Qt::ActionsContextMenu), so a mouse user reaches
// them too.
//
// Only a widget of a class of our own can be marked: Qt's own interfaces
// for its stock classes take precedence over ours. Mark the widget before
// anything can ask for its interface (setAccessibleName() does), as Qt
// keeps the first one made.

#include <QAccessible>

class QWidget;

void enableAccessibleActions(QWidget *widget, QAccessible::Role role);
