/*
 * Declares the record that read fills from an image's EXIF Photo directory. Nested enums cover the
 * coded properties, and their explicit values are the raw EXIF codes that toEnum matches. Each
 * field is optional and stays empty when its tag is absent or its value cannot be converted to the
 * field's type. The static functions build the record, and initializeLibrary prepares Exiv2 before
 * reading.
 */
#pragma once
// The EXIF values of an image file, one optional field per EXIF property.
// Only the metadata of the first image is read, never its pixels. A corrupt
// or hostile file gives no record (or empty fields), never a crash.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// A plain value type returned by value from read. The fields are independent, so any subset of
// them may be set.
struct JQImageExifInfo {
    // The codes jump from 6 to 255, and any other raw code leaves meteringMode empty.
    enum class MeteringMode {
        unknown = 0,
        average = 1,
        centerWeightedAverage = 2,
        spot = 3,
        multiSpot = 4,
        pattern = 5,
        partial = 6,
        other = 255
    };
    // The codes start at 1 and skip 6, so a raw 0 or 6 leaves sensingMethod empty.
    enum class SensingMethod {
        notDefined = 1,
        oneChipColorArea = 2,
        twoChipColorArea = 3,
        threeChipColorArea = 4,
        colorSequentialArea = 5,
        trilinear = 7,
        colorSequentialLinear = 8
    };
    enum class SceneCaptureType { standard = 0, landscape = 1, portrait = 2, night = 3 };
    enum class SubjectDistanceRange { unknown = 0, macro = 1, closeView = 2, distantView = 3 };
    enum class ExposureProgram {
        notDefined = 0,
        manual = 1,
        normalProgram = 2,
        aperturePriority = 3,
        shutterPriority = 4,
        creativeProgram = 5,
        actionProgram = 6,
        portraitMode = 7,
        landscapeMode = 8
    };
    // The codes 5 to 8 and 16 have no case here, so those raw values leave lightSource empty.
    enum class LightSource {
        unknown = 0,
        daylight = 1,
        fluorescent = 2,
        tungsten = 3,
        flash = 4,
        fineWeather = 9,
        cloudyWeather = 10,
        shade = 11,
        daylightFluorescent = 12,
        dayWhiteFluorescent = 13,
        coolWhiteFluorescent = 14,
        whiteFluorescent = 15,
        standardLightA = 17,
        standardLightB = 18,
        standardLightC = 19,
        D55 = 20,
        D65 = 21,
        D75 = 22,
        D50 = 23,
        ISOStudioTungsten = 24,
        otherLightSource = 255
    };
    enum class Contrast { normal = 0, soft = 1, hard = 2 };
    enum class Saturation { normal = 0, low = 1, high = 2 };
    enum class Sharpness { normal = 0, soft = 1, hard = 2 };
    enum class WhiteBalance { autoBalance = 0, manual = 1 }; // "auto" is a C++ keyword
    enum class GainControl { none = 0, lowUp = 1, highUp = 2, lowDown = 3, highDown = 4 };
    // Only the raw codes 1 and 65535 are accepted.
    enum class ColorSpace { sRGB = 1, uncalibrated = 65535 };
    enum class FocalPlaneResolutionUnit { undefined = 1, inches = 2, centimeters = 3 };
    enum class CustomRendered { normalProcess = 0, customProcess = 1 };

