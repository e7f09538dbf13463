/*
 * Reads an image file's EXIF metadata through Exiv2 and turns it into a JQImageExifInfo record.
 * read checks that the path is a regular file, opens it with Exiv2, and collects only the Photo
 * group into a hash keyed by tag number. Before it is stored, plainOf reduces each value to a
 * Plain. fill then asks a typed converter for each field. A converter gives no value when its tag
 * is missing or holds a shape it cannot use, so one malformed tag empties only its own field. Any
 * Exiv2 exception during reading yields no record at all.
 */
#include "engine/items/jqimageexifinfo.h"

#include "engine/items/filefacts.h"
#include "rules/sharedhelpers.h"

#include <QFile>
#include <QHash>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

#include <exiv2/exiv2.hpp>

namespace {

// A tag's value in the shapes the fields take: a number, a list of numbers,
// a text, or raw bytes for an undefined value of several bytes.
struct Plain {
    // kind tells which member holds the value. A number kind also leaves its single value in
    // numbers. none marks a type that is not handled, an empty value, or a numeric tag with a
    // non-finite element.
    enum class Kind { none, number, numbers, text, bytes } kind = Kind::none;
    double number = 0;
    QList<double> numbers;
    QString text;
    QByteArray bytes;
};

// These are the integer, rational and floating types, read element by element through numberAt.
// Every other type takes the text or byte branches of plainOf.
bool isNumericType(Exiv2::TypeId type)
{
    switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::unsignedRational:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble:
        return true;
    default:
        return false;
    }
}

double numberAt(const Exiv2::Value &value, long i)
{
    const Exiv2::TypeId type = value.typeId();
    // A zero denominator gives NaN, which plainOf treats as unusable. Otherwise the result is the
    // quotient: 28/10 gives 2.8.
    if (type == Exiv2::unsignedRational || type == Exiv2::signedRational) {
        const Exiv2::Rational r = value.toRational(i);
        if (r.second == 0)
            return std::numeric_limits<double>::quiet_NaN();
        return double(r.first) / double(r.second);
    }
    if (type == Exiv2::tiffFloat || type == Exiv2::tiffDouble)
        return double(value.toFloat(i));
    return double(value.toLong(i));
}

