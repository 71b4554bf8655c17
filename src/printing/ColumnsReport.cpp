/*
 * Prints a report as a table with one row per record. On the first page prepareColumns fixes each
 * entry's width and column; every page then prints the caption row and sets the data tabs before
 * printing rows. A row prints its text cells first, then its memos from the row's top, then the
 * record's pictures once, and the grid is drawn after the row's height is known. A memo that runs
 * past the page bottom keeps its resume position in its entry, so the next page repeats only
 * unfinished memo columns. Numeric totals accumulate as text cells print and end the run as a
 * totals row, and PrintPage returns whether another page is needed.
 */
#include "ColumnsReport.h"

#include "dbase/Table.h"

namespace printing {

namespace {

// Tolerance for comparing widths and positions, so a sum that rounds just past a limit still
// counts as reaching it.
constexpr double epsilon = 1e-6;
constexpr double pictureInset = 0.1; // a picture keeps this much from its cell's sides

} // namespace

// m_kept starts as every entry; prepareColumns narrows it on the first page.
ColumnsReport::ColumnsReport(const RunSettings& settings, const ReportFields& fields, ReportRecords& records)
    : ReportRun(settings, fields, records), m_kept(m_entries.size())
{}

void ColumnsReport::BeforePrint(PageEngine& engine)
{
    ReportRun::BeforePrint(engine);
    // A run starts with no record's pictures printed; PrintPage keeps this set while a record's
    // memos continue, so pictures print only once per record.
    m_picturesPrinted = false;
}

// Widths in order until the printable width is used up: the column that crosses the right margin ends
// at it, and the columns after it are left out of this run.
void ColumnsReport::prepareColumns(const PageEngine& engine)
{
    const double available = engine.PageWidth() - engine.MarginLeft() - engine.MarginRight();
    double sum = 0;
    // column counts non-in-line entries from 0, and an in-line entry takes the column of the entry
    // before it, so column numbers match the tab stops setDataTabs sets in the same order.
    int column = -1;
    m_kept = m_entries.size();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (!entry.inLine) {
            if (sum + entry.width > available + epsilon) {
                // No width is left at all, so this entry and all after it are dropped. Example:
                // available 7.5 with widths 3, 3, 2.5: the third would end at 8.5, but the sum 6
                // is short of 7.5, so its width is cut to 1.5 and it is kept; with widths 3, 4.5,
                // 1 the third finds the sum at 7.5 and is dropped.
                if (sum >= available - epsilon) {
                    m_kept = i;
                    break;
                }
                entry.width = available - sum;
                entry.column = ++column;
                // In-line entries right after the trimmed one print inside its column, so they
                // stay kept.
                std::size_t j = i + 1;
                for (; j < m_entries.size() && m_entries[j].inLine; ++j)
                    m_entries[j].column = column;
                m_kept = j;
                break;
            }
            sum += entry.width;
            ++column;
        }
        entry.column = column;
    }
    // Only kept columns count, so PrintPage skips memo and picture work when none of them print.
    m_hasMemo = m_hasPicture = false;
    for (std::size_t i = 0; i < m_kept; ++i) {
        if (m_entries[i].inLine)
            continue;
        m_hasMemo = m_hasMemo || m_entries[i].isMemo();
        m_hasPicture = m_hasPicture || m_entries[i].isPicture();
    }
}

const TabStop& ColumnsReport::tabOf(const PageEngine& engine, const Entry& entry) const
{
    // A column number is also the index of its tab stop, since the tabs are set one per kept
    // non-in-line entry.
    return engine.TabAt(entry.column);
}

bool ColumnsReport::memoPending() const
{
    // A non-zero memoPosition is where a memo resumes on the next page; printMemoCells sets it
    // back to 0 once the memo is through.
    for (std::size_t i = 0; i < m_kept; ++i) {
        if (m_entries[i].memoPosition > 0)
            return true;
    }
    return false;
}

