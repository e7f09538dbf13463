#pragma once
// How the lists of the main window (the item table, the sidebar's presets)
// show a selected row, decided here once so that they agree.
//
// A selection is emphasised while its view has the keyboard focus in the
// active window: the palette's active highlight with its highlighted text
// (white on blue). Otherwise (the focus in a field or an editor, another
// window in front) it is the inactive highlight with that group's
// highlighted text (dark on mid grey, white on grey), fainter than the
// emphasised one but standing 3:1 out from the rows. Every cell of a
// row, and whatever a view paints beside its cells, takes the same one of the
// two, and every text, mark and symbol on it takes the same group's
// highlighted-text colour. A disabled list (a run under way, its sheet in
// front) shows its selection in the disabled group: grey as well, and still
// standing out from the rows.
//
//     // in a delegate's paint():
//     QStyleOptionViewItem background = option;
//     SelectionColors::prepareBackground(background);
//     style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
//     painter->setPen(SelectionColors::palette(option).color(QPalette::HighlightedText));
//     // in a view's constructor (it follows palette changes by itself):
//     SelectionColors::keepReadable(view);

#include <QPalette>
#include <QStyleOptionViewItem>

class QAbstractItemView;

namespace SelectionColors {

// The colour group an item is painted in, from its view option: the one the
// style fills the item's background with. Item views take the active state
// away from an option while they lack the focus, so this also tells whether
// the selection is emphasised.
QPalette::ColorGroup group(const QStyleOptionViewItem &option);

// `option`'s palette with its current group set to `group(option)`: the
// highlight and highlighted text read from it are the item's selection
// colours.
QPalette palette(const QStyleOptionViewItem &option);

// Readies `option` for the style to paint an item's background alone: no
// text or icon, and on a selected item no focus frame for the current cell
// (the style fills it with a lighter tint of the highlight, which leaves the
// highlighted text too faint on that one cell and breaks the row's single
// selection colour).
void prepareBackground(QStyleOptionViewItem &option);

// `palette`, with the highlight of each group whose highlighted text stands
// less than the least text contrast from it replaced by one that keeps it
// readable, and an unemphasised highlight (inactive, disabled) that stands
// out less than the least selection contrast from the rows (base and
// alternate base) moved away from them until it does, with black or white
// text. The palettes of our appearances need nothing; a foreign one may.
QPalette readablePalette(const QPalette &palette);

// Gives `view` the readable selection of the application's palette, now and
// after every change of that palette (including a switch of appearance). The
// view's other colours keep following the application.
void keepReadable(QAbstractItemView *view);

} // namespace SelectionColors
