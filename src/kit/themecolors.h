#pragma once
// The named colours of the interface that the platform does not provide: the
// two theme colours of the gradient, the accent, secondary text, and the row
// tints of the item statuses. Each has a light and a dark value; the dark one
// is used while the application palette's window colour is dark, so a colour
// asked for at paint time follows an appearance switch.
//
//     painter.fillRect(r, ThemeColors::statusError());

#include <QColor>

namespace ThemeColors {

QColor theme1();
QColor theme2();
QColor accent();
QColor secondaryText();
QColor statusError(); // rows that cannot be renamed
QColor statusWarning(); // rows that need attention
QColor statusOk();
QColor unchanged(); // rows whose name stays as it is

// Colours of texts and marks. Each meets a contrast ratio of at least 4.5:1
// against the base, alternate-base and window colours of our light and dark
// palettes.
QColor problemText(); // names and marks of items that cannot be renamed (pink)
QColor uncheckedMark(); // the mark of items whose problems were not checked (amber)
// The background of selected rows, against which the palette's highlighted
// text (white) meets 4.5:1.
QColor selectionBackground();

// The WCAG contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);
// `colour` (with its alpha) painted over an opaque `background`.
QColor blended(const QColor &colour, const QColor &background);
// `colour`, moved towards black or white (whichever stands out more from
// `background`) just far enough to meet the least text contrast.
QColor readableOn(const QColor &colour, const QColor &background);
// The least contrast a text must have against its background.
constexpr double kMinimumTextContrast = 4.5;
// The least contrast a selected row must have against the rows around it.
constexpr double kMinimumSelectionContrast = 3.0;

// True while the application palette is a dark one.
bool isDark();

} // namespace ThemeColors