bool ColumnsReport::PrintPage(PageEngine& engine)
{
    engine.setStatusLine(0, QString::fromLatin1(PageStatus));
    engine.UpdateStatus();
    // Columns are fixed once, from the first page's size and margins, and kept for every later
    // page.
    if (engine.CurrentPage() == 1)
        prepareColumns(engine);
    printCaptionRow(engine);
    setDataTabs(engine);
    // Every page must take at least a line of what is left, or the run would never end.
    if (engine.LinesLeft() < 1 && (!noRecordLeft() || m_totalsPending))
        noRoom();
    // A page after the last record that could not take the totals row prints only that row.
    if (m_totalsPhase) {
        printTotalsRow(engine);
        return m_totalsPending;
    }
    const double bodyTop = engine.YPos();
    bool rowAllowed = true;
    while (engine.LinesLeft() > 0 && !noRecordLeft()) {
        const double rowTop = engine.YPos();
        double rowBottom = rowTop;
        // True when the previous page left a memo of the current record unfinished; then text
        // cells and pictures are not printed again.
        const bool continuing = memoPending();
        // Pictures are checked only before a record's first row; at the top of the body they are
        // always allowed, so a tall picture cannot push its record forward for ever.
        if (m_hasPicture && !m_picturesPrinted && !continuing)
            rowAllowed = picturesFit(engine, rowTop <= bodyTop + epsilon);
        if (!rowAllowed) {
            engine.setYPos(engine.PageHeight()); // the record starts on the next page
            break;
        }
        if (!continuing)
            printTextCells(engine);
        if (m_hasMemo)
            rowBottom = std::max(rowBottom, printMemoCells(engine, rowTop, continuing));
        engine.setYPos(rowBottom);
        const bool recordDone = !memoPending();
        if (m_hasPicture && !m_picturesPrinted) {
            // Pictures start at rowTop beside the text and memos, and the row ends at the lowest
            // of them.
            rowBottom = printPictureCells(engine, rowTop, rowBottom);
            m_picturesPrinted = true;
            engine.setYPos(rowBottom);
        }
        // The record is advanced only once every memo of it is through.
        if (recordDone) {
            moveToNextRecord();
            m_picturesPrinted = false;
            // A row that took no more than its text line ends here.
            if (!continuing && engine.YPos() <= rowTop + epsilon)
                engine.NewLine();
        }
        // The vertical lines run from the row's top to where it ended on this page, so a continued
        // row gets its own edges on each page.
        if (m_settings.printGrid)
            columnEdges(engine, rowTop, engine.YPos());
        if ((m_settings.printGrid && (recordDone || m_settings.singleRecord)) || engine.LinesLeft() == 0)
            ruleAcross(engine); // the row's bottom edge, or the page's
        engine.Idle();
        // Aborting ends the run: false means no more pages.
        if (engine.Aborted())
            return false;
        if (m_settings.singleRecord)
            break;
    }
    // A record pushed to the next page for its picture, or a single record whose memo goes on,
    // needs another page.
    if (!rowAllowed || (m_settings.singleRecord && memoPending()))
        return true;
    // Totals follow the last record; printTotalsRow leaves m_totalsPending set when the page has
    // no line left, and the true result brings a next page that prints only the totals.
    if (m_totalsPending && (noRecordLeft() || m_settings.singleRecord)) {
        m_totalsPhase = true;
        printTotalsRow(engine);
        return m_totalsPending;
    }
    // More pages follow only while records remain and the run is not limited to a single record.
    return !(noRecordLeft() || m_settings.singleRecord);
}

void ColumnsReport::printCaptionRow(PageEngine& engine)
{
    const bool grid = m_settings.printGrid;
    engine.ClearTabs();
    engine.setPen(qRgb(0, 0, 0), PageEngine::PixelWidth, Qt::SolidLine);
    bool first = true;
    for (std::size_t i = 0; i < m_kept; ++i) {
        if (m_entries[i].inLine)
            continue;
        // The first tab starts at the left margin and each later one (-1) follows the one before;
        // with a grid captions are centred in boxed cells, without one they are left aligned and
        // underlined.
        engine.SetTab(first ? engine.MarginLeft() : -1, grid ? Justify::Center : Justify::Left,
                      m_entries[i].width, 0, grid ? BoxAll : NoBoxLines);
        first = false;
    }
    if (m_settings.printCaptions) {
        engine.setBold(true);
        engine.setUnderline(!grid);
        engine.setFontColor(qRgb(0, 0, 0));
        for (std::size_t i = 0; i < m_kept; ++i) {
            const Entry& entry = m_entries[i];
            if (entry.inLine)
                continue;
            // Shortened from its end until it is narrower than its column.
            QString caption = engine.FitText(entry.field->caption, entry.width);
            while (!caption.isEmpty() && engine.TextWidth(caption) >= entry.width)
                caption.chop(1);
            if (grid) {
                engine.Tab(BoxAll, CaptionLineWidth);
                engine.Print(caption);
            } else {
                engine.Print(QLatin1Char('\t') + caption);
            }
        }
        engine.NewLine();
        restoreReportStyle(engine);
    } else if (grid) {
        ruleAcross(engine); // the table's top edge on this page
    }
}

