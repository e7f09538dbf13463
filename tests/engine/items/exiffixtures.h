#pragma once
// Image fixtures with chosen EXIF values, written with Qt and exiv2.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <functional>

namespace exiffixtures {

// Writes a small image (format by the file's extension) to `path`.
inline bool writeImage(const QString &path, const char *format)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    return image.save(path, format);
}

// Sets EXIF values on an existing image file.
inline bool setExif(const QString &path, const std::function<void(Exiv2::ExifData &)> &edit)
{
    try {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        edit(exif);
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (...) {
        return false;
    }
}

inline bool makeImageWithExif(
    const QString &path, const char *format, const std::function<void(Exiv2::ExifData &)> &edit)
{
    return writeImage(path, format) && setExif(path, edit);
}

} // namespace exiffixtures
