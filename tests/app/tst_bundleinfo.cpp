#include "app/bundleinfo.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QVersionNumber>

#include "buildinfo.h"

class TestBundleInfo : public QObject {
    Q_OBJECT
private slots:
    void factsComeFromTheBuild()
    {
        QCOMPARE(BundleInfo::appName(), QStringLiteral("Brisalo"));
        QCOMPARE(BundleInfo::displayName(), QStringLiteral("Brisalo"));
        // The expected version comes from the build's version macro, so a version change in the
        // build needs no edit here.
        QCOMPARE(BundleInfo::shortVersion(), QStringLiteral(BRISALO_VERSION));
        // The what's-new sheet relies on the running version being at least 2.0.0.
        QVERIFY(QVersionNumber::fromString(BundleInfo::shortVersion()) >= QVersionNumber(2, 0, 0));
        QVERIFY(!BundleInfo::buildVersion().isEmpty());
        QVERIFY(!BundleInfo::copyright().isEmpty());
        // An unknown key gives an empty string rather than failing.
        QCOMPARE(BundleInfo::infoString("NoSuchKey"), QString());
        // Every fixed address must parse and sit under the reserved .example domain; the failure
        // message prints the address that broke the rule.
        for (const QUrl &url : { BundleInfo::fallbackWebsiteURL(), BundleInfo::fallbackSupportURL(),
                 BundleInfo::fallbackEULAURL(), BundleInfo::helpURL(),
                 BundleInfo::appStoreSupportURL(), BundleInfo::eulaURL(), BundleInfo::sctlURL() })
            QVERIFY2(url.isValid() && url.host().endsWith(".example"), qPrintable(url.toString()));
        QCOMPARE(BundleInfo::fallbackEULAURL().path(), "/app-end-user-license-agreement/");
        QCOMPARE(BundleInfo::fallbackWebsiteURL().path(), "/");
        // Website and support live on different hosts, so swapping the two fallbacks fails here.
        QVERIFY(BundleInfo::fallbackWebsiteURL().host() != BundleInfo::fallbackSupportURL().host());
    }

    void applicationTakesTheIdentity()
    {
        // Must run before the reads below. The application name is expected in lowercase, while
        // the display name keeps displayName() as it is.
        BundleInfo::applyToApplication();
        QCOMPARE(QCoreApplication::applicationVersion(), BundleInfo::shortVersion());
        QCOMPARE(QGuiApplication::applicationDisplayName(), BundleInfo::displayName());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("brisalo"));
        // The desktop entry the window belongs to: the reverse-DNS id.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.hollisworks.brisalo"));
        // The icon must be compiled into the resources under the reverse-DNS id, and
        // applyToApplication must have set it as the window icon.
        QVERIFY(QFile::exists(":/icons/com.hollisworks.brisalo.svg"));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
    }

    void languageSuffix_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("suffix");
        // Japanese gets no suffix. Traditional Chinese, by region or by an explicit Hant script,
        // gets ZH_HANT and simplified gets ZH_HANS. Any other locale, C included, gets EN.
        QTest::newRow("ja") << QLocale("ja_JP") << "";
        QTest::newRow("zh_TW") << QLocale("zh_TW") << "ZH_HANT";
        QTest::newRow("zh-Hant-HK") << QLocale("zh_Hant_HK") << "ZH_HANT";
        QTest::newRow("zh_CN") << QLocale("zh_CN") << "ZH_HANS";
        QTest::newRow("zh-Hans-SG") << QLocale("zh_Hans_SG") << "ZH_HANS";
        QTest::newRow("fr") << QLocale("fr_FR") << "EN";
        QTest::newRow("C") << QLocale::c() << "EN";
    }
    void languageSuffix()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, suffix);
        QCOMPARE(BundleInfo::languageSuffix(locale), suffix);
    }

    // Which key answers, with every key of the chain present or one removed.
    void lookupOrder_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("answer");
        const QStringList all { "AppHelpURL", "AppHelpURLEN", "AppHelpURLZH_HANT",
            "AppHelpURLZH_HANS" };
        // For zh_TW the chain is ZH_HANT, then EN, then the bare key; a ZH_HANS key that is
        // present is skipped.
        QTest::newRow("zh_TW/own") << QLocale("zh_TW") << all << "AppHelpURLZH_HANT";
        QTest::newRow("zh_TW/then-EN")
            << QLocale("zh_TW") << QStringList { "AppHelpURL", "AppHelpURLEN", "AppHelpURLZH_HANS" }
            << "AppHelpURLEN";
        QTest::newRow("zh_TW/then-bare")
            << QLocale("zh_TW") << QStringList { "AppHelpURL", "AppHelpURLZH_HANS" }
            << "AppHelpURL";
        QTest::newRow("zh_CN/own") << QLocale("zh_CN") << all << "AppHelpURLZH_HANS";
        // French maps to EN, so EN answers before the bare key. Japanese has an empty suffix, so
        // the bare key answers first and EN comes after it.
        QTest::newRow("fr/EN-first") << QLocale("fr_FR") << all << "AppHelpURLEN";
        QTest::newRow("fr/then-bare")
            << QLocale("fr_FR") << QStringList { "AppHelpURL" } << "AppHelpURL";
        QTest::newRow("ja/bare-first") << QLocale("ja_JP") << all << "AppHelpURL";
        QTest::newRow("ja/then-EN")
            << QLocale("ja_JP") << QStringList { "AppHelpURLEN" } << "AppHelpURLEN";
        // With no key present the result is std::nullopt, which this row writes as an empty
        // answer.
        QTest::newRow("none") << QLocale("fr_FR") << QStringList {} << "";
    }
    void lookupOrder()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, present);
        QFETCH(QString, answer);
        BundleInfo::Table bundle;
        for (const QString &key : present)
            bundle.insert(key, "https://docs.test.example/" + key);
        const std::optional<QString> found
            = BundleInfo::localizedInfoString("AppHelpURL", bundle, locale);
        QCOMPARE(found.has_value(), !answer.isEmpty());
        if (found)
            QCOMPARE(*found, "https://docs.test.example/" + answer);
    }

    void unusableAddressFallsBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("used");
        QTest::newRow("address") << "https://help.test.example/x" << true;
        QTest::newRow("words") << "not an address" << false;
        QTest::newRow("relative") << "help/index.html" << false;
        QTest::newRow("empty") << "" << false;
    }
    void unusableAddressFallsBack()
    {
        QFETCH(QString, value);
        QFETCH(bool, used);
        const QUrl fallback("https://support.test.example/");
        // Only the EN key is set and the C locale maps to EN, so this one value decides the
        // outcome; free text, a relative path or an empty string each give the fallback.
        const BundleInfo::Table bundle { { "AppHelpURLEN", value } };
        const QUrl url = BundleInfo::localizedInfoURL("AppHelpURL", fallback, bundle, QLocale::c());
        QCOMPARE(url, used ? QUrl(value) : fallback);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestBundleInfo)
#include "tst_bundleinfo.moc"
