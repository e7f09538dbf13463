/*
 * Checks the About window's texts, links and opening behaviour in several languages. Each test
 * sets the default QLocale before it builds an AboutView or asks JQAboutCommand for a title,
 * because those read the locale when they are called. Labels and link buttons are found by
 * objectName. UrlCatcher takes https URLs in place of a browser, so link clicks can be recorded.
 * cleanup puts the C locale back after each test.
 */
#include "app/brisaloapp.h"
#include "app/bundleinfo.h"
#include "app/developerinfo.h"
#include "app/jqaboutwindow.h"
#include "app/jqnotificationutility.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>

// While it lives, https URLs passed to QDesktopServices::openUrl reach open() and go into opened,
// in call order.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Removes the handler so that URLs opened after this object is gone go to the system again.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestAboutWindow : public QObject {
    Q_OBJECT
private:
    // Returns "<missing>" for an absent label, so the QCOMPARE fails and shows that text instead
    // of dereferencing null.
    static QString label(const QWidget &view, const char *name)
    {
        const auto *l = view.findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }

private slots:
    // Runs after every test function and every data row, so one row's locale cannot reach the
    // next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The zh_CN row expects the English texts, like en_US. Only ja_JP uses Japanese, with
    // fullwidth brackets around the build number.
    void textsByLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QStringList>("links");
        const QStringList english { "View same developer's apps", "Terms of Use(EULA)",
            "The Specified Commercial Transactions Act", "Brand Site" };
        QTest::newRow("ja") << "ja_JP"
                            << "Brisaloについて"
                            << "バージョン 2.0.0"
                            << "（200）"
                            << QStringList { "開発元のアプリ一覧", "利用規約",
                                   "特定商取引法に基づく表記", "ブランドサイト" };
        QTest::newRow("en") << "en_US"
                            << "About Brisalo"
                            << "Version 2.0.0"
                            << "(200)" << english;
        QTest::newRow("zh") << "zh_CN"
                            << "About Brisalo"
                            << "Version 2.0.0"
                            << "(200)" << english;
    }
    void textsByLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QStringList, links);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(JQAboutCommand::makeAboutTitle(QStringLiteral("Brisalo")), title);
        const AboutView view({ QStringLiteral("Brisalo"), QStringLiteral("2.0.0"),
            QStringLiteral("200"), QStringLiteral("© 2025 Hollis Works") });
        QCOMPARE(label(view, "aboutName"), QStringLiteral("Brisalo"));
        QCOMPARE(label(view, "aboutVersion"), version);
        QCOMPARE(label(view, "aboutBuild"), build);
        QCOMPARE(label(view, "aboutCopyright"), QStringLiteral("© 2025 Hollis Works"));
        QStringList shown;
        // Buttons are named "aboutLink_" plus an id. This order must match the links column.
        for (const char *id : { "developerApps", "eula", "sctl", "brandSite" })
            shown << view.findChild<QPushButton *>(QStringLiteral("aboutLink_") + id)->text();
        QCOMPARE(shown, links);
    }

    void emptyFacts()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        AboutView view({ QStringLiteral("Brisalo"), {}, {}, {} });
        // The prefix and its trailing space stay when the version is empty. The same holds for the
        // brackets around an empty build: "()", or "（）" in Japanese.
        QCOMPARE(label(view, "aboutVersion"), QStringLiteral("Version "));
        QCOMPARE(label(view, "aboutBuild"), QStringLiteral("()"));
        auto *copyright = view.findChild<QLabel *>(QStringLiteral("aboutCopyright"));
        QCOMPARE(copyright->text(), QString());
        view.show();
        QVERIFY(copyright->height() > 0); // the empty line keeps its place
        QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
        AboutView ja({ QStringLiteral("Brisalo"), {}, {}, {} });
        QCOMPARE(label(ja, "aboutVersion"), QStringLiteral("バージョン "));
        QCOMPARE(label(ja, "aboutBuild"), QStringLiteral("（）"));
    }

    void linksOpenInTheBrowser()
    {
        QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
        AboutView view;
        UrlCatcher catcher;
        const QList<std::pair<const char *, QUrl>> expected {
            { "developerApps", DeveloperInfo::developerAppsURL() },
            { "eula", BundleInfo::eulaURL() },
            { "sctl", BundleInfo::sctlURL() },
            { "brandSite", DeveloperInfo::brandSiteURL() },
        };
        for (const auto &[id, url] : expected)
            view.findChild<QPushButton *>(QStringLiteral("aboutLink_") + id)->click();
        QList<QUrl> urls;
        for (const auto &pair : expected)
            urls << pair.second;
        // One URL per click, in click order, so a button wired to the wrong URL fails here.
        QCOMPARE(catcher.opened, urls);
        QCOMPARE(label(view, "aboutName"), BundleInfo::appName());
    }

    void aboutItemTwiceShowsOneWindow()
    {
        // Denied notifications and the current version stored as displayed keep first-launch
        // sheets from opening with the main window.
        JQNotificationUtility::shared()->setAuthorizationStatus(
            JQNotificationUtility::AuthorizationStatus::denied);
        UserDefaults::save(UserDefaults::standard(), QStringLiteral("didDisplayedVersion"),
            BundleInfo::shortVersion());
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        auto *item = main->findChild<QAction *>(QStringLiteral("aboutItem"));
        QCOMPARE(item->text(), JQAboutCommand::aboutTitle());
        item->trigger();
        QWidget *about = app.window(QStringLiteral("about"));
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowTitle(), JQAboutCommand::aboutTitle());
        QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
        // A second trigger must bring the existing window forward. The count below covers every
        // visible top-level widget named "about".
        item->trigger();
        int abouts = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            abouts += w->objectName() == QLatin1String("about") && w->isVisible();
        QCOMPARE(abouts, 1);
        // Worked out once: a later change of language leaves the title.
        const QString before = JQAboutCommand::aboutTitle();
        // Switches to whichever of ja_JP or en_US is not current, so the language really changes
        // in either case.
        QLocale::setDefault(
            QLocale(QLocale().language() == QLocale::Japanese ? QStringLiteral("en_US")
                                                              : QStringLiteral("ja_JP")));
        QCOMPARE(JQAboutCommand::aboutTitle(), before);
        // Closes everything so later tests start without windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    }
};

BRISALO_WIDGET_TEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
