/*
 * Turns a report's calls into page records: text, lines, pictures and label outlines are placed in
 * inches on the current page and collected into a PageRecord, which goes to the sink when the page
 * ends. Execute drives the run: it starts each page (resetting section, tabs and cursor), lets the
 * report fill header, body and footer, then hands the record on. A cursor (x, y) and a running
 * line height decide where the next text lands. Font measures and the font's index in the record
 * are cached and dropped whenever the font changes. Tab stops split a line into cells that Print
 * and Tab fill and frame.
 */
#include "PageEngine.h"

#include "FontMeasure.h"

#include <cmath>

namespace printing {

namespace {

// Distances closer than this are equal: sums of inches carry floating-point noise.
constexpr double epsilon = 1e-6;

} // namespace

PageEngine::PageEngine(PageSink& sink) : m_sink(sink) {}

void PageEngine::setPage(const QSizeF& orientedSizeInches, bool landscape, const QMarginsF& marginsInches)
{
    m_pageSize = orientedSizeInches;
    m_landscape = landscape;
    m_margins = marginsInches;
}

// --- Fonts --------------------------------------------------------------------------------------------

const FontMeasure& PageEngine::measure() const
{
    // The cache is null after every real font change, so the lookup happens at most once per font.
    if (!m_measure)
        m_measure = &FontMeasure::of(m_font);
    return *m_measure;
}

void PageEngine::setFont(const ReportFont& font)
{
    // Setting an equal font keeps the cached measure and font index, so repeated setters cost
    // nothing.
    if (font == m_font)
        return;
    m_font = font;
    m_measure = nullptr;
    m_fontIndex = -1;
}

void PageEngine::setFontName(const QString& name)
{
    // Each single-attribute setter copies the font and goes through setFont, so the caches are
    // cleared in one place.
    ReportFont font = m_font;
    font.name = name;
    setFont(font);
}

void PageEngine::setFontSize(double points)
{
    ReportFont font = m_font;
    font.size = points;
    setFont(font);
}

void PageEngine::setStyleBit(quint8 bit, bool on)
{
    ReportFont font = m_font;
    font.setStyleBit(bit, on);
    setFont(font);
}

void PageEngine::setFontColor(QRgb color)
{
    ReportFont font = m_font;
    font.color = color;
    setFont(font);
}

// --- Lines --------------------------------------------------------------------------------------------

double PageEngine::LineHeight() const
{
    return measure().lineSpacing();
}

void PageEngine::noteFontOnLine()
{
    // Only grows: a line printed in 10 and 14 point fonts stays at the 14 point line spacing until
    // NewLine or setYPos resets it.
    m_lineHeight = std::max(m_lineHeight, LineHeight());
}

int PageEngine::LinesLeft() const
{
    const double free = m_sectionBottom - m_y;
    if (free <= 0)
        return 0;
    // The epsilon stops noise from dropping a line: 1.0 inch free at a 0.2 inch line spacing may
    // divide to 4.9999999, which still gives 5.
    return static_cast<int>(std::floor(free / LineHeight() + epsilon));
}

void PageEngine::setYPos(double y)
{
    m_y = y;
    // A jump to another height starts a fresh line, so no earlier font's height carries over.
    m_lineHeight = 0;
}

void PageEngine::Home()
{
    m_x = m_margins.left();
    setYPos(m_sectionTop);
    ResetTabs();
}

void PageEngine::NewLine()
{
    // A line where nothing was printed still advances by the current font's line spacing, so empty
    // lines have height.
    m_y += m_lineHeight > 0 ? m_lineHeight : LineHeight();
    m_lineHeight = 0;
    m_x = m_margins.left();
    ResetTabs();
}

// --- Text ---------------------------------------------------------------------------------------------

double PageEngine::TextWidth(const QString& text) const
{
    return measure().width(text);
}

QString PageEngine::FitText(const QString& text, double width) const
{
    if (measure().width(text) <= width)
        return text;
    // Widths grow with the length: the longest fitting start lies between low (fits) and high (does not).
    qsizetype low = 0;
    // Invariant: the first low characters fit and the first high do not. For 10 characters of
    // which 6 fit: middle 5 fits (low 5), middle 7 does not (high 7), middle 6 fits (low 6), and 6
    // characters are returned.
    qsizetype high = text.size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (measure().width(text.left(middle)) <= width)
            low = middle;
        else
            high = middle;
    }
    return text.left(low);
}

void PageEngine::printAt(double x, const QString& text, double width)
{
    // Noted before the empty check, so even empty text makes the current font count for the line
    // height.
    noteFontOnLine();
    if (text.isEmpty())
        return;
    if (m_fontIndex < 0)
        m_fontIndex = m_record.fontIndex(m_font);
    PageRecord::Text item;
    item.x = x;
    item.top = m_y;
    // The baseline is derived from the line's top and the current font's ascent, so mixed fonts on
    // one line share a top, not a baseline.
    item.baseline = m_y + measure().ascent();
    item.width = width;
    item.text = text;
    item.font = m_fontIndex;
    m_record.texts.push_back(std::move(item));
}

