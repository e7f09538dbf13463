#pragma once
// A mouse cursor of its own for an area. CursorModifier gives a whole widget
// its cursor (Qt shows it while the pointer is over the widget and restores
// the previous one when it leaves); setting another cursor shows it at once,
// also while the pointer stays inside (open hand to closed hand on a press);
// setting an equal cursor changes nothing. CursorArea is a child widget that
// covers part of its parent with a cursor (the column divider's grip).
//
//     CursorModifier::apply(row, Qt::OpenHandCursor);
//     auto *grip = new CursorArea(Qt::SplitHCursor, header);
//     grip->setGeometry(dividerRect);

#include <QCursor>
#include <QWidget>

namespace CursorModifier {

// True when the widget's cursor changed.
bool apply(QWidget *widget, const QCursor &cursor);
bool sameCursor(const QCursor &a, const QCursor &b);

} // namespace CursorModifier

class CursorArea : public QWidget {
    Q_OBJECT

public:
    explicit CursorArea(const QCursor &cursor, QWidget *parent = nullptr);

    QCursor areaCursor() const { return cursor(); }
    // True when the cursor changed.
    bool setAreaCursor(const QCursor &cursor);
};
