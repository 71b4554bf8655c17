/*
 * Draws page records onto a painter, scaling inch coordinates to device dots, and feeds whole runs
 * to paged devices. DrawPage paints in layers: label outlines first (preview only), then images,
 * then texts, then lines, so lines end up on top. PainterPages is the sink for any paged device:
 * it opens its painter on the first page and asks the device for a new page before each later one.
 * PdfPages stacks a QSaveFile, a QPdfWriter on it and a PainterPages on the writer. It builds them
 * in that order in begin and tears them down in reverse, committing or cancelling the file.
 */
#include "PagePainter.h"

#include "PageEngine.h"

#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace printing {

namespace {

// A label's edge in light grey, under everything printed on it; a rounded rectangle's corners are ellipses
// of 0.2 x 0.2 inch.
void drawOutlines(QPainter& painter, const PageRecord& page, double scale)
{
    // With no outlines, the painter's state is not saved and restored at all.
    if (page.outlines.empty())
        return;
    painter.save();
    // A pen width of 0 is a cosmetic pen: one device pixel at any zoom.
    painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0));
    painter.setBrush(Qt::NoBrush);
    for (const PageRecord::Outline& outline : page.outlines) {
        // Inches become dots. For example, at 96 dpi and zoom 1.5 the scale is 144, so a label 2
        // inches wide is 288 dots wide.
        const QRectF r(outline.rect.left() * scale, outline.rect.top() * scale, outline.rect.width() * scale,
                       outline.rect.height() * scale);
        // Any shape value other than Ellipse or Rectangle, RoundRect included, is drawn as a
        // rounded rectangle.
        if (outline.shape == PageRecord::Outline::Ellipse)
            painter.drawEllipse(r);
        else if (outline.shape == PageRecord::Outline::Rectangle)
            painter.drawRect(r);
        else
            painter.drawRoundedRect(r, 0.1 * scale, 0.1 * scale);
    }
    painter.restore();
}

} // namespace

void DrawPage(QPainter& painter, const PageRecord& page, double dotsPerInch, double zoom, bool outlines)
{
    // For example, a 300 dpi printer at zoom 1 gives 300 dots per inch.
    const double scale = dotsPerInch * zoom;
    const auto at = [scale](double inches) { return inches * scale; };
    // Saving and restoring keeps the render hint, font and pen set below from reaching the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (outlines)
        drawOutlines(painter, page, scale);
    for (const PageRecord::Image& image : page.images) {
        const QRectF& r = image.rect;
        painter.drawImage(QRectF(at(r.left()), at(r.top()), at(r.width()), at(r.height())),
                          image.picture.image);
    }
    // -1 matches no index, so the first text always sets a font; later texts with the same index
    // skip building a new QFont and pen.
    int font = -1;
    for (const PageRecord::Text& text : page.texts) {
        if (text.font != font) {
            font = text.font;
            // at() throws std::out_of_range when a text's index lies beyond fonts.
            const ReportFont& face = page.fonts.at(static_cast<std::size_t>(font));
            // Points turn into the device's dots; the zoom scales them like everything else.
            painter.setFont(QFont(face.font(face.size * zoom), painter.device()));
            painter.setPen(QColor::fromRgb(face.color));
        }
        // Texts are placed by their baseline, not by their top.
        painter.drawText(QPointF(at(text.x), at(text.baseline)), text.text);
    }
    QPen pen;
    // Square caps extend each end by half the width, so lines meeting at a corner close it.
    pen.setCapStyle(Qt::SquareCap);
    bool penSet = false;
    for (const PageRecord::Line& line : page.lines) {
        const QColor colour = QColor::fromRgb(line.color);
        // Every line is at least one dot wide: 0.01 inch at 96 dpi is 0.96 dots and is drawn as 1.
        const double width = std::max(at(line.width), 1.0);
        // The pen is changed only when colour, width or style differs from the previous line;
        // penSet forces it for the first line.
        if (!penSet || pen.color() != colour || pen.widthF() != width || pen.style() != line.style) {
            penSet = true;
            pen.setColor(colour);
            pen.setWidthF(width);
            pen.setStyle(line.style);
            painter.setPen(pen);
        }
        painter.drawLine(
            QLineF(at(line.line.x1()), at(line.line.y1()), at(line.line.x2()), at(line.line.y2())));
    }
    painter.restore();
}

void SetDevicePage(QPagedPaintDevice& device, const QSizeF& orientedInches, bool landscape)
{
    // QPageSize is given portrait measures. A landscape 11 x 8.5 becomes 8.5 x 11 with the
    // Landscape orientation.
    const QSizeF portrait = landscape ? orientedInches.transposed() : orientedInches;
    const QPageSize size(portrait, QPageSize::Inch, QString(), QPageSize::FuzzyOrientationMatch);
    device.setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// --- PainterPages -------------------------------------------------------------------------------------

PainterPages::PainterPages(QPagedPaintDevice& device) : m_device(device) {}

PainterPages::~PainterPages() = default;

void PainterPages::begin(const QSizeF&, bool)
{
    // Resetting the flag makes a second run on the same sink start a new painter rather than a new
    // page.
    m_firstPage = true;
}

void PainterPages::page(const PageRecord& page)
{
    // QPainter::begin starts the first page itself; newPage is needed only for the pages after it.
    if (m_firstPage) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_device))
            throw ReportError("The pages cannot be printed.");
        m_firstPage = false;
    } else if (!m_device.newPage()) {
        throw ReportError("The pages cannot be printed.");
    }
    // The X resolution serves both axes, at zoom 1.
    DrawPage(*m_painter, page, m_device.logicalDpiX());
}

void PainterPages::finish(bool)
{
    // A run that had no pages never created a painter.
    if (m_painter)
        m_painter->end();
    m_painter.reset();
}

// --- PdfPages -----------------------------------------------------------------------------------------

PdfPages::PdfPages(const QString& path, const QString& title) : m_path(path), m_title(title) {}

// The painter and writer go first because they write into the file. Cancelling then drops the save
// file's partial output, so an existing file at the path stays as it was. After finish, m_file is
// already null.
PdfPages::~PdfPages()
{
    m_pages.reset();
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
}

void PdfPages::begin(const QSizeF& pageSize, bool landscape)
{
    // QSaveFile writes aside and replaces the file at the path only on commit.
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly))
        throw ReportError(
            QStringLiteral("Cannot create file %1: %2").arg(m_path, m_file->errorString()).toStdString());
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setCreator(QStringLiteral("Stamp Tessary"));
    m_writer->setTitle(m_title);
    SetDevicePage(*m_writer, pageSize, landscape);
    m_pages = std::make_unique<PainterPages>(*m_writer);
    // This resets the first-page flag, so the painter opens on the first page.
    m_pages->begin(pageSize, landscape);
}

void PdfPages::page(const PageRecord& page)
{
    m_pages->page(page);
}

void PdfPages::finish(bool aborted)
{
    // Calling finish before begin, or a second time, does nothing.
    if (!m_file)
        return;
    if (m_pages)
        m_pages->finish(aborted);
    m_pages.reset();
    // The writer must be gone before commit, so that the whole PDF is in the file.
    m_writer.reset(); // writes the end of the file
    if (aborted) {
        m_file->cancelWriting();
    } else if (!m_file->commit()) {
        // The reason is read before reset, because resetting destroys the QSaveFile that holds the
        // error string.
        const QString reason = m_file->errorString();
        m_file.reset();
        throw ReportError(QStringLiteral("Cannot write file %1: %2").arg(m_path, reason).toStdString());
    }
    m_file.reset();
}

} // namespace printing
