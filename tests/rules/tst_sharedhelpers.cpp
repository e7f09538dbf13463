/*
 * Tests the shared rule helpers: locale-based choice of text, encoding numbers and names, ICU
 * capture extraction, folder and volume detection, MIME extensions, order-keeping list
 * intersection, strict date parsing, the distant-past instant and asynchronous loading of dropped
 * mime data. Tests that change the default locale set it back. Volume detection is checked both on
 * the real file system and from hand-built statx records. File-system tests work inside a
 * testsupport temporary directory.
 */
#include "rules/jqitemprovidererror.h"
#include "rules/sharedhelpers.h"
#include "rules/text.h"
#include "rules/textio/stringencoding.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

#include <unicode/regex.h>

class TestSharedHelpers : public QObject {
    Q_OBJECT
private slots:
    void localizedTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("withChinese");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("japanese");
        // Japanese picks the first text. Chinese picks the optional third text only when it is
        // given and otherwise falls back, like every other language, to English.
        QTest::newRow("ja") << QLocale(QLocale::Japanese, QLocale::Japan) << true << "日本" << true;
        QTest::newRow("zh/with") << QLocale(QLocale::Chinese, QLocale::China) << true << "中文"
                                 << false;
        QTest::newRow("zh-tw/with")
            << QLocale(QLocale::Chinese, QLocale::Taiwan) << true << "中文" << false;
        QTest::newRow("zh/without")
            << QLocale(QLocale::Chinese, QLocale::China) << false << "English" << false;
        QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France) << true << "English"
                            << false;
        // The C locale and a locale with no language both fall back to English.
        QTest::newRow("c") << QLocale::c() << true << "English" << false;
        QTest::newRow("no-language") << QLocale(QLocale::AnyLanguage) << true << "English" << false;
    }
    void localizedTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, withChinese);
        QFETCH(QString, expected);
        QFETCH(bool, japanese);
        const std::optional<QString> zh
            = withChinese ? std::optional<QString>("中文") : std::nullopt;
        QCOMPARE(localizedText(locale, "日本", "English", zh), expected);
        QCOMPARE(isJapaneseLanguage(locale), japanese);

        // The default locale is followed as it changes.
        const QLocale saved;
        QLocale::setDefault(locale);
        QCOMPARE(localizedText("日本", "English", zh), expected);
        QCOMPARE(isJapaneseLanguage(), japanese);
        // Setting the saved default back keeps the locale change from leaking into later rows and
        // tests.
        QLocale::setDefault(saved);
    }

    void encodingNames_data()
    {
        QTest::addColumn<quint64>("number");
        QTest::addColumn<QString>("name");
        // Each row maps a number to an encoding through fromNumber, then to its display name.
        QTest::newRow("ascii") << quint64(1) << "ASCII";
        QTest::newRow("euc-jp") << quint64(3) << "EUC-JP";
        QTest::newRow("utf8") << quint64(4) << "UTF-8";
        QTest::newRow("latin1") << quint64(5) << "Latin1";
        QTest::newRow("sjis") << quint64(8) << "Shift_JIS";
        QTest::newRow("utf16") << quint64(10) << "UTF-16";
        QTest::newRow("cp1252") << quint64(12) << "Windows-1252";
        QTest::newRow("iso2022jp") << quint64(21) << "ISO-2022-JP";
        QTest::newRow("utf32le") << quint64(0x9c000100) << "UTF-32LE";
        // A number with no named encoding, like this one, gives an empty name, and so does zero.
        QTest::newRow("korean-euc") << quint64(0x80000940) << "";
        QTest::newRow("zero") << quint64(0) << "";
    }
    void encodingNames()
    {
        QFETCH(quint64, number);
        QFETCH(QString, name);
        QCOMPARE(stringencoding::displayName(stringencoding::fromNumber(number)), name);
    }

    void unicodeIsUtf16()
    {
        // unicode and utf16 are one value, and the named list holds exactly 22 encodings.
        QCOMPARE(StringEncoding::unicode, StringEncoding::utf16);
        QCOMPARE(stringencoding::namedEncodings().size(), 22);
    }

    void matched_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        // Only the first match is used: first the whole match, then each group in order.
        QTest::newRow("match") << "(\\w+)-(\\d+)"
                               << "x abc-12 def-3" << QStringList { "abc-12", "abc", "12" };
        QTest::newRow("no-match") << "(\\w+)-(\\d+)"
                                  << "nothing here" << QStringList {};
        // A group that took no part in the match leaves an empty string in its slot.
        QTest::newRow("optional-group") << "(a)(b)?"
                                        << "a" << QStringList { "a", "a", "" };
        // A pattern with a single group yields an empty list even when it matches, the same as no
        // match.
        QTest::newRow("one-group") << "(a)"
                                   << "a" << QStringList {};
        QTest::newRow("empty") << "(a)(b)"
                               << "" << QStringList {};
        // ICU's dot and group see the emoji as one code point, though it is two UTF-16 units in
        // QString, and it comes back whole.
        QTest::newRow("astral") << "(😀)(.)"
                                << "x😀y" << QStringList { "😀y", "😀", "y" };
    }
    void matched()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        // The pattern is compiled through ICU directly. The status check stops the test before a
        // failed compile's result is dereferenced.
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(text::toIcu(pattern), 0, parseError, status));
        QVERIFY(U_SUCCESS(status));
        QCOMPARE(matchedStrings(input, *compiled), expected);
    }

    void folderAndVolume()
    {
        testsupport::TempDir dir;
        const QString folder = dir.makeDir("folder");
        const QString file = dir.makeFile("file.txt", "x");
        const QString bundle = dir.makeDir("Some.app/Contents");
        // A symbolic link to the folder, to show that isFolder does not follow links.
        QVERIFY(QFile::link(folder, dir.filePath("link")));

        QVERIFY(isFolder(folder));
        // A trailing slash still names the folder.
        QVERIFY(isFolder(folder + "/"));
        QVERIFY(!isFolder(file));
        QVERIFY(isFolder(dir.filePath("Some.app"))); // no packages here
        QVERIFY(!isFolder(dir.filePath("link"))); // a link is not the folder
        QVERIFY(!isFolder(dir.filePath("missing")));
        // Missing paths and the empty path are not folders.
        QVERIFY(!isFolder(QString()));

        // The root is a volume, while an ordinary folder, a file, a missing path and a folder
        // inside an app bundle are not.
        QVERIFY(isVolume("/"));
        QVERIFY(!isVolume(folder));
        QVERIFY(!isVolume(file));
        QVERIFY(!isVolume(dir.filePath("missing")));
        QVERIFY(!isVolume(bundle));
        // /proc/self exists only where procfs is mounted, and there /proc is a mount root.
        if (QFileInfo("/proc/self").exists())
            QVERIFY(isVolume("/proc"));
    }

    // One statx read decides. "/" is a volume's root even where the kernel
    // says it is no mount root (a chroot, a build root); elsewhere the
    // kernel's mount-root attribute does.
    void volumeFromOneRead_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("told"); // the kernel reports mount roots
        QTest::addColumn<bool>("mountRoot"); // ...and says this is one
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("expected");
        QTest::newRow("root/no-mount-of-its-own")
            << QByteArray("/") << true << false << true << true;
        QTest::newRow("root/a-mount") << QByteArray("/") << true << true << true << true;
        // The root stays a volume even when the attribute is not reported.
        QTest::newRow("root/kernel-silent") << QByteArray("/") << false << false << true << true;
        QTest::newRow("mount-root") << QByteArray("/mnt/disk") << true << true << true << true;
        QTest::newRow("folder") << QByteArray("/home/a") << true << false << true << false;
        // When the kernel marks a mount root, the file type does not matter, so a regular file
        // that is a mount root counts as a volume.
        QTest::newRow("file-mounted-on-a-file")
            << QByteArray("/etc/hosts") << true << true << false << true;
        QTest::newRow("file") << QByteArray("/home/a.txt") << true << false << false << false;
        // A file is never a volume without the attribute, whether or not the kernel reports it.
        QTest::newRow("file/kernel-silent")
            << QByteArray("/home/a.txt") << false << false << false << false;
    }
    void volumeFromOneRead()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, told);
        QFETCH(bool, mountRoot);
        QFETCH(bool, folder);
        QFETCH(bool, expected);
        // The record is zero-initialised so that only the fields set below carry meaning, and
        // stx_mask claims just the type.
        struct statx read = {};
        read.stx_mask = STATX_TYPE;
        read.stx_mode = folder ? S_IFDIR : S_IFREG;
        read.stx_attributes_mask = told ? STATX_ATTR_MOUNT_ROOT : 0;
        read.stx_attributes = mountRoot ? STATX_ATTR_MOUNT_ROOT : 0;
        QCOMPARE(isVolume(path, read), expected);
    }

    // Where the kernel does not report mount roots, a folder on another
    // device than its parent is one, and the root is one.
    void volumeWhereTheKernelIsSilent()
    {
        testsupport::TempDir dir;
        const QString folder = dir.makeDir("folder");
        const QString file = dir.makeFile("file.txt", "x");
        QVERIFY(QFile::link(QStringLiteral("/proc"), dir.filePath("proc")));
        // Each path is paired with its expected answer. The link to /proc is read as itself, not
        // followed, so it is judged as an entry of the temporary directory and is no volume.
        QList<std::pair<QString, bool>> paths { { "/", true }, { folder, false }, { file, false },
            { dir.filePath("proc"), false } };
        if (QFileInfo("/proc/self").exists())
            paths.append({ "/proc", true });
        for (const auto &[path, expected] : std::as_const(paths)) {
            const QByteArray native = QFile::encodeName(path);
            struct statx read;
            QVERIFY(
                ::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &read) == 0);
            // Clearing both attribute fields makes a real read look like one from a kernel that
            // does not report mount roots.
            read.stx_attributes_mask = 0;
            read.stx_attributes = 0;
            // The native path is printed when a row fails.
            QVERIFY2(isVolume(native, read) == expected, native.constData());
            // The path-only overload must reach the same answer from its own read.
            QVERIFY2(isVolume(path) == expected, native.constData());
        }
    }

    void extensions()
    {
        const auto jpeg = filenameExtensions("image/jpeg");
        QVERIFY(jpeg.has_value());
        // A known type yields a list holding each of its usual extensions.
        QVERIFY(jpeg->contains("jpg"));
        QVERIFY(jpeg->contains("jpeg"));
        QVERIFY(!filenameExtensions("application/x-no-such-type").has_value());
        // A type with no extensions, and an empty type, yield no value rather than an empty list.
        QVERIFY(!filenameExtensions("inode/directory").has_value());
        QVERIFY(!filenameExtensions("").has_value());
    }

    void intersection()
    {
        const QStringList ref { "a", "b" };
        // Items of the second list are kept in their own order, duplicates included, when the
        // first list holds them, so b, c, b, a gives b, b, a.
        QCOMPARE(intersectionKeepingOrder(ref, QStringList { "b", "c", "b", "a" }),
            (QStringList { "b", "b", "a" }));
        QCOMPARE(intersectionKeepingOrder(QStringList {}, QStringList { "a" }), QStringList {});
        // Characters compare by canonical equivalence when asked to.
        const QStringList composed { QStringLiteral("\u30AC") };
        const QStringList decomposed { QStringLiteral("\u30AB\u3099"), "x" };
        QCOMPARE(intersectionKeepingOrder(composed, decomposed).size(), 0);
        // With a normaliser, both sides are compared after NFC, but the result keeps the second
        // list's decomposed original.
        QCOMPARE(intersectionKeepingOrder(composed, decomposed, &text::nfc),
            QStringList { QStringLiteral("\u30AB\u3099") });
        // The helper is generic, so integer lists follow the same rule.
        QCOMPARE(intersectionKeepingOrder(QList<int> { 3, 1 }, QList<int> { 1, 2, 3 }),
            (QList<int> { 1, 3 }));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("expected");
        const QString exif = "yyyy:MM:dd HH:mm:ss";
        // The input must match the whole pattern with a real calendar date, and the valid row is
        // read in local time.
        QTest::newRow("exif") << "2024:01:31 23:59:59" << exif
                              << QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::LocalTime);
        QTest::newRow("other-separator") << "2024-01-31 23:59:59" << exif << QDateTime();
        // Trailing text such as a zone offset is rejected, not ignored.
        QTest::newRow("trailing-text") << "2024:01:31 23:59:59+09:00" << exif << QDateTime();
        QTest::newRow("blanks") << "    :  :     :  :  " << exif << QDateTime();
        QTest::newRow("month-13") << "2024:13:01 00:00:00" << exif << QDateTime();
        QTest::newRow("feb-30") << "2024:02:30 00:00:00" << exif << QDateTime();
        QTest::newRow("empty") << "" << exif << QDateTime();
        QTest::newRow("letters-for-digits") << "abcd:01:31 23:59:59" << exif << QDateTime();
        // A date-only pattern yields local midnight.
        QTest::newRow("day-only") << "2001-02-03"
                                  << "yyyy-MM-dd"
                                  << QDateTime(QDate(2001, 2, 3), QTime(0, 0), Qt::LocalTime);
    }
    void dates()
    {
        QFETCH(QString, input);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed = dateFromString(input, pattern);
        // A parse must succeed exactly when the row's expected value is valid. Instants are
        // compared in milliseconds so that time-spec details cannot cause a mismatch.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    void gregorianWhateverTheLocale()
    {
        const QLocale saved;
        // A Thai default locale must not change the year the parse yields.
        QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
        const auto parsed = dateFromString("2024:01:31 23:59:59", "yyyy:MM:dd HH:mm:ss");
        // The default is set back before checking, so a failed check cannot leave the Thai locale
        // as the default for later tests.
        QLocale::setDefault(saved);
        QVERIFY(parsed);
        QCOMPARE(parsed->date().year(), 2024);
    }

    void distantPastInstant()
    {
        const QDateTime past = distantPast();
        // The instant is pinned in seconds, and it must be in UTC and earlier than the epoch.
        QCOMPARE(past.toSecsSinceEpoch(), Q_INT64_C(-62135769600));
        QCOMPARE(past.timeSpec(), Qt::UTC);
        QVERIFY(past < QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    }

    void droppedData()
    {
        QMimeData mime;
        mime.setData("text/plain", "hello");
        // A format that is present but empty must load as empty data, not fail.
        mime.setData("application/x-empty", QByteArray());

        QCOMPARE(loadDataRepresentation(&mime, "text/plain").result(), QByteArray("hello"));
        QCOMPARE(loadDataRepresentation(&mime, "application/x-empty").result(), QByteArray());

        // A missing format and a null source must fail the same way.
        for (const QMimeData *source :
            { static_cast<const QMimeData *>(&mime), static_cast<const QMimeData *>(nullptr) }) {
            QFuture<QByteArray> missing = loadDataRepresentation(source, "image/png");
            try {
                // waitForFinished rethrows the exception stored in the future, so the failure
                // arrives here as a JQItemProviderError.
                missing.waitForFinished();
                QFAIL("a missing format must fail");
            } catch (const JQItemProviderError &error) {
                QCOMPARE(error.kind(), JQItemProviderError::Kind::dataNotAvailable);
                // The error carries the dataNotAvailable kind and a fixed Japanese message.
                QCOMPARE(error.localizedDescription(),
                    QStringLiteral("NSItemProvider: データの読み込みに失敗しました"));
            }
        }
    }
};

BRISALO_TEST_MAIN(TestSharedHelpers)
#include "tst_sharedhelpers.moc"
