/*
 * Prints a summary's groups as a boxed four-column table on letter-size pages through a page
 * engine. Run sets up the page and hands the report to Execute. BeforePrint restarts the walk, and
 * PrintPage prints one page each call, carrying the next group to print in m_next. A page returns
 * true while groups or the total row are still to come, and the last page ends with a bold total
 * row.
 */
#include "SummaryReport.h"

#include "printing/TReportRec.h"

namespace search {

namespace {

// Narrow: the count and percent columns are half an inch wide.
constexpr double cellMargin = 0.02;

printing::ReportFont arial(double size, quint8 style)
{
    // Only the size and style are set; every other font property keeps its default.
    printing::ReportFont font;
    font.size = size;
    font.style = style;
    return font;
}

} // namespace

SummaryReport::SummaryReport(const SummaryGroups& groups, const QString& byCaption,
                             const QStringList& headers)
    : m_groups(groups), m_title(QStringLiteral("Summary By ") + byCaption), m_headers(headers)
{}

bool SummaryReport::Run(printing::PageEngine& engine)
{
    // The margins leave 8.5 - 1 = 7.5 inches of width, which holds the 4.5 + 0.5 + 1 + 0.5 = 6.5
    // inches of columns.
    engine.setPage({8.5, 11}, false, QMarginsF(0.5, 1, 0.5, 1));
    return engine.Execute(*this);
}

void SummaryReport::BeforePrint(printing::PageEngine& engine)
{
    engine.setStatusFormat(m_statusFormat);
    // Resetting here makes a second Execute print from the first group again.
    m_next = 0;
}

void SummaryReport::setColumns(printing::PageEngine& engine) const
{
    using printing::Justify;
    engine.ClearTabs();
    engine.setPen(qRgb(0, 0, 0), printing::PageEngine::PixelWidth);
    engine.SetTab(1, Justify::Left, 4.5, cellMargin, printing::BoxAll);
    engine.SetTab(-1, Justify::Right, 0.5, cellMargin, printing::BoxAll);
    engine.SetTab(-1, Justify::Right, 1, cellMargin, printing::BoxAll);
    engine.SetTab(-1, Justify::Right, 0.5, cellMargin, printing::BoxAll);
}

void SummaryReport::printRow(printing::PageEngine& engine, const QStringList& cells) const
{
    // A text wider than its cell is shortened from its end, as a report's captions are.
    QString line;
    // A missing cell prints as empty text. The room for the text is the tab width less the margins
    // on both sides.
    for (int i = 0; i < 4; ++i)
        line += QLatin1Char('\t') + engine.FitText(cells.value(i), engine.TabAt(i).width - 2 * cellMargin);
    engine.Print(line);
    engine.NewLine();
}

bool SummaryReport::PrintPage(printing::PageEngine& engine)
{
    // Only the first page carries the title, followed by three blank lines.
    if (engine.CurrentPage() == 1) {
        engine.setFont(arial(14, printing::TReportRec::Bold | printing::TReportRec::Underline));
        engine.PrintCenter(m_title, engine.PageWidth() / 2);
        engine.setFont(arial(10, 0));
        engine.NewLine();
        engine.NewLine();
        engine.NewLine();
    } else {
        engine.setFont(arial(10, 0));
    }
    setColumns(engine);
    // A page must hold the header row and at least one more line.
    if (engine.LinesLeft() < 2)
        throw printing::ReportError("The page has no room for the summary.");
    engine.setFont(arial(10, printing::TReportRec::Bold | printing::TReportRec::Italic));
    printRow(engine, m_headers);
    engine.setFont(arial(10, 0));
    // The loop also stops when the page is full; the next call resumes at m_next.
    for (; m_next < m_groups.groups().size() && engine.LinesLeft() > 0; ++m_next) {
        printRow(engine, {m_groups.groups().at(m_next).key, m_groups.countText(m_next),
                          m_groups.sumText(m_next), m_groups.percentText(m_next)});
        engine.Idle();
        if (engine.Aborted())
            return false;
    }
    // When groups remain, or the last group filled the page, the total row goes onto a new page
    // that starts with just the header row.
    if (m_next < m_groups.groups().size() || engine.LinesLeft() < 1)
        return true;
    engine.setBold(true);
    printRow(engine, {QString::fromLatin1(TotalCaption), m_groups.totalCountText(), m_groups.totalSumText(),
                      QString()});
    return false;
}

} // namespace search
