/*
 * Tests Translations, which picks one of three built-in tables by the first preferred language and
 * installs it into the running application. Installing replaces the tables in force, so
 * QCoreApplication::translate, UiText, Qt's own texts and localizedText all change together.
 * installedTablesTranslate installs several languages in a row in the same process. The export
 * test reinstalls "ja" after each row, and the encoding test leaves English installed.
 */
#include "app/translations.h"
#include "export/csvexport.h"
#include "kit/textencodingpicker.h"
#include "rules/sharedhelpers.h"
#include "rules/uitext.h"
#include "testsupport.h"

#include <QFile>

class TestTranslations : public QObject {
    Q_OBJECT

    static QString ruleKindTitle() { return QCoreApplication::translate("UiText", "連番"); }
    // Qt's own text, used to tell whether Qt's translations are loaded along with the
    // application's tables.
    static QString qtCancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

private slots:
    void tablesAreBuiltIn()
    {
        // The tables are compiled into the resources, so no file on disk is needed.
        for (const char *name : { "en", "zh_CN", "ja" })
            QVERIFY2(QFile::exists(QStringLiteral(":/i18n/brisalo_%1.qm").arg(name)), name);
    }

    void tableByFirstLanguage_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("table");
        // Only the first language counts: "fr-FR" before "ja" gives the English table. Both "-"
        // and "_" forms are read, and traditional Chinese tags fall to the zh_CN table. "C" and an
        // empty list give English.
        QTest::newRow("ja") << QStringList { "ja", "en" } << "ja";
        QTest::newRow("ja-JP") << QStringList { "ja-JP" } << "ja";
        QTest::newRow("zh_TW") << QStringList { "zh_TW" } << "zh_CN";
        QTest::newRow("zh-Hant-TW") << QStringList { "zh-Hant-TW", "en" } << "zh_CN";
        QTest::newRow("zh-CN") << QStringList { "zh-CN" } << "zh_CN";
        QTest::newRow("fr") << QStringList { "fr-FR", "ja" } << "en";
        QTest::newRow("en-US") << QStringList { "en-US" } << "en";
        QTest::newRow("C") << QStringList { "C" } << "en";
        QTest::newRow("none") << QStringList {} << "en";
    }
    void tableByFirstLanguage()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, table);
        QCOMPARE(Translations::tableFor(languages), table);
    }

    // Installs one language after another in this process, as a user would
    // change languages between launches.
    void installedTablesTranslate()
    {
        auto &app = *QCoreApplication::instance();

        Translations::install(app, { "en-US" });
        QCOMPARE(ruleKindTitle(), "Sequence");
        QCOMPARE(UiText::tr("日本語（EUC）"), "Japanese (EUC)");
        // A key without an entry shows the key.
        QCOMPARE(UiText::tr("未登録のキー"), "未登録のキー");
        // Under English, Qt's own text stays as written.
        QCOMPARE(qtCancel(), "Cancel");
        // Counted texts take the form for their number.
        for (const auto &[n, text] :
            { std::pair { 1, "1 item" }, std::pair { 2, "2 items" }, std::pair { 0, "0 items" } })
            QCOMPARE(UiText::format(UiText::tr("%lld項目", nullptr, UiText::count(n)), n), text);

        // Traditional Chinese falls back to the simplified table; localizedText returns its third
        // argument when one is given.
        Translations::install(app, { "zh-Hant-TW", "en" });
        QCOMPARE(ruleKindTitle(), "序号");
        QCOMPARE(localizedText("ja", "en", QStringLiteral("zh")), "zh");
        // Qt's own translation is loaded for Chinese too, so this text changes.
        QVERIFY(qtCancel() != "Cancel");

        Translations::install(app, { "ja", "en" });
        QCOMPARE(ruleKindTitle(), "連番");
        QCOMPARE(UiText::tr("日本語（EUC）"), "日本語（EUC）");
        QCOMPARE(UiText::format(UiText::tr("%lld項目", nullptr, UiText::count(1)), 1), "1項目");
        // Texts chosen by language agree with the tables.
        QCOMPARE(localizedText("ja", "en"), "ja");
        QVERIFY(qtCancel() != "Cancel");

        // French has no table: the English table is used, Qt's text stays English, and
        // localizedText picks its second argument even when a third is given.
        Translations::install(app, { "fr-FR" });
        QCOMPARE(ruleKindTitle(), "Sequence");
        QCOMPARE(qtCancel(), "Cancel");
        QCOMPARE(localizedText("ja", "en", QStringLiteral("zh")), "en");

        Translations::install(app, { "C" });
        QCOMPARE(ruleKindTitle(), "Sequence");
        QCOMPARE(localizedText("ja", "en"), "en");
    }

    void exportColumnTitlesStandAsWritten_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("headerRow");
        QTest::newRow("en") << "en"
                            << "Header row";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "标题行";
        QTest::newRow("ja") << "ja"
                            << "ヘッダー行";
    }
    // The column titles of the export are the column names, as the item
    // table shows them, in every language: the header line's bytes, the
    // titles in the encoding alert and the sheet's rows.
    void exportColumnTitlesStandAsWritten()
    {
        QFETCH(QString, language);
        QFETCH(QString, headerRow);
        Translations::install(*QCoreApplication::instance(), { language });
        using Col = CSVExportColumn;
        const QList<Col> all { Col::previousName, Col::newName, Col::createdAt, Col::modifiedAt,
            Col::addedAt, Col::shootingAt, Col::itemPath };
        // The header bytes are the same in every language: the column titles are written as in the
        // source.
        const QByteArray header("\"変更前\",\"変更後\",\"作成日\",\"変更日\",\"追加順\","
                                "\"撮影日（読み込める場合）\",\"パス\"\n");
        QCOMPARE(
            csvexport::buildCSVData(all, true, {}, StringEncoding::utf8).value_or(QByteArray()),
            header);

        // Latin 1 holds none of the titles: the first issue is the first title's.
        const QList<CSVEncodingIssue> issues
            = csvexport::scanEncodingIssues(all, true, {}, StringEncoding::isoLatin1);
        // The alert names the first unencodable character, the header row in the installed
        // language and the column title.
        QVERIFY(!issues.isEmpty());
        QCOMPARE(issues.first().rowDescription, headerRow);
        QCOMPARE(issues.first().columnTitle, QStringLiteral("変更前"));
        QVERIFY(csvexport::encodingIssueAlertMessage(
            TextEncodingPreference::specific(StringEncoding::isoLatin1), issues)
                    .contains(QStringLiteral("「変」: ") + headerRow
                        + QStringLiteral(" / 変更前（変更前）")));

        QCOMPARE(csvexport::columnTypeTitle(ColumnSetting::ColumnType::shootingAt),
            QStringLiteral("撮影日（読み込める場合）"));
        Translations::install(*QCoreApplication::instance(), { "ja" });
    }

    // The picker's sections come from the names in the language in force
    // when they are first built.
    void encodingSectionsInEnglish()
    {
        // The sections are built on first use in the language then in force, so English is
        // installed before they are read.
        Translations::install(*QCoreApplication::instance(), { "en" });
        QStringList titles;
        for (const auto &group : TextEncodingPicker::encodingGroups())
            titles.append(group.title);
        QCOMPARE(titles, (QStringList { "Japanese", "Unicode", "Western" }));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