// Strips the trailing NUL padding of EXIF strings before UTF-8 decoding: "abc\0\0" becomes "abc".
QString textOf(const std::string &s)
{
    QByteArray bytes = QByteArray::fromStdString(s);
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

Plain plainOf(const Exiv2::Exifdatum &datum)
{
    Plain plain;
    const Exiv2::Value &value = datum.value();
    const Exiv2::TypeId type = value.typeId();
    const long count = value.count();
    if (isNumericType(type) && count > 0) {
        for (long i = 0; i < count; ++i) {
            const double n = numberAt(value, i);
            // One non-finite element discards the whole tag instead of leaving a shorter list.
            if (!std::isfinite(n))
                return Plain();
            plain.numbers.append(n);
        }
        if (count == 1) {
            plain.kind = Plain::Kind::number;
            plain.number = plain.numbers.first();
        } else {
            plain.kind = Plain::Kind::numbers;
        }
    } else if (type == Exiv2::asciiString) {
        plain.kind = Plain::Kind::text;
        plain.text = textOf(value.toString());
    } else if (type == Exiv2::comment) {
        plain.kind = Plain::Kind::text;
        // Takes the comment text from CommentValue rather than the generic toString of the value.
        plain.text = textOf(static_cast<const Exiv2::CommentValue &>(value).comment());
    } else if (type == Exiv2::undefined && count > 0) {
        plain.bytes.resize(value.size());
        value.copy(reinterpret_cast<Exiv2::byte *>(plain.bytes.data()), Exiv2::invalidByteOrder);
        // A one-byte code (scene type, file source) reads as a number, as the
        // other coded properties do.
        if (plain.bytes.size() == 1) {
            plain.kind = Plain::Kind::number;
            plain.number = quint8(plain.bytes.at(0));
        } else {
            plain.kind = Plain::Kind::bytes;
        }
    }
    return plain;
}

using Tags = QHash<quint16, Plain>;

// Only a single number is accepted. A list, a text or raw bytes give no value.
std::optional<double> toDouble(const Tags &tags, quint16 tag)
{
    const auto it = tags.constFind(tag);
    if (it == tags.cend() || it->kind != Plain::Kind::number)
        return std::nullopt;
    return it->number;
}

std::optional<qint64> wholeNumber(double n)
{
    // Rejects fractions and magnitudes beyond about 9.2e18, so the qint64 conversion stays in
    // range. 3.0 gives 3, and 2.5 gives nothing.
    if (!std::isfinite(n) || std::floor(n) != n || n < -9.2e18 || n > 9.2e18)
        return std::nullopt;
    return qint64(n);
}

std::optional<qint64> toInt(const Tags &tags, quint16 tag)
{
    const std::optional<double> n = toDouble(tags, tag);
    return n ? wholeNumber(*n) : std::nullopt;
}

std::optional<QString> toText(const Tags &tags, quint16 tag)
{
    const auto it = tags.constFind(tag);
    if (it == tags.cend() || it->kind != Plain::Kind::text)
        return std::nullopt;
    return it->text;
}

// Raw bytes become their unsigned values 0 to 255. A text or none kind sets ok to false and
// returns an empty list.
QList<double> numbersOf(const Plain &plain, bool *ok)
{
    *ok = true;
    switch (plain.kind) {
    case Plain::Kind::number:
        return { plain.number };
    case Plain::Kind::numbers:
        return plain.numbers;
    case Plain::Kind::bytes: {
        QList<double> list;
        for (char c : plain.bytes)
            list.append(quint8(c));
        return list;
    }
    default:
        *ok = false;
        return {};
    }
}

std::optional<QList<double>> toDoubleList(const Tags &tags, quint16 tag)
{
    const auto it = tags.constFind(tag);
    // Raw byte tags are refused here, though toByteList accepts them. A single number still
    // becomes a one-element list: an ISO stored as one short 200 gives [200].
    if (it == tags.cend() || it->kind == Plain::Kind::bytes)
        return std::nullopt;
    bool ok = false;
    QList<double> list = numbersOf(*it, &ok);
    return ok ? std::optional(list) : std::nullopt;
}

std::optional<QList<qint64>> toIntList(const Tags &tags, quint16 tag)
{
    const std::optional<QList<double>> numbers = toDoubleList(tags, tag);
    if (!numbers)
        return std::nullopt;
    QList<qint64> list;
    for (double n : *numbers) {
        const std::optional<qint64> whole = wholeNumber(n);
        // One fractional or out-of-range element drops the whole list rather than skipping it.
        if (!whole)
            return std::nullopt;
        list.append(*whole);
    }
    return list;
}

std::optional<QList<quint8>> toByteList(const Tags &tags, quint16 tag)
{
    const auto it = tags.constFind(tag);
    if (it == tags.cend())
        return std::nullopt;
    bool ok = false;
    const QList<double> numbers = numbersOf(*it, &ok);
    if (!ok)
        return std::nullopt;
    QList<quint8> list;
    for (double n : numbers) {
        // Each element must be a whole number from 0 to 255. Shorts [1, 2, 3] give bytes [1, 2,
        // 3], while any 256 or 1.5 gives no list.
        if (n < 0 || n > 255 || std::floor(n) != n)
            return std::nullopt;
        list.append(quint8(n));
    }
    return list;
}

// Keeps the tag in whatever shape it has. A list becomes a QVariantList of doubles and raw bytes a
// QByteArray, so fields typed as QVariant accept any kind but none.
std::optional<QVariant> toAny(const Tags &tags, quint16 tag)
{
    const auto it = tags.constFind(tag);
    if (it == tags.cend())
        return std::nullopt;
    switch (it->kind) {
    case Plain::Kind::number:
        return QVariant(it->number);
    case Plain::Kind::numbers: {
        QVariantList list;
        for (double n : it->numbers)
            list.append(n);
        return QVariant(list);
    }
    case Plain::Kind::text:
        return QVariant(it->text);
    case Plain::Kind::bytes:
        return QVariant(it->bytes);
    case Plain::Kind::none:
        break;
    }
    return std::nullopt;
}

// Our reader has no dictionary-shaped EXIF values; these fields stay empty.
std::optional<QVariantMap> toDictionary(const Tags &, quint16)
{
    return std::nullopt;
}

// Matches the raw integer against the underlying values of the listed cases, so an unlisted code
// gives no value instead of an out-of-range enum. With meteringModes, raw 255 gives other, and raw
// 7 gives nothing.
template <typename E, size_t N>
std::optional<E> toEnum(const Tags &tags, quint16 tag, const E (&cases)[N])
{
    const std::optional<qint64> raw = toInt(tags, tag);
    if (!raw)
        return std::nullopt;
    for (E e : cases) {
        if (qint64(e) == *raw)
            return e;
    }
    return std::nullopt;
}

using Info = JQImageExifInfo;

// Each table must list every enumerator of its enum in the header, because toEnum accepts only the
// values listed here. An enumerator added there but not here never comes out.
constexpr Info::MeteringMode meteringModes[] = { Info::MeteringMode::unknown,
    Info::MeteringMode::average, Info::MeteringMode::centerWeightedAverage,
    Info::MeteringMode::spot, Info::MeteringMode::multiSpot, Info::MeteringMode::pattern,
    Info::MeteringMode::partial, Info::MeteringMode::other };
constexpr Info::SensingMethod sensingMethods[] = { Info::SensingMethod::notDefined,
    Info::SensingMethod::oneChipColorArea, Info::SensingMethod::twoChipColorArea,
    Info::SensingMethod::threeChipColorArea, Info::SensingMethod::colorSequentialArea,
    Info::SensingMethod::trilinear, Info::SensingMethod::colorSequentialLinear };
constexpr Info::SceneCaptureType sceneCaptureTypes[]
    = { Info::SceneCaptureType::standard, Info::SceneCaptureType::landscape,
          Info::SceneCaptureType::portrait, Info::SceneCaptureType::night };
constexpr Info::SubjectDistanceRange subjectDistanceRanges[]
    = { Info::SubjectDistanceRange::unknown, Info::SubjectDistanceRange::macro,
          Info::SubjectDistanceRange::closeView, Info::SubjectDistanceRange::distantView };
constexpr Info::ExposureProgram exposurePrograms[] = { Info::ExposureProgram::notDefined,
    Info::ExposureProgram::manual, Info::ExposureProgram::normalProgram,
    Info::ExposureProgram::aperturePriority, Info::ExposureProgram::shutterPriority,
    Info::ExposureProgram::creativeProgram, Info::ExposureProgram::actionProgram,
    Info::ExposureProgram::portraitMode, Info::ExposureProgram::landscapeMode };
constexpr Info::LightSource lightSources[] = { Info::LightSource::unknown,
    Info::LightSource::daylight, Info::LightSource::fluorescent, Info::LightSource::tungsten,
    Info::LightSource::flash, Info::LightSource::fineWeather, Info::LightSource::cloudyWeather,
    Info::LightSource::shade, Info::LightSource::daylightFluorescent,
    Info::LightSource::dayWhiteFluorescent, Info::LightSource::coolWhiteFluorescent,
    Info::LightSource::whiteFluorescent, Info::LightSource::standardLightA,
    Info::LightSource::standardLightB, Info::LightSource::standardLightC, Info::LightSource::D55,
    Info::LightSource::D65, Info::LightSource::D75, Info::LightSource::D50,
    Info::LightSource::ISOStudioTungsten, Info::LightSource::otherLightSource };
constexpr Info::Contrast contrasts[]
    = { Info::Contrast::normal, Info::Contrast::soft, Info::Contrast::hard };
constexpr Info::Saturation saturations[]
    = { Info::Saturation::normal, Info::Saturation::low, Info::Saturation::high };
constexpr Info::Sharpness sharpnesses[]
    = { Info::Sharpness::normal, Info::Sharpness::soft, Info::Sharpness::hard };
constexpr Info::WhiteBalance whiteBalances[]
    = { Info::WhiteBalance::autoBalance, Info::WhiteBalance::manual };
constexpr Info::GainControl gainControls[] = { Info::GainControl::none, Info::GainControl::lowUp,
    Info::GainControl::highUp, Info::GainControl::lowDown, Info::GainControl::highDown };
constexpr Info::ColorSpace colorSpaces[]
    = { Info::ColorSpace::sRGB, Info::ColorSpace::uncalibrated };
constexpr Info::FocalPlaneResolutionUnit focalPlaneResolutionUnits[]
    = { Info::FocalPlaneResolutionUnit::undefined, Info::FocalPlaneResolutionUnit::inches,
          Info::FocalPlaneResolutionUnit::centimeters };
constexpr Info::CustomRendered customRendereds[]
    = { Info::CustomRendered::normalProcess, Info::CustomRendered::customProcess };

// Each field is converted on its own from the same hash. The dictionary fields always stay empty,
// dates go through parseExifDate's strict shape check, and the aux fields of the record are never
// set here.
void fill(Info &info, const Tags &t)
{
    // Tag numbers of the EXIF (Photo) directory, in field order.
    info.deviceSettingDescription = toDictionary(t, 0xa40b);
    info.fNumber = toDouble(t, 0x829d);
    info.shutterSpeedValue = toDouble(t, 0x9201);
    info.apertureValue = toDouble(t, 0x9202);
    info.maxApertureValue = toDouble(t, 0x9205);
    info.focalLength = toDouble(t, 0x920a);
    info.spectralSensitivity = toText(t, 0x8824);
    info.isoSpeedRatings = toDoubleList(t, 0x8827);
    info.subjectDistance = toDouble(t, 0x9206);
    info.meteringMode = toEnum(t, 0x9207, meteringModes);
    info.subjectArea = toIntList(t, 0x9214);
    info.subjectLocation = toIntList(t, 0xa214);
    info.sensingMethod = toEnum(t, 0xa217, sensingMethods);
    info.sceneType = toInt(t, 0xa301);
    info.digitalZoomRatio = toDouble(t, 0xa404);
    info.focalLenIn35mmFilm = toInt(t, 0xa405);
    info.sceneCaptureType = toEnum(t, 0xa406, sceneCaptureTypes);
    info.subjectDistanceRange = toEnum(t, 0xa40c, subjectDistanceRanges);
    info.exposureTime = toDouble(t, 0x829a);
    info.exposureProgram = toEnum(t, 0x8822, exposurePrograms);
    info.exposureIndex = toDouble(t, 0xa215);
    info.exposureMode = toInt(t, 0xa402);
    info.isoSpeed = toIntList(t, 0x8833);
    info.isoSpeedLatitudeyyy = toDouble(t, 0x8834);
    info.isoSpeedLatitudezzz = toDouble(t, 0x8835);
    info.recommendedExposureIndex = toInt(t, 0x8832);
    info.exposureBiasValue = toDouble(t, 0x9204);
    info.sensitivityType = toInt(t, 0x8830);
    info.standardOutputSensitivity = toInt(t, 0x8831);
    info.sourceExposureTimesOfCompositeImage = toDoubleList(t, 0xa462);
    info.cfaPattern = toByteList(t, 0xa302);
    info.brightnessValue = toDouble(t, 0x9203);
    info.lightSource = toEnum(t, 0x9208, lightSources);
    info.flash = toInt(t, 0x9209);
    info.spatialFrequencyResponse = toDictionary(t, 0xa20c);
    info.contrast = toEnum(t, 0xa408, contrasts);
    info.saturation = toEnum(t, 0xa409, saturations);
    info.sharpness = toEnum(t, 0xa40a, sharpnesses);
    info.gamma = toDouble(t, 0xa500);
    info.whiteBalance = toEnum(t, 0xa403, whiteBalances);
    info.gainControl = toEnum(t, 0xa407, gainControls);
    info.imageUniqueID = toText(t, 0xa420);
    info.compressedBitsPerPixel = toInt(t, 0x9102);
    info.colorSpace = toEnum(t, 0xa001, colorSpaces);
    info.pixelXDimension = toInt(t, 0xa002);
    info.pixelYDimension = toInt(t, 0xa003);
    info.relatedSoundFile = toText(t, 0xa004);
    info.focalPlaneXResolution = toDouble(t, 0xa20e);
    info.focalPlaneYResolution = toDouble(t, 0xa20f);
    info.focalPlaneResolutionUnit = toEnum(t, 0xa210, focalPlaneResolutionUnits);
    info.customRendered = toEnum(t, 0xa401, customRendereds);
    info.compositeImage = toInt(t, 0xa460);
    info.oecf = toAny(t, 0x8828);
    info.componentsConfiguration = toByteList(t, 0x9101);
    info.sourceImageNumberOfCompositeImage = toAny(t, 0xa461);
    info.fileSource = toInt(t, 0xa300);
    info.dateTimeOriginal = Info::parseExifDate(toText(t, 0x9003));
    info.dateTimeDigitized = Info::parseExifDate(toText(t, 0x9004));
    info.subsecTime = toText(t, 0x9290);
    info.subsecTimeOriginal = toText(t, 0x9291);
    info.subsecTimeDigitized = toText(t, 0x9292);
    info.offsetTime = toText(t, 0x9010);
    info.offsetTimeOriginal = toText(t, 0x9011);
    info.offsetTimeDigitized = toText(t, 0x9012);
    info.lensSpecification = toDoubleList(t, 0xa432);
    info.lensMake = toText(t, 0xa433);
    info.lensModel = toText(t, 0xa434);
    info.lensSerialNumber = toText(t, 0xa435);
    info.makerNote = toAny(t, 0x927c);
    info.userComment = toText(t, 0x9286);
    info.cameraOwnerName = toText(t, 0xa430);
    info.bodySerialNumber = toText(t, 0xa431);
    info.flashPixVersion = toByteList(t, 0xa000);
    info.flashEnergy = toText(t, 0xa20b);
    info.exifVersion = toByteList(t, 0x9000);
}

// The strict shape of an EXIF date: "dddd:dd:dd dd:dd:dd", ASCII digits.
bool hasExifDateShape(const QString &text)
{
    // In the template, a '0' marks a position that must hold an ASCII digit, and every other
    // character must match exactly. A string with a space in a digit position, or with extra
    // trailing text, fails on character or length.
    static constexpr char shape[] = "0000:00:00 00:00:00";
    if (text.size() != qsizetype(sizeof(shape) - 1))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (shape[i] == '0' ? !(c >= u'0' && c <= u'9') : c != char16_t(shape[i]))
            return false;
    }
    return true;
}

} // namespace