void PageEngine::printInCell(const TabStop& tab, const QString& text)
{
    const double width = TextWidth(text);
    // Left justification keeps the margin from the start; right keeps it from the end; centring
    // ignores the margin and splits the free width evenly.
    double x = tab.start + tab.margin;
    if (tab.justify == Justify::Right)
        x = tab.end() - tab.margin - width;
    else if (tab.justify == Justify::Center)
        x = tab.start + (tab.width - width) / 2;
    printAt(x, text, width);
    // The cursor ends at the cell's right edge whatever the text's width, so the next piece
    // follows the cell.
    m_x = tab.end();
}

void PageEngine::Print(const QString& text)
{
    // The first piece is the text before any tab character; each further piece follows one tab
    // character.
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // A tab character past the last stop leaves the cursor where it is.
            if (m_tab + 1 < TabCount()) {
                ++m_tab;
                const TabStop& tab = m_tabs[static_cast<std::size_t>(m_tab)];
                drawBoxLines(tab, tab.lines, m_penWidth);
                m_inCell = true;
            } else {
                m_inCell = false;
            }
        }
        const QString& piece = pieces.at(i);
        // m_inCell may already be true from Tab(), which puts a tab-free first piece into the
        // current cell; it is cleared after one piece.
        if (m_inCell) {
            printInCell(m_tabs[static_cast<std::size_t>(m_tab)], piece);
            m_inCell = false;
        } else {
            const double width = TextWidth(piece);
            printAt(m_x, piece, width);
            m_x += width;
        }
    }
}

void PageEngine::PrintCenter(const QString& text, double x)
{
    const double width = TextWidth(text);
    printAt(x - width / 2, text, width);
}

void PageEngine::PrintHeader(const QString& text, Justify justify)
{
    // The cursor's line and its height are saved and restored, so a header can be printed at any
    // time without moving the body's cursor.
    const double saved = m_y;
    const double savedHeight = m_lineHeight;
    m_y = m_sectionTop;
    const double width = TextWidth(text);
    // Centring uses the whole page width, not the space between the margins.
    const double x = justify == Justify::Left    ? m_margins.left()
                     : justify == Justify::Right ? m_pageSize.width() - m_margins.right() - width
                                                 : (m_pageSize.width() - width) / 2;
    printAt(x, text, width);
    m_y = saved;
    m_lineHeight = savedHeight;
}

void PageEngine::PrintFooter(const QString& text, Justify justify)
{
    const double saved = m_sectionTop;
    // Moving the section top to the last line lets PrintHeader place the footer there; the real
    // top is restored afterwards.
    m_sectionTop = m_sectionBottom - LineHeight();
    PrintHeader(text, justify);
    m_sectionTop = saved;
}

// --- Tab stops ----------------------------------------------------------------------------------------

void PageEngine::ClearTabs()
{
    m_tabs.clear();
    ResetTabs();
}

void PageEngine::ResetTabs()
{
    m_tab = -1;
    m_inCell = false;
}

void PageEngine::SetTab(double start, Justify justify, double width, double margin, int lines)
{
    TabStop tab;
    // A negative start chains the stop to the previous one, or to the left margin for the first
    // stop.
    if (start < 0)
        start = m_tabs.empty() ? m_margins.left() : m_tabs.back().end();
    tab.start = start;
    tab.justify = justify;
    tab.width = width;
    tab.margin = margin;
    tab.lines = lines;
    m_tabs.push_back(tab);
}

void PageEngine::Tab(int lines, double lineWidth)
{
    // Past the last stop the call does nothing: no lines drawn, cursor kept.
    if (m_tab + 1 >= TabCount())
        return;
    ++m_tab;
    const TabStop& tab = m_tabs[static_cast<std::size_t>(m_tab)];
    drawBoxLines(tab, lines, lineWidth);
    noteFontOnLine();
    // The cursor goes to the cell's start, not its inner margin; printInCell adds the margin when
    // text goes in.
    m_x = tab.start;
    m_inCell = true;
}

void PageEngine::Tab()
{
    if (m_tab + 1 < TabCount())
        Tab(m_tabs[static_cast<std::size_t>(m_tab + 1)].lines, m_penWidth);
}

void PageEngine::drawBoxLines(const TabStop& tab, int lines, double width)
{
    if (lines == NoBoxLines)
        return;
    noteFontOnLine();
    const double top = m_y;
    // The frame's bottom uses the taller of the line so far and the current font, after noting the
    // font, so the box covers at least one line of it.
    const double bottom = m_y + std::max(m_lineHeight, LineHeight());
    const double saved = m_penWidth;
    // Line draws with m_penWidth, so the width is swapped in for these lines only and restored
    // after.
    m_penWidth = width;
    if (lines & BoxLeft)
        Line(tab.start, top, tab.start, bottom);
    if (lines & BoxRight)
        Line(tab.end(), top, tab.end(), bottom);
    if (lines & BoxTop)
        Line(tab.start, top, tab.end(), top);
    if (lines & BoxBottom)
        Line(tab.start, bottom, tab.end(), bottom);
    m_penWidth = saved;
}

// --- Pens and drawing ---------------------------------------------------------------------------------

