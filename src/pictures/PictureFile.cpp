/*
 * Reads, previews, encodes and saves the pictures of the picture fields. Reading goes by content:
 * a BMP signature goes to BmpCodec, a PCX name or header to PcxCodec, and anything they reject
 * goes to Qt's image readers. Saving picks the encoder from the extension through
 * formatForSaving() and encode(), then writes through QSaveFile.
 */
#include "PictureFile.h"

#include "BmpCodec.h"
#include "GifWriter.h"
#include "PcxCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace pictures::PictureFile {

namespace {

bool namedPcx(const QString& path)
{
    // The comparison ignores case, so "a.pcx" and "A.PCX" both match.
    return QFileInfo(path).suffix().toUpper() == QLatin1String("PCX");
}

QByteArray encodeWithQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default, as for PNG.
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

QByteArray encode(const QImage& image, Format format)
{
    switch (format) {
    case Format::Bmp:
        return BmpCodec::write(image);
    case Format::Png:
        return encodeWithQt(image, "PNG", -1);
    case Format::Jpeg:
        // RGB32 gives the JPEG writer opaque true-colour pixels, whatever the source's format.
        return encodeWithQt(image.convertToFormat(QImage::Format_RGB32), "JPEG", jpegQuality);
    case Format::Gif:
        return GifWriter::write(image);
    case Format::Pcx:
        return PcxCodec::write(image);
    case Format::None:
        break;
    }
    return {};
}

Format formatForSaving(const QString& path)
{
    // QFileInfo::suffix() is the part after the last dot, so "scan.tar.png" gives Png.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("BMP"))
        return Format::Bmp;
    if (suffix == QLatin1String("GIF"))
        return Format::Gif;
    if (suffix == QLatin1String("JPG"))
        return Format::Jpeg;
    if (suffix == QLatin1String("PNG"))
        return Format::Png;
    if (suffix == QLatin1String("PCX"))
        return Format::Pcx;
    return Format::None;
}

QImage read(const QString& path)
{
    // The file is mapped rather than copied: a large picture is read straight from the file cache. Every
    // reader copies what it decodes, so nothing keeps pointing into the mapping once it is gone.
    QFile file(path);
    // An empty file, or one that cannot be opened, gives a null image.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    QByteArray copied;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        copied = file.readAll();
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size()) : copied;
    // A BMP this codec rejects, like a PCX the PCX codec rejects, falls through to the next
    // reader.
    if (bytes.startsWith("BM")) {
        QImage image = BmpCodec::read(bytes);
        if (!image.isNull())
            return image;
    }
    if (namedPcx(path) || PcxCodec::looksLikePcx(bytes)) {
        QImage image = PcxCodec::read(bytes);
        if (!image.isNull())
            return image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture, as for EXIF-rotated JPEGs.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // A reader may hand back pixels that still live in its input.
    if (mapped && image.constBits() >= mapped && image.constBits() < mapped + file.size())
        image = image.copy();
    return image;
}

QImage readPreview(const QString& path, const QSize& bounds)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // Files named .pcx, and files no Qt reader accepts, take the full read() path and are scaled
    // afterwards.
    if (!namedPcx(path) && reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > bounds.width() || size.height() > bounds.height()))
            reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio));
        return reader.read();
    }
    const QImage image = read(path);
    // A null image from read() is 0x0, so it is returned as it is.
    if (image.width() <= bounds.width() && image.height() <= bounds.height())
        return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool write(const QImage& image, const QString& path)
{
    const Format format = formatForSaving(path);
    if (format == Format::None || image.isNull())
        return false;
    const QByteArray bytes = encode(image, format);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    // After a short write the file is not committed.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace pictures::PictureFile
