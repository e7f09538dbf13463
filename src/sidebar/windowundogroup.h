#pragma once
// One undo group per window. Every flow builder puts its own undo stack into
// the group of the window it is shown in and makes it the active one, so the
// window's Edit menu follows the builder on screen:
//
//     QUndoGroup *group = windowUndoGroup(mainWindow);
//     editMenu->addAction(group->createUndoAction(editMenu, UiText::tr("取り消す")));
//
// A stack leaves the group when it is destroyed, with its builder.

class QUndoGroup;
class QWidget;

// The group of `widget`'s window, made on first request as a child of that
// window (so it lives as long as the window); nullptr for no widget.
QUndoGroup *windowUndoGroup(QWidget *widget);
