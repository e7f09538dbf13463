/*
 * Fills a Help menu from a fixed table in which each row holds an id, a localized title, a symbol
 * icon name and a function returning its address. Rows with a null id become dividers. Titles are
 * fixed when the menu is filled, but an address is asked for only when its action fires. That
 * request goes through openInfoURL, which hands the address to the desktop unless it is empty or
 * invalid.
 */
#include "app/jqhelpcommands.h"

#include "app/bundleinfo.h"
#include "app/developerinfo.h"
#include "kit/symbols.h"
#include "rules/sharedhelpers.h"

#include <QDesktopServices>
#include <QMenu>

namespace JQHelpCommands {

void openInfoURL(const std::function<QUrl()> &getter)
{
    const QUrl url = getter();
    // An invalid or empty address, such as the feedback URL after failed strict parsing, is
    // ignored without any message.
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

void fill(QMenu *menu)
{
    struct Item {
        const char *id;
        QString title;
        const char *symbol;
        std::function<QUrl()> url;
    };
    const QString appName = BundleInfo::appName();
    const auto text = [](const char *ja, const char *en) {
        return localizedText(QString::fromUtf8(ja), QString::fromUtf8(en));
    };
    // An item without an id is a divider.
    const QList<Item> items {
        { "help",
            localizedText(appName + QStringLiteral("ヘルプ"), appName + QStringLiteral(" Help")),
            "lightbulb", [] { return BundleInfo::helpURL(); } },
        { nullptr, {}, nullptr, {} },
        { "developerApps", text("開発元のアプリ一覧", "View same developer's apps"), "medal.star",
            [] { return DeveloperInfo::developerAppsURL(); } },
        { "feedback", text("ご意見・ご要望", "Feedback"), "paperplane",
            [] { return DeveloperInfo::feedbackFormURL(); } },
        { nullptr, {}, nullptr, {} },
        { "appSupport", text("Appサポート", "App support"), "questionmark.circle",
            [] { return BundleInfo::appStoreSupportURL(); } },
        { nullptr, {}, nullptr, {} },
        { "privacyPolicy", text("プライバシーポリシー", "Privacy policy"),
            "person.badge.shield.checkmark", [] { return DeveloperInfo::privacyPolicyURL(); } },
        { "eula", text("利用規約", "Terms of Use(EULA)"), "text.page",
            [] { return BundleInfo::eulaURL(); } },
        { "sctl", text("特定商取引法に基づく表記", "The Specified Commercial Transactions Act"),
            "text.page", [] { return BundleInfo::sctlURL(); } },
    };

    // Clearing first means that calling fill again replaces the items instead of appending a
    // second set.
    menu->clear();
    for (const Item &item : items) {
        if (!item.id) {
            menu->addSeparator();
            continue;
        }
        QAction *action
            = menu->addAction(Symbols::icon(QString::fromLatin1(item.symbol)), item.title);
        // The object names take the form "helpItem_feedback", built from each row's id.
        action->setObjectName(QStringLiteral("helpItem_") + QString::fromLatin1(item.id));
        // Titles are shown as they stand; no "&" shortcut letters.
        action->setText(QString(item.title).replace(u'&', QStringLiteral("&&")));
        // The getter is copied into the lambda so it outlives the local table; with the menu as
        // the context object, the connection ends when the menu is destroyed.
        const std::function<QUrl()> getter = item.url;
        QObject::connect(action, &QAction::triggered, menu, [getter] { openInfoURL(getter); });
    }
}

} // namespace JQHelpCommands
