/*
 * Tests JQImageExifInfo, which reads EXIF records and parses EXIF date text, and ItemModel, whose
 * shooting date comes from the EXIF original date. Each test writes images into a TempDir through
 * exiffixtures: Qt draws a small image, then exiv2 writes the chosen tags into it. The tests then
 * check what Info::read and ItemModel::make or ItemModel::moved return. The process time zone is
 * set once in initTestCase, before any date is read, because local-time results depend on it.
 * Other tests cover files that must yield no record or no date: files that are not images,
 * truncated files, special files such as pipes and links, and damaged files.
 */
#include "engine/items/itemmodel.h"
#include "engine/items/jqimageexifinfo.h"
#include "exiffixtures.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <ctime>

#include <sys/stat.h>

using Info = JQImageExifInfo;
using Edit = std::function<void(Exiv2::ExifData &)>;
// Lets the data-driven tests carry a tag-editing callback in a data column.
Q_DECLARE_METATYPE(Edit)

namespace {

// Builds an expected value in the process's local zone, matching how EXIF dates are read.
QDateTime local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// Assigning a uint16_t through exiv2 makes the tag hold an unsigned short. The codes test relies
// on this to write each code as that type.
void setShort(Exiv2::ExifData &exif, const char *key, uint16_t value)
{
    exif[key] = value;
}

} // namespace