void ColumnsReport::setDataTabs(PageEngine& engine)
{
    engine.ClearTabs();
    bool first = true;
    for (std::size_t i = 0; i < m_kept; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.inLine)
            continue;
        const bool followedByInLine = i + 1 < m_entries.size() && m_entries[i + 1].inLine;
        // A numeric column is right aligned unless in-line fields share it, since their text joins
        // its text.
        const Justify justify = entry.isNumeric() && !followedByInLine ? Justify::Right : Justify::Left;
        // The grid's lines between the cells are drawn once a row is complete (columnEdges).
        engine.SetTab(first ? engine.MarginLeft() : -1, justify, entry.width, cellMargin(), NoBoxLines);
        first = false;
    }
}

void ColumnsReport::printTextCells(PageEngine& engine)
{
    // Back to the first tab: each kept column then advances exactly one tab, so cells line up with
    // the tab stops.
    engine.ResetTabs();
    for (std::size_t i = 0; i < m_kept; ++i) {
        Entry& entry = m_entries[i];
        if (entry.inLine)
            continue;
        if (entry.isMemo() || entry.isPicture()) {
            // Memo and picture cells are left empty here and filled by printMemoCells and
            // printPictureCells.
            engine.Tab();
            continue;
        }
        if (entry.isNumeric() && m_totalsPending)
            entry.total += table().asNumber(static_cast<std::size_t>(entry.field->column));
        QString text = hostText(static_cast<int>(i));
        const double inner = entry.width - 2 * cellMargin();
        // A cell no wider than its two margins is printed without fitting.
        if (inner > 0)
            text = engine.FitText(text, inner);
        engine.Print(QLatin1Char('\t') + text);
    }
}

double ColumnsReport::printMemoCells(PageEngine& engine, double rowTop, bool continuing)
{
    double rowBottom = rowTop;
    for (std::size_t i = 0; i < m_kept; ++i) {
        Entry& entry = m_entries[i];
        // On a continuing page a memo already through (position 0) is skipped, so only unfinished
        // memos go on.
        if (entry.inLine || !entry.isMemo() || (continuing && entry.memoPosition == 0))
            continue;
        // Every memo starts at the row's top, side by side with the others.
        engine.setYPos(rowTop);
        MemoBuffer memo;
        memo.setText(ReportFields::memoText(table(), *entry.field));
        memo.setPosition(entry.memoPosition);
        const TabStop& tab = tabOf(engine, entry);
        const double x1 = tab.start + cellMargin();
        const double x2 = tab.end() - cellMargin();
        const int left = engine.LinesLeft();
        if (left < 1)
            continue;
        engine.PrintMemo(memo, x1, x2, left); // as much as the page takes
        // Position 0 marks the memo as done; otherwise the resume point is kept for the next page.
        entry.memoPosition = memo.empty() ? 0 : memo.position();
        rowBottom = std::max(rowBottom, engine.YPos());
    }
    return rowBottom;
}

const Picture& ColumnsReport::pictureOf(std::size_t entry)
{
    // A record's pictures are read once, though its row may be tried on two pages.
    const std::uint32_t record = table().recordNumber();
    if (record != m_picturesRecord) {
        m_pictures.clear();
        m_picturesRecord = record;
    }
    // Pictures are cached by entry index, so picturesFit and printPicture share one read even when
    // the row moves on to the next page; a new record number clears the cache.
    auto found = m_pictures.find(entry);
    if (found == m_pictures.end())
        found = m_pictures.emplace(entry, ReportFields::picture(table(), *m_entries[entry].field)).first;
    return found->second;
}