    // Always empty: the reader has no dictionary-shaped values.
    std::optional<QVariantMap> deviceSettingDescription;
    std::optional<double> fNumber;
    std::optional<double> shutterSpeedValue;
    std::optional<double> apertureValue;
    std::optional<double> maxApertureValue;
    std::optional<double> focalLength;
    std::optional<QString> spectralSensitivity;
    // A single stored value still arrives as a one-element list.
    std::optional<QList<double>> isoSpeedRatings;
    std::optional<double> subjectDistance;
    std::optional<MeteringMode> meteringMode;
    std::optional<QList<qint64>> subjectArea;
    std::optional<QList<qint64>> subjectLocation;
    std::optional<SensingMethod> sensingMethod;
    // A one-byte undefined tag reaches this field as a number, as plainOf turns such bytes into
    // numbers.
    std::optional<qint64> sceneType;
    std::optional<double> digitalZoomRatio;
    std::optional<qint64> focalLenIn35mmFilm;
    std::optional<SceneCaptureType> sceneCaptureType;
    std::optional<SubjectDistanceRange> subjectDistanceRange;
    std::optional<double> exposureTime;
    std::optional<ExposureProgram> exposureProgram;
    std::optional<double> exposureIndex;
    // Kept as the raw integer code rather than an enum, so any whole value passes.
    std::optional<qint64> exposureMode;
    std::optional<QList<qint64>> isoSpeed;
    std::optional<double> isoSpeedLatitudeyyy;
    std::optional<double> isoSpeedLatitudezzz;
    std::optional<qint64> recommendedExposureIndex;
    std::optional<double> exposureBiasValue;
    std::optional<qint64> sensitivityType;
    std::optional<qint64> standardOutputSensitivity;
    std::optional<QList<double>> sourceExposureTimesOfCompositeImage;
    // Each element is a whole number from 0 to 255. Any other element leaves the field empty.
    std::optional<QList<quint8>> cfaPattern;
    std::optional<double> brightnessValue;
    std::optional<LightSource> lightSource;
    std::optional<qint64> flash;
    // Always empty, like deviceSettingDescription.
    std::optional<QVariantMap> spatialFrequencyResponse;
    std::optional<Contrast> contrast;
    std::optional<Saturation> saturation;
    std::optional<Sharpness> sharpness;
    std::optional<double> gamma;
    std::optional<WhiteBalance> whiteBalance;
    std::optional<GainControl> gainControl;
    std::optional<QString> imageUniqueID;
    std::optional<qint64> compressedBitsPerPixel;
    std::optional<ColorSpace> colorSpace;
    std::optional<qint64> pixelXDimension;
    std::optional<qint64> pixelYDimension;
    std::optional<QString> relatedSoundFile;
    std::optional<double> focalPlaneXResolution;
    std::optional<double> focalPlaneYResolution;
    std::optional<FocalPlaneResolutionUnit> focalPlaneResolutionUnit;
    std::optional<CustomRendered> customRendered;
    std::optional<qint64> compositeImage;
    // May hold a number, a list of doubles, a text or raw bytes, whichever shape the tag had.
    std::optional<QVariant> oecf;
    std::optional<QList<quint8>> componentsConfiguration;
    std::optional<QVariant> sourceImageNumberOfCompositeImage;
    std::optional<qint64> fileSource;
    // Set only when the text has the exact "yyyy:MM:dd HH:mm:ss" shape. The subsecond and offset
    // texts below are kept separately and are not merged into it.
    std::optional<QDateTime> dateTimeOriginal;
    std::optional<QDateTime> dateTimeDigitized;
    std::optional<QString> subsecTime;
    std::optional<QString> subsecTimeOriginal;
    std::optional<QString> subsecTimeDigitized;
    std::optional<QString> offsetTime;
    std::optional<QString> offsetTimeOriginal;
    std::optional<QString> offsetTimeDigitized;
    std::optional<QList<double>> lensSpecification;
    std::optional<QString> lensMake;
    std::optional<QString> lensModel;
    std::optional<QString> lensSerialNumber;
    std::optional<QVariant> makerNote;
    std::optional<QString> userComment;
    std::optional<QString> cameraOwnerName;
    std::optional<QString> bodySerialNumber;
    std::optional<QList<quint8>> flashPixVersion;
    std::optional<QString> flashEnergy;
    // The auxiliary lens and flash facts live in no standard EXIF tag that
    // our reader sees; they stay empty.
    std::optional<QString> auxLensInfo;
    std::optional<QString> auxLensModel;
    std::optional<QString> auxSerialNumber;
    std::optional<QString> auxLensID;
    std::optional<QString> auxLensSerialNumber;
    std::optional<QString> auxImageNumber;
    std::optional<QString> auxFlashCompensation;
    std::optional<QString> auxOwnerName;
    std::optional<QString> auxFirmware;
    // Bytes in the 0 to 255 range, whether stored as raw bytes or as numbers.
    std::optional<QList<quint8>> exifVersion;

    // Reads the EXIF values of the first image of a file; no record when the
    // file cannot be read as an image or holds no EXIF data. `shouldCache` is
    // kept for callers: nothing is ever decoded or cached here. Thread-safe.
    static std::optional<JQImageExifInfo> read(const QString &path, bool shouldCache = false);

    // "yyyy:MM:dd HH:mm:ss" read strictly as local time; no date otherwise.
    static std::optional<QDateTime> parseExifDate(const std::optional<QString> &text);

    // Starts the EXIF library once (idempotent, thread-safe). read() calls it.
    static void initializeLibrary();
};