class TestExif : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A zone away from UTC, set before any date is read, so local-time
        // reading is visible.
        qputenv("TZ", "Asia/Tokyo");
        // tzset makes the C library pick up the new TZ value for this process.
        tzset();
    }

    // Only the exact "YYYY:MM:DD HH:MM:SS" form with ASCII digits parses. Dashes, blanks, zone
    // suffixes, sub-seconds, one-digit fields, out-of-range or impossible dates and full-width
    // digits all give no date, and an invalid QDateTime marks the rows expected to fail.
    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("exif") << "2023:08:15 14:03:59" << local(2023, 8, 15, 14, 3, 59);
        QTest::newRow("end-of-year") << "2024:01:31 23:59:59" << local(2024, 1, 31, 23, 59, 59);
        QTest::newRow("leap-day") << "2024:02:29 00:00:00" << local(2024, 2, 29, 0, 0, 0);
        QTest::newRow("dashes") << "2024-01-31 23:59:59" << QDateTime();
        QTest::newRow("blanks") << "    :  :     :  :  " << QDateTime();
        QTest::newRow("zone-suffix") << "2023:08:15 14:03:59+09:00" << QDateTime();
        QTest::newRow("subseconds") << "2023:08:15 14:03:59.12" << QDateTime();
        QTest::newRow("month-13") << "2023:13:01 00:00:00" << QDateTime();
        QTest::newRow("feb-30") << "2023:02:30 00:00:00" << QDateTime();
        QTest::newRow("hour-24") << "2023:01:01 24:00:00" << QDateTime();
        QTest::newRow("one-digit-month") << "2023:8:15 14:03:59 " << QDateTime();
        QTest::newRow("fullwidth-digits")
            << QStringLiteral("２０２３:08:15 14:03:59") << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> date = Info::parseExifDate(text);
        QCOMPARE(date.has_value(), expected.isValid());
        if (date) {
            QCOMPARE(*date, expected);
            // Tokyo is UTC+9 with no daylight saving, so the parsed instant must be 9 hours before
            // the same wall time read as UTC. For example, 14:03:59 local is 05:03:59 UTC.
            QCOMPARE(date->toMSecsSinceEpoch(),
                QDateTime(expected.date(), expected.time(), Qt::UTC).toMSecsSinceEpoch()
                    - 9 * 3600 * 1000);
        }
        // A missing text also gives no date.
        QVERIFY(!Info::parseExifDate(std::nullopt));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QDateTime>("original");
        QTest::addColumn<QDateTime>("digitized");
        // The offset and sub-second tags do not change the result: the date is the plain local
        // reading to the whole second.
        QTest::newRow("jpeg/original-and-offset") << "a.jpg" << Edit([](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeOriginal"] = "2023:08:15 14:03:59";
            e["Exif.Photo.OffsetTimeOriginal"] = "+09:00";
            e["Exif.Photo.SubSecTimeOriginal"] = "42";
        }) << local(2023, 8, 15, 14, 3, 59) << QDateTime();
        QTest::newRow("jpeg/digitized-only") << "b.jpg" << Edit([](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeDigitized"] = "2022:01:02 03:04:05";
        }) << QDateTime() << local(2022, 1, 2, 3, 4, 5);
        // Exif.Image.DateTime is written but not read as either date.
        QTest::newRow("jpeg/both") << "c.jpeg" << Edit([](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeOriginal"] = "2021:05:06 07:08:09";
            e["Exif.Photo.DateTimeDigitized"] = "2021:05:06 07:08:10";
            e["Exif.Image.DateTime"] = "2021:05:06 07:08:11";
        }) << local(2021, 5, 6, 7, 8, 9)
                                   << local(2021, 5, 6, 7, 8, 10);
        // An unreadable original stays empty even when a readable digitized date is present.
        QTest::newRow("jpeg/unreadable-original") << "d.jpg" << Edit([](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeOriginal"] = "2023-08-15 14:03:59";
            e["Exif.Photo.DateTimeDigitized"] = "2023:08:15 14:03:59";
        }) << QDateTime() << local(2023, 8, 15, 14, 3, 59);
        // PNG files carry EXIF too and are read the same way.
        QTest::newRow("png/original") << "e.png" << Edit([](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeOriginal"] = "2020:12:31 23:59:58";
        }) << local(2020, 12, 31, 23, 59, 58)
                                      << QDateTime();
    }
    void dates()
    {
        QFETCH(QString, fileName);
        QFETCH(Edit, edit);
        QFETCH(QDateTime, original);
        QFETCH(QDateTime, digitized);
        testsupport::TempDir dir;
        const QString path = dir.filePath(fileName);
        // A null format makes the image writer choose the format from the file's extension.
        QVERIFY(exiffixtures::makeImageWithExif(path, nullptr, edit));

        const std::optional<Info> info = Info::read(path);
        QVERIFY(info);
        QCOMPARE(info->dateTimeOriginal.value_or(QDateTime()), original);
        QCOMPARE(info->dateTimeDigitized.value_or(QDateTime()), digitized);

        // The item keeps only the original date; the digitized one never
        // stands in for it.
        const ItemModel item = ItemModel::make(path, 1);
        QCOMPARE(item.shootingDate.value_or(QDateTime()), original);
        // Items without an original date sort by a fixed fallback instant, not by an empty date.
        if (!original.isValid())
            QCOMPARE(item.shootingDateForSorting(),
                QDateTime::fromSecsSinceEpoch(-62135769600LL, Qt::UTC));
    }

    // A file moved by a rename keeps its EXIF date without a second read
    // while it is plainly the same file of the same type; otherwise the
    // date is read again from the new place. (The earlier date is set to a
    // value the file does not hold, so a second read would show.)
    void movedItemTakesOverDateOnlyWhenUnchanged_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("contentsChanged");
        // "earlier" means the date copied from the previous item, "file" means the date read again
        // from the file, and "none" means no date at all.
        QTest::addColumn<QString>("expected"); // earlier, file, none
        QTest::newRow("same-type") << "renamed.jpg" << false << "earlier";
        // A different extension for the same image type still counts as unchanged.
        QTest::newRow("other-extension-same-type") << "renamed.jpeg" << false << "earlier";
        QTest::newRow("modified-since") << "renamed.jpg" << true << "file";
        // The bytes stay JPEG under a .png name, yet the date is still read from the file, so the
        // reading goes by content once the name marks an image.
        QTest::newRow("other-image-type") << "renamed.png" << false << "file";
        // A non-image name gives no date even though the bytes are still the same JPEG.
        QTest::newRow("no-longer-an-image") << "renamed.txt" << false << "none";
    }
    void movedItemTakesOverDateOnlyWhenUnchanged()
    {
        QFETCH(QString, newName);
        QFETCH(bool, contentsChanged);
        QFETCH(QString, expected);
        testsupport::TempDir dir;
        const QString oldPath = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(oldPath, "JPEG",
            [](Exiv2::ExifData &e) { e["Exif.Photo.DateTimeOriginal"] = "2021:05:06 07:08:09"; }));
        ItemModel previous = ItemModel::make(oldPath, 7);
        QCOMPARE(previous.shootingDate.value_or(QDateTime()), local(2021, 5, 6, 7, 8, 9));
        const QDateTime earlier = local(1999, 1, 2, 3, 4, 5);
        previous.shootingDate = earlier;
        // Moving the recorded modification time back 60 seconds makes it differ from the file's,
        // which counts as a content change.
        if (contentsChanged)
            previous.modifiedDate = previous.modifiedDate.addSecs(-60);
        const QString newPath = dir.filePath(newName);
        QVERIFY(QFile::rename(oldPath, newPath));

        const ItemModel item = ItemModel::moved(previous, newPath);
        QCOMPARE(item.id, previous.id);
        QCOMPARE(item.addedNum, 7);
        QCOMPARE(item.path, newPath);
        QCOMPARE(item.previousName, newName);
        // The type is derived from the new path, the same way a new item would get it.
        QCOMPARE(item.utType, ItemModel::make(newPath, 0).utType);
        QVERIFY(item.isExists);
        const QDateTime date = item.shootingDate.value_or(QDateTime());
        if (expected == QLatin1String("earlier"))
            QCOMPARE(date, earlier);
        else if (expected == QLatin1String("file"))
            QCOMPARE(date, local(2021, 5, 6, 7, 8, 9));
        else
            QVERIFY(!item.shootingDate);
    }

    void noRecord_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("text-file") << "notes.txt" << QByteArray("just some text\n");
        QTest::newRow("text-named-jpg") << "fake.jpg" << QByteArray("not a jpeg at all");
        QTest::newRow("empty-jpg") << "empty.jpg" << QByteArray();
        // An empty name stands for a path that is never created.
        QTest::newRow("missing") << "" << QByteArray();
    }
    void noRecord()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        testsupport::TempDir dir;
        const QString path = fileName.isEmpty() ? dir.filePath(QStringLiteral("gone.jpg"))
                                                : dir.makeFile(fileName, contents);
        QVERIFY(!Info::read(path));
        QVERIFY(!ItemModel::make(path, 0).shootingDate);
    }

    void imageWithoutExif()
    {
        testsupport::TempDir dir;
        const QString jpeg = dir.filePath(QStringLiteral("plain.jpg"));
        QVERIFY(exiffixtures::writeImage(jpeg, "JPEG"));
        // A JPEG with no EXIF segment gives no record at all, not an empty one.
        QVERIFY(!Info::read(jpeg));
        // Tags of the main image directory alone give no EXIF record.
        const QString ifd0 = dir.filePath(QStringLiteral("ifd0.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(ifd0, "JPEG",
            [](Exiv2::ExifData &e) { e["Exif.Image.DateTime"] = "2021:05:06 07:08:11"; }));
        QVERIFY(!Info::read(ifd0));
        QVERIFY(!ItemModel::make(ifd0, 0).shootingDate);
    }

    void notOpenedUnlessImage()
    {
        testsupport::TempDir dir;
        const QString jpeg = dir.filePath(QStringLiteral("real.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(jpeg, "JPEG",
            [](Exiv2::ExifData &e) { e["Exif.Photo.DateTimeOriginal"] = "2023:08:15 14:03:59"; }));
        const QString disguised
            = dir.makeFile(QStringLiteral("real.dat"), testsupport::TempDir::readAll(jpeg));
        QVERIFY(ItemModel::make(jpeg, 0).shootingDate);
        // The non-image extension keeps the file from being opened, so no date is found even
        // though the contents hold one.
        QVERIFY(!ItemModel::make(disguised, 0).shootingDate);
    }

    // Only regular files are opened: a pipe named like a photo would block.
    void specialFiles()
    {
        testsupport::TempDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
        // mkfifo returns 0 on success. The pipe is never opened for writing, so any read from it
        // would wait forever.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        QVERIFY(!Info::read(fifo));
        const ItemModel pipeItem = ItemModel::make(fifo, 0);
        // The pipe still exists as an item; it just gets no date.
        QVERIFY(pipeItem.isExists);
        QVERIFY(!pipeItem.shootingDate);

        // A link to a photo gives the photo's date.
        const QString jpeg = dir.filePath(QStringLiteral("real.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(jpeg, "JPEG",
            [](Exiv2::ExifData &e) { e["Exif.Photo.DateTimeOriginal"] = "2023:08:15 14:03:59"; }));
        const QString link = dir.filePath(QStringLiteral("link.jpg"));
        // QFile::link makes a symbolic link. Links are followed, and the check is whether the
        // target is a regular file.
        QVERIFY(QFile::link(jpeg, link));
        QCOMPARE(ItemModel::make(link, 0).shootingDate.value_or(QDateTime()),
            local(2023, 8, 15, 14, 3, 59));
        const QString pipeLink = dir.filePath(QStringLiteral("pipelink.jpg"));
        QVERIFY(QFile::link(fifo, pipeLink));
        // A link is judged by its target, so a link to the pipe is not opened either.
        QVERIFY(!ItemModel::make(pipeLink, 0).shootingDate);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected"); // -1: empty
        // Each row writes one code as an unsigned short. The expected value is the code itself
        // when the reader accepts it, or -1 when the field should come back empty. Each field has
        // its own set of accepted codes.
        QTest::newRow("metering/other") << "Exif.Photo.MeteringMode" << 255 << 255;
        QTest::newRow("metering/7") << "Exif.Photo.MeteringMode" << 7 << -1;
        QTest::newRow("light/other") << "Exif.Photo.LightSource" << 255 << 255;
        QTest::newRow("light/5") << "Exif.Photo.LightSource" << 5 << -1;
        QTest::newRow("light/8") << "Exif.Photo.LightSource" << 8 << -1;
        QTest::newRow("light/16") << "Exif.Photo.LightSource" << 16 << -1;
        QTest::newRow("light/D50") << "Exif.Photo.LightSource" << 23 << 23;
        QTest::newRow("sensing/6") << "Exif.Photo.SensingMethod" << 6 << -1;
        QTest::newRow("sensing/7") << "Exif.Photo.SensingMethod" << 7 << 7;
        QTest::newRow("focal-unit/0") << "Exif.Photo.FocalPlaneResolutionUnit" << 0 << -1;
        QTest::newRow("focal-unit/3") << "Exif.Photo.FocalPlaneResolutionUnit" << 3 << 3;
        QTest::newRow("color/uncalibrated") << "Exif.Photo.ColorSpace" << 65535 << 65535;
        QTest::newRow("color/2") << "Exif.Photo.ColorSpace" << 2 << -1;
    }
    void codes()
    {
        QFETCH(QString, key);
        QFETCH(int, code);
        QFETCH(int, expected);
        testsupport::TempDir dir;
        const QString path = dir.filePath(QStringLiteral("codes.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(path, "JPEG",
            [&](Exiv2::ExifData &e) { setShort(e, key.toLatin1().constData(), uint16_t(code)); }));
        const std::optional<Info> info = Info::read(path);
        QVERIFY(info);
        std::optional<int> raw;
        // Only the field named by the row's key is read, so a value in any other field cannot
        // affect the result.
        if (key.endsWith(QLatin1String("MeteringMode")) && info->meteringMode)
            raw = int(*info->meteringMode);
        if (key.endsWith(QLatin1String("LightSource")) && info->lightSource)
            raw = int(*info->lightSource);
        if (key.endsWith(QLatin1String("SensingMethod")) && info->sensingMethod)
            raw = int(*info->sensingMethod);
        if (key.endsWith(QLatin1String("FocalPlaneResolutionUnit"))
            && info->focalPlaneResolutionUnit)
            raw = int(*info->focalPlaneResolutionUnit);
        if (key.endsWith(QLatin1String("ColorSpace")) && info->colorSpace)
            raw = int(*info->colorSpace);
        QCOMPARE(raw.value_or(-1), expected);
    }

    void valueShapes()
    {
        testsupport::TempDir dir;
        const QString path = dir.filePath(QStringLiteral("shapes.jpg"));
        // Each tag checks one way a stored value is turned into a field: rationals become doubles,
        // shorts become a list, and longs and text are taken as they are.
        QVERIFY(exiffixtures::makeImageWithExif(path, "JPEG", [](Exiv2::ExifData &e) {
            e["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
            e["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-2, 3);
            setShort(e, "Exif.Photo.ISOSpeedRatings", 400);
            e["Exif.Photo.PixelXDimension"] = uint32_t(4032);
            e["Exif.Photo.LensModel"] = "Lens 50mm";
            // A fraction where a whole number is expected leaves that field empty.
            e["Exif.Photo.CompressedBitsPerPixel"] = Exiv2::URational(5, 2);
            // A text where a number is expected leaves that field empty.
            e["Exif.Photo.FocalLength"] = "fifty";
            // An undefined-type value holds raw bytes. read() parses the text as space-separated
            // decimal byte values.
            Exiv2::Value::AutoPtr version = Exiv2::Value::create(Exiv2::undefined);
            version->read("48 50 51 50");
            e.add(Exiv2::ExifKey("Exif.Photo.ExifVersion"), version.get());
        }));
        const std::optional<Info> info = Info::read(path);
        QVERIFY(info);
        // 28/10 gives 2.8. The exposure bias -2/3 is compared within 1e-9 because that value has
        // no exact double form.
        QCOMPARE(info->fNumber.value_or(0), 2.8);
        QVERIFY(qAbs(info->exposureBiasValue.value_or(0) + 2.0 / 3.0) < 1e-9);
        QCOMPARE(info->isoSpeedRatings.value_or(QList<double>()), QList<double> { 400 });
        QCOMPARE(info->pixelXDimension.value_or(0), 4032);
        QCOMPARE(info->lensModel.value_or(QString()), QStringLiteral("Lens 50mm"));
        QVERIFY(!info->compressedBitsPerPixel);
        QVERIFY(!info->focalLength);
        // Undefined bytes come back one for one as a list.
        QCOMPARE(info->exifVersion.value_or(QList<quint8>()), (QList<quint8> { 48, 50, 51, 50 }));
        // A record is still returned without the original date, because other EXIF tags are
        // present.
        QVERIFY(!info->dateTimeOriginal);
    }

    // Damaged files give no date and never crash.
    void truncated()
    {
        testsupport::TempDir dir;
        const QString path = dir.filePath(QStringLiteral("whole.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(path, "JPEG", [](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeOriginal"] = "2023:08:15 14:03:59";
            // The 400-byte comment makes the EXIF segment long, so most of the cut lengths below
            // end inside it.
            e["Exif.Photo.UserComment"] = std::string(400, 'x');
        }));
        const QByteArray whole = testsupport::TempDir::readAll(path);
        // The whole file reads, so any failure in the loop comes from the cut alone.
        QVERIFY(Info::read(path));
        for (int length : { 1, 2, 4, 12, 20, 40, 100, 200, 300 }) {
            const QString cut
                = dir.makeFile(QStringLiteral("cut%1.jpg").arg(length), whole.left(length));
            const std::optional<Info> info = Info::read(cut);
            // A cut file may give no record, or a record without the date, but never a date.
            QVERIFY2(!info || !info->dateTimeOriginal, qPrintable(cut));
            QVERIFY(!ItemModel::make(cut, 0).shootingDate);
        }
    }

    void garbage()
    {
        testsupport::TempDir dir;
        // An EXIF segment whose directory claims 65535 entries at wild offsets.
        QByteArray tiff("II*\0\x08\0\0\0", 8);
        tiff += QByteArray("\xff\xff", 2);
        for (int i = 0; i < 64; ++i)
            tiff += QByteArray("\x69\x87\x04\x00\xff\xff\xff\x7f\xf0\xff\xff\xff", 12);
        // The segment begins with the EXIF identifier and its two zero bytes, followed by the TIFF
        // data.
        const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
        QByteArray app1("\xff\xe1", 2);
        // The JPEG segment length is big-endian and counts its own two bytes, hence payload size
        // plus 2.
        app1 += char((payload.size() + 2) >> 8);
        app1 += char((payload.size() + 2) & 0xff);
        const QString plain = dir.filePath(QStringLiteral("base.jpg"));
        QVERIFY(exiffixtures::writeImage(plain, "JPEG"));
        const QByteArray jpeg = testsupport::TempDir::readAll(plain);
        const QString hostile = dir.makeFile(
            QStringLiteral("hostile.jpg"), jpeg.left(2) + app1 + payload + jpeg.mid(2));
        const std::optional<Info> info = Info::read(hostile);
        QVERIFY(!info || !info->dateTimeOriginal);
        QVERIFY(!ItemModel::make(hostile, 0).shootingDate);

        // Random damage to a good file's EXIF segment: any outcome but a crash.
        const QString good = dir.filePath(QStringLiteral("good.jpg"));
        QVERIFY(exiffixtures::makeImageWithExif(good, "JPEG", [](Exiv2::ExifData &e) {
            e["Exif.Photo.DateTimeOriginal"] = "2023:08:15 14:03:59";
            e["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
        }));
        const QByteArray goodBytes = testsupport::TempDir::readAll(good);
        // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
        QRandomGenerator random(20231215);
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = goodBytes;
            const int flips = 1 + random.bounded(8);
            for (int i = 0; i < flips; ++i)
                damaged[6 + random.bounded(qMin<int>(200, damaged.size() - 6))]
                    = char(random.bounded(256));
            // The same file name is overwritten each round.
            const QString path = dir.makeFile(QStringLiteral("damaged.jpg"), damaged);
            const std::optional<Info> damagedInfo = Info::read(path);
            // The result is not checked: the round passes as long as the read returns without
            // crashing or hanging.
            Q_UNUSED(damagedInfo);
        }
    }
};

BRISALO_TEST_MAIN(TestExif)
#include "tst_exif.moc"
