/*
 * Prints records as caption-and-value lines, page by page, and can stop and resume in the middle
 * of a record or a field. PrintPage walks the current record's entries from m_resume and hands
 * each to printEntry. printEntry sends memos and over-wide values to printWrapped, pictures to
 * printPicture, and prints the rest as a tabbed line. When a field cannot finish, its index is
 * kept in m_resume and PrintPage returns true to ask for another page, while m_memo keeps the
 * unprinted rest of a wrapped text. Once records run out, printTotals prints the numeric sums,
 * resuming from m_totalsResume.
 */
#include "RowsReport.h"

#include "dbase/Table.h"

namespace printing {

namespace {

// Tolerance for comparing y positions, so a field starting at the body's top still counts as page
// top despite rounding.
constexpr double epsilon = 1e-6;

} // namespace

RowsReport::RowsReport(const RunSettings& settings, const ReportFields& fields, ReportRecords& records)
    : ReportRun(settings, fields, records)
{}

void RowsReport::BeforePrint(PageEngine& engine)
{
    // After the base setup, the resume index and any leftover wrapped text are cleared, so a new
    // run starts at the first entry with nothing carried over.
    ReportRun::BeforePrint(engine);
    m_resume = 0;
    m_memo.setText({});
}

// Index of the last entry printed on its own line (not inLine), or -1 when there is none;
// PrintPage lets only this field start on a page's final line.
int RowsReport::lastHost() const
{
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i) {
        if (!m_entries[static_cast<std::size_t>(i)].inLine)
            return i;
    }
    return -1;
}

double RowsReport::valueLeft(const PageEngine& engine) const
{
    return engine.MarginLeft() + (m_settings.printCaptions ? m_captionWidth : 0);
}

bool RowsReport::PrintPage(PageEngine& engine)
{
    engine.setStatusLine(0, QString::fromLatin1(PageStatus));
    engine.UpdateStatus();
    // The caption column is measured once, on page 1: the widest own-line caption plus a 0.1 gap.
    // Later pages reuse it.
    if (engine.CurrentPage() == 1) {
        m_captionWidth = 0;
        for (const Entry& entry : m_entries) {
            if (!entry.inLine)
                m_captionWidth = std::max(m_captionWidth, engine.TextWidth(entry.field->caption));
        }
        m_captionWidth += 0.1;
    }
    // Every page must take at least a line of what is left, or the run would never end.
    if (engine.LinesLeft() < 1 && (!noRecordLeft() || m_totalsPending))
        noRoom();
    if (m_totalsPhase)
        return printTotals(engine);
    // Remembered so printEntry can tell whether a field starts at the very top of this page's
    // body.
    const double bodyTop = engine.YPos();
    const int last = lastHost();
    while (engine.LinesLeft() > 0 && !noRecordLeft()) {
        for (int i = m_resume; i < static_cast<int>(m_entries.size()); ++i) {
            if (m_entries[static_cast<std::size_t>(i)].inLine)
                continue;
            // A field starts on the last free line only when it is the record's last; never on no line.
            const int left = engine.LinesLeft();
            if (left < 1 || (left == 1 && i != last)) {
                m_resume = i;
                return true;
            }
            // False means the field did not finish. Its index is saved so the next page continues
            // it, and m_memo still holds the rest.
            if (!printEntry(engine, i, engine.YPos() <= bodyTop + epsilon)) {
                m_resume = i;
                return true;
            }
        }
        // The record advances only after all its entries are printed, and the next record starts
        // again at entry 0.
        moveToNextRecord();
        m_resume = 0;
        engine.Idle();
        if (engine.Aborted())
            return false;
        if (m_settings.singleRecord)
            break;
        // The separating blank line is left out after the last record and when the page is full,
        // so the next page does not open with it.
        if (!noRecordLeft() && engine.LinesLeft() > 0)
            engine.NewLine(); // the blank line between records
    }
    if (m_totalsPending && (noRecordLeft() || m_settings.singleRecord)) {
        m_totalsPhase = true;
        m_totalsResume = 0;
        // The heading is printed only when more than four lines remain; otherwise printTotals
        // starts at once without it.
        if (engine.LinesLeft() > 4) {
            engine.NewLine();
            engine.setBold(true);
            engine.setUnderline(true);
            engine.setFontColor(qRgb(0, 0, 0));
            engine.Print(QString::fromLatin1(TotalsCaption));
            engine.NewLine();
            engine.NewLine();
            restoreReportStyle(engine);
        }
        return printTotals(engine);
    }
    // True asks for another page: records remain, and more than one record was wanted.
    return !(noRecordLeft() || m_settings.singleRecord);
}

