/*
 * Holds what the rows and columns layouts share; create picks ColumnsReport or RowsReport from the
 * settings. Run sets the engine's page, checks that the margins leave room, and hands itself to
 * the engine as the handler of its events. BeforePrint resets the record walk and the totals.
 * PrintHeader and PrintFooter draw the page-number line and the title, and AfterPrint calls the
 * end hook. The layouts use the record, font and entry helpers while printing the body.
 */
#include "ReportRun.h"

#include "ColumnsReport.h"
#include "ReportRecords.h"
#include "RowsReport.h"

#include <QDate>
#include <QLocale>

namespace printing {

namespace {

ReportFont smallArial()
{
    ReportFont font;
    font.size = 8;
    return font;
}

} // namespace

std::unique_ptr<ReportRun> ReportRun::create(const RunSettings& settings, const ReportFields& fields,
                                             ReportRecords& records)
{
    if (settings.columnsLayout)
        return std::unique_ptr<ReportRun>(new ColumnsReport(settings, fields, records));
    return std::unique_ptr<ReportRun>(new RowsReport(settings, fields, records));
}

ReportRun::ReportRun(const RunSettings& settings, const ReportFields& fields, ReportRecords& records)
    : m_settings(settings), m_fields(fields), m_records(records)
{
    for (const ReportEntry& definition : settings.entries) {
        const ReportField* field = fields.field(definition.FieldIndex);
        // Dropped entries make m_entries shorter than the definition's list, so positions in it
        // can differ from the definition's.
        if (!field)
            continue; // a field this table does not have
        Entry entry;
        entry.field = field;
        // The first entry never shares a line: there is nothing before it.
        entry.inLine = definition.InLine && !m_entries.empty();
        // Widths are stored in hundredths; without centimetres, a Width of 150 becomes 1.5 inches.
        entry.width = definition.Width / 100.0 / (settings.centimetres ? CentimetresPerInch : 1.0);
        m_entries.push_back(entry);
    }
}

ReportRun::~ReportRun() = default;

bool ReportRun::Run(PageEngine& engine)
{
    engine.setPage(m_settings.pageSize(), m_settings.landscape, m_settings.margins);
    // A zero or negative printable width or height throws before any page is started.
    if (engine.PageWidth() - engine.MarginLeft() - engine.MarginRight() <= 0)
        throw ReportError(WidthCheckMessage);
    if (engine.PageHeight() - engine.MarginTop() - engine.MarginBottom() <= 0)
        throw ReportError(HeightCheckMessage);
    return engine.Execute(*this);
}

dbase::Table& ReportRun::table() const
{
    return m_records.table();
}

bool ReportRun::noRecordLeft() const
{
    return m_records.atEnd();
}

void ReportRun::moveToNextRecord()
{
    // With a single record the cursor stays where it is.
    if (!m_settings.singleRecord)
        m_records.next();
}

void ReportRun::noRoom() const
{
    throw ReportError("The page has no room for a line of the report: make the margins or the font smaller.");
}

void ReportRun::useReportFont(PageEngine& engine) const
{
    engine.setFont(m_settings.font);
}

void ReportRun::restoreReportStyle(PageEngine& engine) const
{
    ReportFont font = engine.font();
    // Keeps the engine's current face and size and takes only the report's style and colour.
    font.style = m_settings.font.style;
    font.color = m_settings.font.color;
    engine.setFont(font);
}

QString ReportRun::hostText(int host) const
{
    QString text = m_fields.valueText(table(), *m_entries[static_cast<std::size_t>(host)].field);
    // Appends entries until the first one that is not in line. With A, B (in line), C (in line)
    // and D, hostText(0) gives "A  B  C".
    for (std::size_t j = static_cast<std::size_t>(host) + 1; j < m_entries.size() && m_entries[j].inLine; ++j)
        text += QStringLiteral("  ") + m_fields.valueText(table(), *m_entries[j].field);
    return text;
}

void ReportRun::BeforePrint(PageEngine& engine)
{
    engine.setStatusFormat(QString::fromLatin1(StatusFormat));
    // Clears both status lines that StatusFormat shows as %0 and %1.
    engine.setStatusLine(0, {});
    engine.setStatusLine(1, {});
    // For a single record neither the start hook nor first() runs, so the report prints the record
    // under the cursor.
    if (!m_settings.singleRecord) {
        if (reportStart)
            reportStart();
        m_records.first();
    }
    int numeric = 0;
    for (Entry& entry : m_entries) {
        entry.total = 0;
        entry.memoPosition = 0;
        // Only numeric entries standing on their own line decide whether totals are printed.
        if (entry.isNumeric() && !entry.inLine)
            ++numeric;
    }
    m_totalsPending = m_settings.totals && numeric > 0;
    m_totalsPhase = false;
    m_totalsResume = 0;
}

void ReportRun::PrintHeader(PageEngine& engine)
{
    if (m_settings.pageNumberOption == TReportRec::PageNumbersAtTop) {
        engine.setFont(smallArial());
        // The page-number line sits one line above the top margin, inside the margin.
        engine.setSectionTop(engine.MarginTop() - engine.LineHeight());
        engine.PrintHeader(QStringLiteral("Date ") +
                               QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                           Justify::Left);
        engine.PrintHeader(QStringLiteral("Page %1").arg(engine.CurrentPage()), Justify::Right);
    }
    engine.setSectionTop(engine.MarginTop());
    // The title prints on page 1, and on every page when titleOption is 1.
    if (!m_settings.title.isEmpty() && (engine.CurrentPage() == 1 || m_settings.titleOption == 1)) {
        ReportFont title;
        title.size = 24;
        title.style = TReportRec::Underline;
        engine.setFont(title);
        engine.Home();
        // The title is centred on half the page width, not between the margins.
        engine.PrintCenter(m_settings.title, engine.PageWidth() / 2);
        useReportFont(engine);
        engine.NewLine();
        engine.NewLine();
    } else {
        useReportFont(engine);
        engine.Home();
    }
}

void ReportRun::PrintFooter(PageEngine& engine)
{
    if (m_settings.pageNumberOption != TReportRec::PageNumbersAtBottom)
        return;
    // Saving and restoring the font lets the body keep its font after the small footer font.
    const ReportFont saved = engine.font();
    engine.setFont(smallArial());
    // The footer sits one line below the bottom margin, inside the margin.
    engine.setSectionBottom(engine.PageHeight() - engine.MarginBottom() + engine.LineHeight());
    engine.PrintFooter(QStringLiteral("Date ") +
                           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                       Justify::Left);
    engine.PrintFooter(QStringLiteral("Page %1").arg(engine.CurrentPage()), Justify::Right);
    engine.setFont(saved);
}

void ReportRun::AfterPrint(PageEngine&)
{
    if (!m_settings.singleRecord && reportEnd)
        reportEnd();
}

} // namespace printing