void JQImageExifInfo::initializeLibrary()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait for one setup. The exceptions are swallowed
    // inside the lambda, so the flag is still set and setup is not retried.
    std::call_once(once, [] {
        try {
            // Muting Exiv2's log keeps malformed files from writing warnings to the console.
            Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
            Exiv2::XmpParser::initialize();
            Exiv2::enableBMFF(true);
        } catch (...) {
        }
    });
}

std::optional<JQImageExifInfo> JQImageExifInfo::read(const QString &path, bool shouldCache)
{
    Q_UNUSED(shouldCache);
    initializeLibrary();
    // Pipes and devices are never opened: reading one could block for ever.
    if (!FileFacts::isRegularFile(path))
        return std::nullopt;
    Tags tags;
    try {
        // Exiv2 takes a narrow path, so the name is converted to the local 8-bit file-name
        // encoding.
        const std::string nativePath = QFile::encodeName(path).toStdString();
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(nativePath);
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        // A file whose EXIF data holds no Photo tags gives no record rather than a record with
        // every field empty.
        bool hasExifDirectory = false;
        for (const Exiv2::Exifdatum &datum : exif) {
            // The hash is keyed by tag number alone, so tags from other groups are skipped. If a
            // tag number repeats within Photo, the later datum replaces the earlier one.
            if (datum.groupName() != "Photo")
                continue;
            hasExifDirectory = true;
            tags.insert(datum.tag(), plainOf(datum));
        }
        if (!hasExifDirectory)
            return std::nullopt;
    } catch (...) {
        // A corrupt or hostile file has no EXIF values for us.
        return std::nullopt;
    }
    JQImageExifInfo info;
    fill(info, tags);
    return info;
}

std::optional<QDateTime> JQImageExifInfo::parseExifDate(const std::optional<QString> &text)
{
    // Absent text, or text that fails the shape check, never reaches dateFromString.
    if (!text || !hasExifDateShape(*text))
        return std::nullopt;
    return dateFromString(*text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}