bool ColumnsReport::picturesFit(PageEngine& engine, bool pageTop)
{
    if (pageTop)
        return true; // at the top of a page a picture is made to fit
    const double space = engine.PageHeight() - engine.MarginBottom() - engine.YPos();
    for (std::size_t i = 0; i < m_kept; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.inLine || !entry.isPicture())
            continue;
        const QImage& image = pictureOf(i).image;
        if (image.isNull())
            continue;
        // The picture is scaled to its cell's width less the insets; e.g. a 2.0-wide cell and a
        // 400 by 300 image need 1.8 * 300 / 400 = 1.35 of height.
        const double height = (entry.width - 2 * pictureInset) * image.height() / image.width();
        // One picture too tall for the space left is enough to move the whole record on.
        if (height > space)
            return false;
    }
    return true;
}

double ColumnsReport::printPictureCells(PageEngine& engine, double rowTop, double rowBottom)
{
    for (std::size_t i = 0; i < m_kept; ++i) {
        const Entry& entry = m_entries[i];
        if (!entry.inLine && entry.isPicture())
            rowBottom = std::max(rowBottom, printPicture(engine, entry, rowTop));
    }
    return rowBottom;
}

// Scaled to the cell's width; made smaller when it would reach into the page's last lines.
double ColumnsReport::printPicture(PageEngine& engine, const Entry& entry, double y)
{
    // The entry's index is its distance from the start of m_entries, so entry must be an element
    // of it.
    const Picture& picture = pictureOf(static_cast<std::size_t>(&entry - m_entries.data()));
    const QImage& image = picture.image;
    if (image.isNull())
        return y;
    const double x = tabOf(engine, entry).start + cellMargin() + pictureInset;
    double width = entry.width - 2 * pictureInset;
    if (width <= 0)
        return y;
    double height = width * image.height() / image.width();
    // The picture may not reach into the last two lines above the bottom margin, less the insets.
    const double limit =
        engine.PageHeight() - engine.MarginBottom() - 2 * engine.LineHeight() - 2 * pictureInset;
    // Example: with limit 10, y 9 and height 1.35, the height becomes 1 and the 1.8 width shrinks
    // to 1 * 400 / 300, about 1.33, keeping the shape.
    if (y + height > limit) {
        height = limit - y;
        width = height * image.width() / image.height();
    }
    if (height <= 0)
        return y;
    engine.StretchDraw(QRectF(x, y, width, height), picture);
    // A line of space is left below the picture before the next row.
    return y + height + engine.LineHeight();
}

void ColumnsReport::printTotalsRow(PageEngine& engine)
{
    if (engine.LinesLeft() < 1)
        return; // the next page has them
    engine.setBold(true);
    engine.ResetTabs();
    for (std::size_t i = 0; i < m_kept; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.inLine)
            continue;
        // Numeric columns show their totals; the totals caption goes only in the first entry, and
        // only when that entry is not numeric; other cells advance one tab empty.
        if (entry.isNumeric())
            engine.Print(QLatin1Char('\t') + m_fields.numberText(entry.total, *entry.field));
        else if (i == 0)
            engine.Print(QLatin1Char('\t') + QString::fromLatin1(TotalsCaption));
        else
            engine.Print(QStringLiteral("\t"));
    }
    // Cleared only once printed, so PrintPage ends the run after this page.
    m_totalsPending = false;
    engine.NewLine();
    restoreReportStyle(engine);
    ruleAcross(engine);
}

void ColumnsReport::ruleAcross(PageEngine& engine)
{
    // The rule spans from the first tab's start to the last tab's end of whichever tabs are set
    // now.
    engine.ResetTabs();
    if (engine.TabCount() == 0)
        return;
    engine.Line(engine.TabAt(0).start, engine.YPos(), engine.TabAt(engine.TabCount() - 1).end(),
                engine.YPos());
}

void ColumnsReport::columnEdges(PageEngine& engine, double top, double bottom)
{
    if (bottom <= top + epsilon || engine.TabCount() == 0)
        return;
    // One line at the left edge of the first column, then one at the right edge of every column,
    // so neighbouring cells share a line.
    engine.Line(engine.TabAt(0).start, top, engine.TabAt(0).start, bottom);
    for (int i = 0; i < engine.TabCount(); ++i)
        engine.Line(engine.TabAt(i).end(), top, engine.TabAt(i).end(), bottom);
}

} // namespace printing
