/*
 * Writes report pages to a file and reads them back by number. A writer serves as the engine's
 * page sink: begin writes a start marker, each page is written as a length-prefixed block whose
 * offset is noted, and finish appends a table of those offsets with a trailer. A reader checks
 * both markers and the trailer's sizes on opening, then seeks straight to any page through the
 * table. Both sides share one encoding of a PageRecord and a fixed stream version.
 */
#include "PageFile.h"

#include "PageEngine.h"
#include "pictures/StoredPicture.h"

#include <QDataStream>

namespace printing {

namespace {

constexpr char fileMagic[] = "TESSRPT2";
constexpr char endMagic[] = "TESSEND1";
constexpr qint64 magicLength = 8;
// The trailer holds the page count (4 bytes), the offset of the offset table (8 bytes) and the end
// marker.
constexpr qint64 trailerLength = 4 + 8 + magicLength;
// The version is fixed so the float and type encodings a file was written with are the ones it is
// read with.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

QDataStream& operator<<(QDataStream& out, const ReportFont& font)
{
    return out << font.name << font.size << font.style << font.color;
}

QDataStream& operator>>(QDataStream& in, ReportFont& font)
{
    return in >> font.name >> font.size >> font.style >> font.color;
}

QByteArray encodePage(const PageRecord& page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << qint32(page.number) << page.size;
    out << quint32(page.fonts.size());
    for (const ReportFont& font : page.fonts)
        out << font;
    out << quint32(page.texts.size());
    for (const PageRecord::Text& text : page.texts)
        out << text.x << text.top << text.baseline << text.width << text.text << qint32(text.font);
    out << quint32(page.lines.size());
    for (const PageRecord::Line& line : page.lines)
        out << line.line << line.width << line.color << qint32(line.style);
    out << quint32(page.images.size());
    for (const PageRecord::Image& image : page.images) {
        // The bytes of the record when there are some: a stored picture is a bitmap already.
        const QByteArray stored = image.picture.stored.isEmpty()
                                      ? pictures::StoredPicture::encode(image.picture.image, false)
                                      : image.picture.stored;
        out << image.rect << stored;
    }
    out << quint32(page.outlines.size());
    for (const PageRecord::Outline& outline : page.outlines)
        out << outline.rect << qint32(outline.shape);
    return bytes;
}

PageRecord decodePage(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    PageRecord page;
    qint32 number = 0;
    quint32 count = 0;
    in >> number >> page.size;
    page.number = number;
    in >> count;
    // Each loop stops on the first stream error; the check at the end turns that into a
    // damaged-file error.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ReportFont font;
        in >> font;
        page.fonts.push_back(font);
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageRecord::Text text;
        qint32 font = 0;
        in >> text.x >> text.top >> text.baseline >> text.width >> text.text >> font;
        // A text whose font index points outside the page's fonts falls back to the first font.
        text.font = font >= 0 && static_cast<std::size_t>(font) < page.fonts.size() ? font : 0;
        page.texts.push_back(std::move(text));
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageRecord::Line line;
        qint32 style = 0;
        in >> line.line >> line.width >> line.color >> style;
        line.style = static_cast<Qt::PenStyle>(style);
        page.lines.push_back(line);
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageRecord::Image image;
        in >> image.rect >> image.picture.stored;
        image.picture.image = pictures::StoredPicture::decode(image.picture.stored);
        page.images.push_back(std::move(image));
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageRecord::Outline outline;
        qint32 shape = 0;
        in >> outline.rect >> shape;
        outline.shape = shape;
        page.outlines.push_back(outline);
    }
    // Texts need at least one font, because an out-of-range index was turned into 0.
    if (in.status() != QDataStream::Ok || (page.texts.size() > 0 && page.fonts.empty()))
        throw ReportError("The page file is damaged.");
    return page;
}

} // namespace

// --- Writer -------------------------------------------------------------------------------------------

PageFileWriter::PageFileWriter(const QString& path) : m_file(path)
{
    // The file is opened for reading and writing and cut to zero length, so an old file's contents
    // never survive.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw ReportError(
            QStringLiteral("Cannot create file %1: %2").arg(path, m_file.errorString()).toStdString());
}

PageFileWriter::~PageFileWriter() = default;

void PageFileWriter::write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size())
        throw ReportError(QStringLiteral("Cannot write file %1: %2")
                              .arg(m_file.fileName(), m_file.errorString())
                              .toStdString());
}

void PageFileWriter::begin(const QSizeF&, bool)
{
    // Clearing again lets one writer serve several runs, each starting from an empty file.
    m_file.resize(0);
    m_file.seek(0);
    m_offsets.clear();
    write(QByteArray(fileMagic, magicLength));
}

void PageFileWriter::page(const PageRecord& page)
{
    // The offset is that of the length prefix, which the reader reads first.
    m_offsets.push_back(static_cast<quint64>(m_file.pos()));
    const QByteArray bytes = encodePage(page);
    QByteArray length;
    QDataStream(&length, QIODevice::WriteOnly) << quint32(bytes.size());
    write(length);
    write(bytes);
}

void PageFileWriter::finish(bool aborted)
{
    // An aborted run gets no table or trailer, so a reader rejects its file as no page file.
    if (!aborted) {
        QByteArray table;
        QDataStream out(&table, QIODevice::WriteOnly);
        const auto tableOffset = static_cast<quint64>(m_file.pos());
        for (quint64 offset : m_offsets)
            out << offset;
        out << quint32(m_offsets.size()) << tableOffset;
        table.append(endMagic, magicLength);
        write(table);
    }
    if (!m_file.flush())
        throw ReportError(QStringLiteral("Cannot write file %1: %2")
                              .arg(m_file.fileName(), m_file.errorString())
                              .toStdString());
}

// --- Reader -------------------------------------------------------------------------------------------

PageFileReader::PageFileReader(const QString& path) : m_file(path)
{
    const auto damaged = [&path] {
        return ReportError(QStringLiteral("%1 is no page file.").arg(path).toStdString());
    };
    if (!m_file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Cannot open file %1: %2").arg(path, m_file.errorString()).toStdString());
    const qint64 size = m_file.size();
    if (size < magicLength + trailerLength || m_file.read(magicLength) != QByteArray(fileMagic, magicLength))
        throw damaged();
    m_file.seek(size - trailerLength);
    QDataStream in(&m_file);
    quint32 count = 0;
    quint64 tableOffset = 0;
    in >> count >> tableOffset;
    // The table must end exactly where the trailer starts: two pages with the table at 1000 need a
    // file of 1000 + 16 + 20 = 1036 bytes.
    if (m_file.read(magicLength) != QByteArray(endMagic, magicLength) ||
        tableOffset + quint64(count) * 8 + trailerLength != static_cast<quint64>(size))
        throw damaged();
    m_file.seek(static_cast<qint64>(tableOffset));
    m_offsets.resize(count);
    for (quint64& offset : m_offsets) {
        in >> offset;
        // Every page must start before the table.
        if (offset >= tableOffset)
            throw damaged();
    }
}

PageRecord PageFileReader::page(int number)
{
    // Pages are numbered from 1, as the engine numbers them.
    if (number < 1 || number > pageCount())
        throw ReportError("No such page.");
    m_file.seek(static_cast<qint64>(m_offsets[static_cast<std::size_t>(number - 1)]));
    QDataStream in(&m_file);
    quint32 length = 0;
    in >> length;
    const QByteArray bytes = m_file.read(length);
    // A short read means the file ends inside the page.
    if (bytes.size() != static_cast<qsizetype>(length))
        throw ReportError("The page file is damaged.");
    return decodePage(bytes);
}

} // namespace printing
