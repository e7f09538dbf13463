/*
 * Sets a widget's cursor only when it differs from the one already set, and gives CursorArea the
 * same check through setAreaCursor.
 */
#include "kit/cursorarea.h"

namespace CursorModifier {

bool sameCursor(const QCursor &a, const QCursor &b)
{
    if (a.shape() != b.shape())
        return false;
    // Shaped cursors are equal by shape alone; bitmap cursors must also match in pixmap cache key
    // and hot spot.
    if (a.shape() != Qt::BitmapCursor)
        return true;
    return a.pixmap().cacheKey() == b.pixmap().cacheKey() && a.hotSpot() == b.hotSpot();
}

bool apply(QWidget *widget, const QCursor &cursor)
{
    if (!widget)
        return false;
    // Without WA_SetCursor the widget only inherits its cursor, so the cursor is set even when it
    // looks equal.
    if (widget->testAttribute(Qt::WA_SetCursor) && sameCursor(widget->cursor(), cursor))
        return false;
    widget->setCursor(cursor);
    return true;
}

} // namespace CursorModifier

CursorArea::CursorArea(const QCursor &cursor, QWidget *parent)
    : QWidget(parent)
{
    setCursor(cursor);
}

bool CursorArea::setAreaCursor(const QCursor &cursor)
{
    return CursorModifier::apply(this, cursor);
}
