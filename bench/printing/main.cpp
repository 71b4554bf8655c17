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
#include "search/SummaryGroups.h"
#include "StampGenerator.h"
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

constexpr int description = 2;
constexpr int country = 3;
constexpr int cost = 9;
constexpr int smallPicture = 11;
constexpr int notes = 22;

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Processor time of this process in ms: what a loaded machine's other work does not inflate.
double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The fastest of rounds of the work: wall ms and processor ms of that round.
std::pair<double, double> fastest(int rounds, const std::function<void()>& work)
{
    std::pair<double, double> best{1e12, 1e12};
    for (int round = 0; round < rounds; ++round) {
        const double processor = processorMilliseconds();
        const double wall = milliseconds(work);
        if (wall < best.first)
            best = {wall, processorMilliseconds() - processor};
    }
    return best;
}

// Resident memory of this process in MB.
double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// A small picture as the picture fields store it: a BMP image of a stamp-like panel.
QByteArray stampBitmap(int index)
{
    QImage image(96, 120, QImage::Format_RGB888);
    image.fill(QColor::fromHsv((index * 47) % 360, 120, 200));
    QPainter painter(&image);
    painter.fillRect(image.rect().adjusted(10, 10, -10, -10), QColor::fromHsv((index * 91) % 360, 160, 140));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The generated catalog; its small pictures (a tenth of the records) become real bitmaps.
void makeCatalog(const std::string& folder, int records)
{
    const store::TemplateTable layout = store::recordTemplate();
    dbase::createTable(folder, "data.dbf", layout.fields, layout.tags);
    dbase::Table table;
    table.open(folder, "data.dbf");
    bench::appendStamps(table, layout.fields, records, 1);
    std::vector<QByteArray> bitmaps;
    for (int i = 0; i < 16; ++i)
        bitmaps.push_back(stampBitmap(i));
    int n = 0;
    for (table.first(); !table.eof(); table.next()) {
        if (table.isNull(smallPicture))
            continue;
        table.edit();
        store::setColumnBlob(table, smallPicture, bitmaps[static_cast<std::size_t>(n++) % bitmaps.size()]);
        table.post();
    }
}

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

// The reference: the same texts and pictures, read from the same records, drawn with plain QPainter
// calls on a PDF writer, one record a row, a new page when the row does not fit.
int plainPainterReport(dbase::Table& table, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const double dots = writer.resolution();
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    const double line = QFontMetricsF(font, &writer).lineSpacing();
    const double top = dots;
    const double bottom = 10 * dots;
    const double columns[] = {0.5 * dots, 2.5 * dots, 3.8 * dots, 5.0 * dots, 7.0 * dots};
    double y = top;
    int pages = 1;
    for (table.first(); !table.eof(); table.next()) {
        const QStringList memo = store::columnMemoLines(table, notes);
        const QImage picture = QImage::fromData(store::columnBlob(table, smallPicture));
        const double pictureHeight = picture.isNull() ? 0 : 0.8 * dots * picture.height() / picture.width();
        const double height = std::max({line, memo.size() * line, pictureHeight});
        if (y + height > bottom) {
            writer.newPage();
            ++pages;
            y = top;
        }
        painter.drawText(QPointF(columns[0], y + line), store::columnText(table, description));
        painter.drawText(QPointF(columns[1], y + line), store::columnText(table, country));
        painter.drawText(QPointF(columns[2], y + line), QString::number(table.asNumber(cost), 'f', 2));
        for (int i = 0; i < memo.size(); ++i)
            painter.drawText(QPointF(columns[3], y + (i + 1) * line), memo.at(i));
        if (!picture.isNull())
            painter.drawImage(QRectF(columns[4] + 0.1 * dots, y, 0.8 * dots, pictureHeight), picture);
        painter.drawLine(QPointF(columns[0], y + height), QPointF(8 * dots, y + height));
        y += height + line / 4;
    }
    return pages;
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

void row(const char* step, double ms, double goal, double reference, const char* note = "")
{
    const char* met = goal <= 0 ? "" : ms <= goal ? "yes" : "NO";
    std::printf("| %-58s | %9.1f | %6.0f | %-3s | %5.2f | %s |\n", step, ms, goal, met, ms / reference, note);
}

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
    std::printf("| %-58s | %9s | %6s | %-3s | %5s | %s |\n", "Step", "ms", "Goal", "Met", "Ratio", "Note");
    std::printf("|---|---:|---:|---|---:|---|\n");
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
