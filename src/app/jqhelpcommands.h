#pragma once
// The Help menu: the application's help, the publisher's other applications,
// the feedback form, support, the privacy policy and the two legal pages.
// Each address is worked out when its item is chosen, so a change of language
// takes effect at once, and opened in the default browser.

#include <QString>
#include <QUrl>

#include <functional>

class QMenu;

namespace JQHelpCommands {

// Replaces the menu's content with the seven items and their dividers.
void fill(QMenu *menu);

// Opens the address `getter` gives now; an empty address opens nothing.
void openInfoURL(const std::function<QUrl()> &getter);

} // namespace JQHelpCommands
