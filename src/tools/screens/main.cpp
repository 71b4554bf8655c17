// Pictures of the report preview and the summary graph for the README: the windows of the program over
// a data root's catalog (the demo catalog), grabbed as they draw themselves.
//   tessary-screens DATA_ROOT OUTPUT_FOLDER
#include "dbase/Table.h"
#include "printing/PageFile.h"
#include "printing/ReportFields.h"
#include "printing/ReportRecords.h"
#include "printing/ReportRun.h"
#include "printing/RunSettings.h"
#include "printing/TReportList.h"
#include "printing/TRptPreviewForm.h"
#include "search/SummaryGroups.h"
#include "search/TPieGraphDlg.h"
#include "settings/FieldTexts.h"
#include "store/DatabaseFolder.h"
#include "store/DesignedCaptions.h"
#include "store/FileNames.h"

#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// In the demo catalog, the country is field 2 and the market value is field 9, which are columns 3
// and 10 when column numbers are field numbers plus one.
constexpr int countryColumn = 3;
constexpr int marketColumn = 10;

// Shows the window at the given size and waits until it is exposed. It then waits a further 300 ms
// so painting can finish, and grabs the window. The result is false if the window never appears or
// the image cannot be saved.
bool save(QWidget& window, const QSize& size, const QString& path)
{
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(300);
    return window.grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tessary-screens DATA_ROOT OUTPUT_FOLDER\n");
        return 2;
    }
    // The catalog and its report templates are read from the DATA folder under the given data
    // root.
    const QString data = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/DATA");
    const QString output = QString::fromLocal8Bit(argv[2]);
    try {
        QStringList captions = settings::LoadCaptions(data);
        // An empty caption list falls back to the designed captions, so the report and the graph
        // title still have field names.
        if (captions.isEmpty())
            captions = store::DesignedCaptions();
        dbase::Table table;
        table.open(store::localPath(data), "data.dbf", false, "IDX0");

        // The preview of the columns report on its first page.
        printing::TReportList templates;
        templates.Load(data);
        const int insurance = templates.Find(QStringLiteral("Insurance list"));
        if (insurance < 0)
            throw std::runtime_error("the demo catalog has no report template \"Insurance list\"");
        QTemporaryDir pages;
        const QString pageFile = pages.filePath(printing::PageFileName);
        {
            const printing::ReportFields fields(table, captions, {});
            printing::ReportRecords records(table);
            auto run = printing::ReportRun::create(printing::RunSettingsOf(templates.Item(insurance)), fields,
                                                   records);
            printing::PageFileWriter writer(pageFile);
            printing::PageEngine engine(writer);
            run->Run(engine);
        }
        printing::TRptPreviewForm preview(pageFile, false);
        preview.resize(900, 680);
        preview.show();
        // The zoom is set after show, once the preview has its final size.
        preview.zoomToPageWidth();
        if (!save(preview, {900, 680}, output + QStringLiteral("/report-preview.png")))
            throw std::runtime_error("the preview could not be grabbed");

        // The summary of the market value by country, as bars.
        table.setActiveTag({});
        search::SummaryGroups groups;
        // Groups every record by country and sums its market value; -1 is passed for the third
        // member.
        groups.Collect(table, {countryColumn, marketColumn, -1, store::FilterScope::AllRecords});
        // Groups are sorted by their summed value, and at most 12 bars are shown per page of the
        // graph.
        groups.Sort(search::SummaryGroups::Order::Value);
        search::SummarySettings settings;
        settings.GraphItemsPerPage = 12;
        TPieGraphDlg graph(groups.keys(), groups.sumTexts(), QStringLiteral("Summary By ") + captions.at(1),
                           settings);
        if (!save(graph, {900, 600}, output + QStringLiteral("/summary-graph.png")))
            throw std::runtime_error("the graph could not be grabbed");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessary-screens: %s\n", error.what());
        return 1;
    }
    return 0;
}