void PageEngine::setPen(QRgb color, double width, Qt::PenStyle style)
{
    m_penColor = color;
    m_penWidth = width;
    m_penStyle = style;
}

void PageEngine::Line(double x1, double y1, double x2, double y2)
{
    m_record.lines.push_back({QLineF(x1, y1, x2, y2), m_penWidth, m_penColor, m_penStyle});
}

void PageEngine::StretchDraw(const QRectF& rect, const Picture& picture)
{
    // Empty rectangles and null images add nothing to the page.
    if (rect.isEmpty() || picture.image.isNull())
        return;
    m_record.images.push_back({rect, picture});
}

void PageEngine::Outline(const QRectF& rect, int shape)
{
    m_record.outlines.push_back({rect, shape});
}

// --- Memo text ----------------------------------------------------------------------------------------

int PageEngine::MemoLines(const MemoBuffer& memo, double x1, double x2) const
{
    // Works on a copy, so the caller's buffer position is untouched; the count uses the current
    // font for every line.
    MemoBuffer rest = memo;
    const FontMeasure& fontMeasure = measure();
    const auto width = [&fontMeasure](const QString& text) { return fontMeasure.width(text); };
    int lines = 0;
    while (!rest.empty()) {
        rest.takeLine(x2 - x1, width);
        ++lines;
    }
    return lines;
}

void PageEngine::PrintMemo(MemoBuffer& memo, double x1, double x2, int maxLines, int boxTab)
{
    const FontMeasure& fontMeasure = measure();
    const auto width = [&fontMeasure](const QString& text) { return fontMeasure.width(text); };
    const TabStop* box =
        boxTab >= 0 && boxTab < TabCount() ? &m_tabs[static_cast<std::size_t>(boxTab)] : nullptr;
    // maxLines 0 means no limit; the loop also stops when the buffer runs out, and the buffer's
    // position ends after the last printed line so a later call continues there.
    for (int printed = 0; !memo.empty() && (maxLines == 0 || printed < maxLines); ++printed) {
        double lineWidth = 0;
        const QString line = memo.takeLine(x2 - x1, width, &lineWidth);
        // Each memo line starts fresh, so the frame drawn beside it is one line of the current
        // font high.
        m_lineHeight = 0;
        if (box)
            drawBoxLines(*box, box->lines & (BoxLeft | BoxRight), m_penWidth);
        printAt(x1, line, lineWidth);
        // Memo lines advance by the current font's spacing, not by m_lineHeight.
        m_y += LineHeight();
        m_lineHeight = 0;
    }
    m_x = m_margins.left();
}

// --- Status -------------------------------------------------------------------------------------------

void PageEngine::setStatusLine(int i, const QString& text)
{
    // Indexes other than 0 and 1 are ignored.
    if (i >= 0 && i < m_statusLines.size())
        m_statusLines[i] = text;
}

QString PageEngine::StatusText() const
{
    QString text = m_statusFormat;
    text.replace(QStringLiteral("%p"), QString::number(m_pageNumber));
    text.replace(QStringLiteral("%0"), m_statusLines.at(0));
    text.replace(QStringLiteral("%1"), m_statusLines.at(1));
    return text;
}

void PageEngine::UpdateStatus()
{
    if (onStatus)
        onStatus(StatusText());
}

void PageEngine::Idle()
{
    if (onIdle)
        onIdle();
}

// --- Running ------------------------------------------------------------------------------------------

void PageEngine::startPage()
{
    ++m_pageNumber;
    // Font indexes belong to one record, so a new record also clears the cached index.
    m_record = PageRecord();
    m_fontIndex = -1;
    m_record.number = m_pageNumber;
    m_record.size = m_pageSize;
    m_sectionTop = m_margins.top();
    m_sectionBottom = m_pageSize.height() - m_margins.bottom();
    // Every page starts with no tab stops and the cursor at the margins' top-left corner.
    ClearTabs();
    Home();
    UpdateStatus();
}

void PageEngine::finishPage()
{
    m_sink.page(m_record);
    m_record = PageRecord();
}

bool PageEngine::Execute(ReportEvents& report)
{
    m_aborted = false;
    m_pageNumber = 0;
    m_sink.begin(m_pageSize, m_landscape);
    try {
        report.BeforePrint(*this);
        bool more = true;
        // Abort is only checked between pages; a page under way is finished and handed to the sink
        // first.
        while (more && !m_aborted) {
            startPage();
            report.PrintHeader(*this);
            more = report.PrintPage(*this);
            report.PrintFooter(*this);
            finishPage();
            Idle();
        }
    } catch (...) {
        // On any exception the report still gets AfterPrint and the sink finishes as aborted, then
        // the first exception goes on to the caller.
        m_aborted = true;
        try {
            report.AfterPrint(*this);
        } catch (...) {
            // the first fault is the one to report
        }
        m_sink.finish(true);
        throw;
    }
    report.AfterPrint(*this);
    // A run aborted through Abort returns false but still runs AfterPrint and finishes the sink
    // normally with the aborted flag.
    m_sink.finish(m_aborted);
    return !m_aborted;
}

} // namespace printing