bool RowsReport::printEntry(PageEngine& engine, int i, bool pageTop)
{
    Entry& entry = m_entries[static_cast<std::size_t>(i)];
    if (entry.isMemo())
        return printWrapped(engine, entry,
                            m_memo.empty() ? ReportFields::memoText(table(), *entry.field) : QString());
    if (entry.isPicture())
        return printPicture(engine, entry, pageTop);
    // Added only when the field starts fresh (m_memo empty), so a value continued from the
    // previous page is not counted twice.
    if (entry.isNumeric() && m_totalsPending && m_memo.empty())
        entry.total += table().asNumber(static_cast<std::size_t>(entry.field->column));
    const QString text = hostText(i);
    // A value wider than the value column wraps inside it, like a memo, rather than run off the page.
    if (!m_memo.empty() ||
        valueLeft(engine) + engine.TextWidth(text) > engine.PageWidth() - engine.MarginRight())
        return printWrapped(engine, entry, m_memo.empty() ? text : QString());
    // With captions, the value goes to the value-column tab that printCaption has just set;
    // without them, it starts at the left margin.
    if (m_settings.printCaptions) {
        printCaption(engine, entry.field->caption);
        engine.Print(QLatin1Char('\t') + text);
    } else {
        engine.Print(text);
    }
    engine.NewLine();
    return true;
}

// Memos, and values too wide for their line: the first piece has the caption, a piece that goes on from
// the last page an empty one.
bool RowsReport::printWrapped(PageEngine& engine, const Entry& entry, const QString& text)
{
    // An empty buffer on entry means this is the field's first piece; on a later page it still
    // holds what did not fit.
    const bool firstPiece = m_memo.empty();
    if (firstPiece)
        m_memo.setText(text);
    if (m_settings.printCaptions)
        printCaption(engine, firstPiece ? entry.field->caption : QString());
    const double x1 = valueLeft(engine);
    const double x2 = engine.PageWidth() - engine.MarginRight();
    // Still empty right after setText means the field's own text was empty.
    if (m_memo.empty()) {
        engine.NewLine(); // an empty memo takes its caption's line
        return true;
    }
    // PrintMemo takes what fits in the remaining lines out of m_memo. Whatever is left makes this
    // return false, so the field goes on next page.
    engine.PrintMemo(m_memo, x1, x2, engine.LinesLeft()); // as much as the page takes
    return m_memo.empty();
}

bool RowsReport::printPicture(PageEngine& engine, const Entry& entry, bool pageTop)
{
    const Picture picture = ReportFields::picture(table(), *entry.field);
    const QImage& image = picture.image;
    double width = PictureWidth;
    // The height keeps the image's shape at PictureWidth: a 400 by 300 image gets 2.2 × 300 / 400
    // = 1.65. A null or zero-width image gets height 0.
    double height = image.isNull() || image.width() == 0 ? 0 : PictureWidth * image.height() / image.width();
    const double room = engine.LineHeight() * engine.LinesLeft();
    if (height > room) {
        // Not at the top of the page: moving y to the page height leaves no lines, so PrintPage
        // saves this index and the picture is retried on a fresh page.
        if (!pageTop) {
            engine.setYPos(engine.PageHeight()); // ends the page
            return false;
        }
        // Taller than an empty page: made as high as the page allows, keeping its shape.
        height = std::max(room - engine.LineHeight(), engine.LineHeight());
        width = height * image.width() / image.height();
    }
    if (m_settings.printCaptions)
        printCaption(engine, entry.field->caption);
    const double x = valueLeft(engine);
    const double y = engine.YPos();
    engine.StretchDraw(QRectF(x, y, width, height), picture);
    // y moves to the picture's bottom so the following NewLine starts below the image.
    engine.setYPos(y + height);
    engine.NewLine();
    return true;
}

void RowsReport::printCaption(PageEngine& engine, const QString& caption)
{
    engine.setItalic(true);
    engine.setUnderline(true);
    engine.setFontColor(qRgb(0, 0, 0));
    engine.Print(caption);
    restoreReportStyle(engine);
    const double left = valueLeft(engine);
    // Tabs are reset so the single value tab starts at the value column and runs to the right
    // margin.
    engine.ClearTabs();
    engine.SetTab(left, Justify::Left, engine.PageWidth() - engine.MarginRight() - left, 0, NoBoxLines);
}

bool RowsReport::printTotals(PageEngine& engine)
{
    for (; m_totalsResume < static_cast<int>(m_entries.size()); ++m_totalsResume) {
        const Entry& entry = m_entries[static_cast<std::size_t>(m_totalsResume)];
        if (entry.inLine || !entry.isNumeric())
            continue;
        // The page is full: m_totalsResume keeps this index so the next page resumes with this
        // total.
        if (engine.LinesLeft() < 1)
            return true;
        printCaption(engine, entry.field->caption);
        engine.Print(QLatin1Char('\t') + m_fields.numberText(entry.total, *entry.field));
        engine.NewLine();
    }
    // Clearing the flag means PrintPage's room check no longer asks for pages for totals; false
    // ends the run.
    m_totalsPending = false;
    return false;
}

} // namespace printing
