/*
 * Checks the Help menu that JQHelpCommands::fill builds: its titles and dividers for each default
 * locale, and that each item opens its address. It also checks how DeveloperInfo derives the
 * per-language addresses and the prefilled feedback-form address. UrlCatcher registers itself as
 * the http and https handler while it lives, so a triggered item is recorded instead of reaching a
 * browser. Each test sets the default locale itself and cleanup puts C back, because the menu
 * titles and the addresses follow the default locale.
 */
#include "app/bundleinfo.h"
#include "app/developerinfo.h"
#include "app/jqhelpcommands.h"
#include "testsupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QLocale>
#include <QMenu>
#include <QUrlQuery>

// Catches every address the application hands to the browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL opened for http or https while this object lives, in the order opened.
    QList<QUrl> opened;
    UrlCatcher()
    {
        // QDesktopServices calls the handler by method name, so open must stay a slot with exactly
        // this name and a QUrl argument.
        for (const char *scheme : { "http", "https" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        // The handler is held by pointer, so it is removed before the object goes away.
        for (const char *scheme : { "http", "https" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestHelpMenu : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, so a locale set by one test never reaches the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void itemsByLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("titles");
        const QString app = BundleInfo::appName();
        // "-" is a divider.
        QTest::newRow("ja") << "ja_JP"
                            << QStringList { app + "ヘルプ", "-", "開発元のアプリ一覧",
                                   "ご意見・ご要望", "-", "Appサポート", "-",
                                   "プライバシーポリシー", "利用規約", "特定商取引法に基づく表記" };
        // Only Japanese gets its own titles; Chinese and the C locale both get these English ones.
        const QStringList english { app + " Help", "-", "View same developer's apps", "Feedback",
            "-", "App support", "-", "Privacy policy", "Terms of Use(EULA)",
            "The Specified Commercial Transactions Act" };
        QTest::newRow("en") << "en_US" << english;
        QTest::newRow("zh-gets-english") << "zh_CN" << english;
        QTest::newRow("c-locale") << "C" << english;
    }
    void itemsByLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, titles);
        QLocale::setDefault(QLocale(locale));
        QMenu menu;
        // A leftover action must be gone after fill, which shows that fill replaces the menu's
        // contents instead of appending to them.
        menu.addAction(QStringLiteral("stale"));
        JQHelpCommands::fill(&menu);
        QStringList shown;
        for (QAction *a : menu.actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(shown, titles);
    }

    void everyItemOpensItsAddress_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("ja") << "ja_JP";
        QTest::newRow("en") << "en_US";
    }
    void everyItemOpensItsAddress()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const bool ja = locale == QLatin1String("ja_JP");
        QMenu menu;
        JQHelpCommands::fill(&menu);
        // Created after fill, so only the triggers below are caught.
        UrlCatcher catcher;
        const QList<std::pair<QString, QUrl>> expected {
            { "help", BundleInfo::helpURL() },
            { "developerApps", DeveloperInfo::developerAppsURL() },
            { "feedback", DeveloperInfo::feedbackFormURL() },
            { "appSupport", BundleInfo::appStoreSupportURL() },
            { "privacyPolicy", DeveloperInfo::privacyPolicyURL() },
            { "eula", BundleInfo::eulaURL() },
            { "sctl", BundleInfo::sctlURL() },
        };
        for (const auto &[id, url] : expected) {
            // Items are found by the object name helpItem_ plus the id; renaming an object breaks
            // this lookup.
            auto *action = menu.findChild<QAction *>(QStringLiteral("helpItem_") + id);
            QVERIFY2(action, qPrintable(id));
            catcher.opened.clear();
            action->trigger();
            // Exactly one address per trigger, and the same one the info classes give for the
            // current locale.
            QCOMPARE(catcher.opened, QList<QUrl> { url });
            QVERIFY(url.isValid() && !url.isEmpty());
        }
        // The developer's app listing switches its store region between jp and us with the
        // language.
        QCOMPARE(DeveloperInfo::developerAppsURL().path(),
            ja ? QStringLiteral("/jp/developer/hollisworks/id1000000000")
               : QStringLiteral("/us/developer/hollisworks/id1000000000"));
        // The bundle's own address wins whatever the language; without one,
        // the page for the language.
        QCOMPARE(DeveloperInfo::privacyPolicyURL(),
            QUrl(BundleInfo::infoString(QStringLiteral("PrivacyPolicyURL"))));
        // With an empty bundle value the language page is used: the site root for Japanese, the
        // /en/ page otherwise.
        QCOMPARE(DeveloperInfo::privacyPolicyURL(QString()).path(),
            ja ? QStringLiteral("/app-privacy-policy/")
               : QStringLiteral("/en/app-privacy-policy/"));
        QCOMPARE(DeveloperInfo::brandSiteURL().path(),
            ja ? QStringLiteral("/") : QStringLiteral("/en/"));
        // The feedback form is chosen per language by the id inside its address.
        QVERIFY(DeveloperInfo::feedbackFormURL().toString().contains(
            ja ? QStringLiteral("brisalo-ja") : QStringLiteral("brisalo-en")));
    }

    // The menu is built in English and the locale switched to Japanese before the trigger, so a
    // /jp/ path shows that the address is worked out when the item fires, not when fill runs.
    void addressFollowsTheLanguageWhenChosen()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QMenu menu;
        JQHelpCommands::fill(&menu);
        QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
        UrlCatcher catcher;
        menu.findChild<QAction *>(QStringLiteral("helpItem_developerApps"))->trigger();
        // value(0) gives an empty URL when nothing was opened, so a missing open fails the check
        // rather than crashing.
        QVERIFY(catcher.opened.value(0).path().startsWith(QStringLiteral("/jp/")));
    }

    void privacyPolicyFromTheBundle_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("valid") << "https://policy.example/p"
                               << "https://policy.example/p";
        // Empty text, plain words and a bad percent escape are each rejected, and the language
        // page is used instead.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not-an-address") << "no address here"
                                        << "";
        QTest::newRow("bad-percent") << "https://x.example/%zz"
                                     << "";
    }
    void privacyPolicyFromTheBundle()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // German is neither Japanese nor English, so a rejected value falls back to the English
        // page.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QUrl url = DeveloperInfo::privacyPolicyURL(value);
        if (expected.isEmpty())
            QCOMPARE(url.path(), QStringLiteral("/en/app-privacy-policy/"));
        else
            QCOMPARE(url, QUrl(expected));
    }

    void feedbackEncoding_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expectedTail");
        // Each expected tail follows the form's base address. The first entry field holds the
        // encoded name. The second holds "name: version / Linux: os / Model: model", with ": "
        // encoded as %3A%20 and " / " as %20%2F%20.
        QTest::newRow("plain-en")
            << "en_US"
            << "Brisalo"
            << "2.0.0"
            << "&entry.987490726=Brisalo&entry.1780709117=Brisalo%3A%202.0.0%20%2F%20Linux%3A%20"
               "12.5%20%2F%20Model%3A%20ThinkPad%20X1";
        // Space, & and / are encoded, while ß and the unreserved marks -._~ stay as they are.
        // Under Japanese the Model label is translated and left unencoded.
        QTest::newRow("symbols-ja")
            << "ja_JP"
            << "Bri salo&Co/ß-._~"
            << "2.1"
            << "&entry.987490726=Bri%20salo%26Co%2Fß-._~&entry.1780709117=Bri%20salo%26Co%2Fß-._~%"
               "3A%20"
               "2.1%20%2F%20Linux%3A%2012.5%20%2F%20モデル%3A%20ThinkPad%20X1";
        QTest::newRow("japanese-name-zh")
            << "zh_CN"
            << "ブリサロ"
            << "2.0.0"
            << "&entry.987490726=ブリサロ&entry.1780709117=ブリサロ%3A%202.0.0%20%2F%20Linux%3A%20"
               "12.5%20%2F%20Model%3A%20ThinkPad%20X1";
        // An empty name still yields both fields; the second then starts straight at the encoded
        // colon.
        QTest::newRow("no-name")
            << "en_US"
            << ""
            << "2.0.0"
            << "&entry.987490726=&entry.1780709117=%3A%202.0.0%20%2F%20Linux%3A%20"
               "12.5%20%2F%20Model%3A%20ThinkPad%20X1";
    }
    void feedbackEncoding()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QString, expectedTail);
        QLocale::setDefault(QLocale(locale));
        const DeveloperInfo::FeedbackFacts facts { name, version, QStringLiteral("12.5"),
            QStringLiteral("ThinkPad X1") };
        const QString text = DeveloperInfo::feedbackFormText(facts);
        // Only ja_JP uses the Japanese form; every other locale in these rows uses the English
        // one.
        const QString base = locale == QLatin1String("ja_JP")
            ? QStringLiteral("https://forms.example/d/e/brisalo-ja/viewform?usp=pp_url")
            : QStringLiteral("https://forms.example/d/e/brisalo-en/viewform?usp=pp_url");
        QCOMPARE(text, base + expectedTail);
        // The form reads the two answers back as they were meant.
        const QUrlQuery query(DeveloperInfo::feedbackFormURL(facts));
        QCOMPARE(query.queryItemValue(QStringLiteral("usp")), QStringLiteral("pp_url"));
        QCOMPARE(query.queryItemValue(QStringLiteral("entry.987490726"), QUrl::FullyDecoded), name);
        QVERIFY(query.queryItemValue(QStringLiteral("entry.1780709117"), QUrl::FullyDecoded)
                    .startsWith(name + QStringLiteral(": ") + version
                        + QStringLiteral(" / Linux: 12.5 / ")));
    }

    void feedbackThatIsNoAddressOpensNothing()
    {
        // The version goes in unencoded, as the form has always received it:
        // one that breaks the address leaves the item without one.
        const DeveloperInfo::FeedbackFacts facts { QStringLiteral("Brisalo"),
            QStringLiteral("2.0 %zz"), QStringLiteral("12"), QStringLiteral("PC") };
        // The %zz escape in the version cannot form a valid URL, so the result is empty rather
        // than a damaged address.
        QVERIFY(DeveloperInfo::feedbackFormURL(facts).isEmpty());
        UrlCatcher catcher;
        // openInfoURL takes a callable, so the address is built only when it runs, and an empty
        // one opens nothing.
        JQHelpCommands::openInfoURL([&] { return DeveloperInfo::feedbackFormURL(facts); });
        QVERIFY(catcher.opened.isEmpty());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
