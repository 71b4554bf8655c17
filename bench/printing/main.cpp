// Reports on a generated catalog, each timed beside a reference measured in the same run:
// - a columns report with a memo and a picture column over the catalog into a PDF, against plain QPainter
//   calls that draw the same texts and pictures on a QPdfWriter;
// - the preview's page file: the first page shown after the run, and pages turned anywhere in it;
// - the memory of a run, early and late in its pages;
// - the summary grouping every record by country, against a plain scan of the country column.
//   printing_bench [report records] [summary records]
#include "dbase/Table.h"
#include "printing/FontMeasure.h"
#include "printing/PageFile.h"
#include "printing/PagePainter.h"
#include "printing/ReportFields.h"
#include "printing/ReportRecords.h"
#include "printing/ReportRun.h"
#include "printing/RunSettings.h"
#include "PrintingBench.h"
#include "search/SummaryGroups.h"
#include "store/ColumnValues.h"
#include "store/DesignedCaptions.h"
#include "store/TemplateTables.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <string>

namespace {

using namespace bench;

printing::TReportRec reportDefinition()
{
    printing::TReportRec report;
    report.AddEntry(description - 2, 200);
    report.AddEntry(country - 2, 130);
    report.AddEntry(cost - 2, 120);
    report.AddEntry(notes - 2, 200);
    report.AddEntry(smallPicture - 2, 100);
    report.MarginLeft = report.MarginRight = QStringLiteral("0.5");
    report.Title = QStringLiteral("Insurance list");
    return report;
}

// Runs the report over the table into the sink, as the first report of a run of the program would.
void runReport(dbase::Table& table, printing::PageSink& sink)
{
    printing::FontMeasure::forgetWidths();
    const printing::ReportFields fields(table, store::DesignedCaptions(), {});
    printing::ReportRecords records(table);
    auto run = printing::ReportRun::create(printing::RunSettingsOf(reportDefinition()), fields, records);
    printing::PageEngine engine(sink);
    run->Run(engine);
}

// A page of the page file as the preview shows it at 100 % on a 96-dpi screen.
double showPage(printing::PageFileReader& reader, int number)
{
    return milliseconds([&] {
        const printing::PageRecord page = reader.page(number);
        QImage screen(static_cast<int>(page.size.width() * 96), static_cast<int>(page.size.height() * 96),
                      QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        printing::DrawPage(painter, page, 96);
    });
}

// Notes the memory at every page, on the way to the real destination.
class MemoryWatch : public printing::PageSink
{
public:
    explicit MemoryWatch(printing::PageSink& target) : m_target(target) {}
    void begin(const QSizeF& size, bool landscape) override { m_target.begin(size, landscape); }
    void page(const printing::PageRecord& page) override
    {
        m_target.page(page);
        rss.push_back(residentMegabytes());
    }
    void finish(bool aborted) override { m_target.finish(aborted); }

    std::vector<double> rss;

private:
    printing::PageSink& m_target;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int reportRecords = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int summaryRecords = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    const std::string reportFolder = dir.filePath("report").toStdString();
    const std::string summaryFolder = dir.filePath("summary").toStdString();
    QDir().mkpath(dir.filePath("report"));
    QDir().mkpath(dir.filePath("summary"));
    std::printf("catalogs of %d and %d records made in %.1f s\n", reportRecords, summaryRecords,
                milliseconds([&] {
                    makeCatalog(reportFolder, reportRecords);
                    makeCatalog(summaryFolder, summaryRecords);
                }) / 1000);
    dbase::Table table;
    table.open(reportFolder, "data.dbf");
    printing::FontMeasure::of(printing::ReportFont()); // fonts are found once per process

    // The report and its reference, twice each in turn; the faster run of each counts.
    double reference = 1e12;
    double report = 1e12;
    int referencePages = 0;
    int reportPages = 0;
    for (int round = 0; round < 2; ++round) {
        reference = std::min(reference, milliseconds([&] {
                                 referencePages = plainPainterReport(table, dir.filePath("plain.pdf"));
                             }));
        report = std::min(report, milliseconds([&] {
                              printing::PdfPages pdf(dir.filePath("report.pdf"));
                              runReport(table, pdf);
                          }));
    }
    {
        printing::PageRecorder counter;
        runReport(table, counter);
        reportPages = static_cast<int>(counter.pages.size());
    }

    // The preview: the run into the page file, then its first page and pages anywhere.
    const QString pageFile = dir.filePath(printing::PageFileName);
    std::vector<double> rss;
    const double toPageFile = milliseconds([&] {
        printing::PageFileWriter writer(pageFile);
        MemoryWatch watch(writer);
        runReport(table, watch);
        rss = watch.rss;
    });
    double firstPage = 0;
    const double openAndFirst = milliseconds([&] {
        printing::PageFileReader reader(pageFile);
        firstPage = showPage(reader, 1);
    });
    printing::PageFileReader reader(pageFile);
    double slowestTurn = 0;
    for (int number :
         {2, reader.pageCount() / 2, reader.pageCount(), 1, reader.pageCount() - 1, reader.pageCount() / 3})
        slowestTurn = std::max(slowestTurn, showPage(reader, std::clamp(number, 1, reader.pageCount())));

    // The summary by country.
    dbase::Table summaryTable;
    summaryTable.open(summaryFolder, "data.dbf");
    int nonEmpty = 0;
    const auto [scan, scanProcessor] = fastest(3, [&] {
        nonEmpty = 0;
        for (summaryTable.first(); !summaryTable.eof(); summaryTable.next())
            nonEmpty += !store::columnText(summaryTable, country).isEmpty();
    });
    search::SummaryGroups groups;
    const auto [summary, summaryProcessor] = fastest(3, [&] {
        groups.Collect(summaryTable, {country, cost, -1, store::FilterScope::AllRecords});
        groups.Sort(search::SummaryGroups::Order::Name);
    });

    std::printf("report: %d pages (reference %d pages), %lld countries in %d records\n\n", reportPages,
                referencePages, static_cast<long long>(groups.groups().size()), nonEmpty);
    tableHeader();
    row("reference: plain QPainter calls on a QPdfWriter", reference, 0, reference);
    row("columns report into a PDF", report, 1.5 * reference, reference, "goal: 1.5 x the reference");
    row("columns report into the preview's page file", toPageFile, 0, reference);
    row("preview: page file opened, first page shown", openAndFirst, 200, reference);
    row("preview: slowest of six page turns", slowestTurn, 100, reference);
    char memory[96];
    std::snprintf(memory, sizeof memory, "resident MB after page 10: %.1f, after page %zu: %.1f",
                  rss.size() > 10 ? rss[9] : 0.0, rss.size(), rss.empty() ? 0.0 : rss.back());
    row("memory during the page-file run", 0, 0, reference, memory);
    char processor[64];
    std::snprintf(processor, sizeof processor, "processor %.1f ms", scanProcessor);
    row("reference: scan of the country column", scan, 0, scan, processor);
    std::snprintf(processor, sizeof processor, "processor %.1f ms", summaryProcessor);
    row("summary by country, sorted by name", summary, 300, scan, processor);
    return 0;
}
