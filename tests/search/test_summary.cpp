/*
 * Tests the summary feature: SummaryGroups groups records by one column and totals a numeric
 * column, optionally weighted by a quantity column and limited to a filter scope. It also drives
 * TPieGraphDlg's slices and paging, TSummaryDlg's grid and totals, and SummaryReport's PDF output.
 * The SummaryGroups tests go through summarize, which reads the catalog's data file through a
 * separate table, and check results through rows and the groups' text methods. The report test
 * reads the PDF back with the pdftotext tool, so that test needs the tool installed.
 */
#include "AnsweredBoxes.h"
#include "printing/PagePainter.h"
#include "search/SummaryGroups.h"
#include "search/SummaryReport.h"
#include "search/TPieGraphDlg.h"
#include "search/TSummaryDlg.h"
#include "SearchCatalog.h"

#include <gtest/gtest.h>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using search::SummaryGroups;

namespace {

// A summary of the catalog's records by a column, summing the cost.
SummaryGroups summarize(SearchCatalog& catalog, int byColumn,
                        store::FilterScope scope = store::FilterScope::AllRecords,
                        SummaryGroups::Order order = SummaryGroups::Order::Name)
{
    // A table of its own on the catalog's data file, so the catalog's browse table and its
    // position are left alone.
    dbase::Table table;
    table.open(store::localPath(catalog.session.folders.database), "data.dbf");
    SummaryGroups groups;
    // Groups by byColumn and sums cost; -1 passes no quantity column, so each record counts once.
    groups.Collect(table, {byColumn, column::cost, -1, scope});
    groups.Sort(order);
    return groups;
}

struct Row
{
    QString key;
    int count;
    QString sum;
    QString percent;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of rows.
    bool operator==(const Row&) const = default;
};

std::vector<Row> rows(const SummaryGroups& groups)
{
    std::vector<Row> result;
    for (int i = 0; i < groups.groups().size(); ++i)
        result.push_back({groups.groups().at(i).key, groups.groups().at(i).totals.Count, groups.sumText(i),
                          groups.percentText(i)});
    return result;
}

// Twenty-eight captions in field order. Index 7 is Cost and index 8 is Market Value, matching
// SummaryValueField 8 and 9, which count fields from 1.
QStringList captions()
{
    QStringList names;
    for (int i = 1; i <= 28; ++i)
        names.append(QStringLiteral("Field %1").arg(i));
    names[0] = QStringLiteral("Description");
    names[1] = QStringLiteral("Country");
    names[5] = QStringLiteral("Issued");
    names[7] = QStringLiteral("Cost");
    names[8] = QStringLiteral("Market Value");
    return names;
}

QString popplerText(const QString& pdf)
{
    QProcess process;
    // -layout keeps columns apart with spaces, and "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 60 seconds; if the tool cannot run, the output read below is empty and the
    // report checks fail.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(Summary, KeysCompareWithoutLetterCaseAndKeepTheFirstSpelling)
{
    SearchCatalog catalog;
    catalog.add({.description = QStringLiteral("Mint"), .cost = 2});
    catalog.add({.description = QStringLiteral("Used"), .cost = 1});
    catalog.add({.description = QStringLiteral("mint"), .cost = 5});
    const SummaryGroups groups = summarize(catalog, column::description);
    // "Mint" and "mint" form one group under the first spelling: 2 + 5 = 7 of the total 8 gives
    // 87.5%, and Used's 1 gives 12.5%.
    EXPECT_EQ(rows(groups), (std::vector<Row>{{"Mint", 2, "7.00", "87.5"}, {"Used", 1, "1.00", "12.5"}}));
    EXPECT_EQ(groups.totalCountText(), "3");
    EXPECT_EQ(groups.totalSumText(), "8.00");
}

TEST(Summary, DatesGroupByMonthAndTheBlankDateIsDayZero)
{
    SearchCatalog catalog;
    catalog.add({.cost = 1, .issued = QDate(1998, 5, 3)});
    catalog.add({.cost = 2, .issued = QDate(1998, 5, 28)});
    catalog.add({.cost = 4, .issued = QDate(1998, 6, 1)});
    catalog.add({.cost = 8});
    const SummaryGroups groups = summarize(catalog, column::issued);
    // Keys read year/month; the record with no date is grouped as "99/12" and sums 8.
    EXPECT_EQ(groups.keys(), (QStringList{"98/05", "98/06", "99/12"}));
    EXPECT_EQ(groups.sumTexts(), (QStringList{"3.00", "4.00", "8.00"}));
}

TEST(Summary, SortByValuePutsTheLaterOfEqualSumsFirst)
{
    SearchCatalog catalog;
    catalog.add({.description = QStringLiteral("A"), .cost = 5});
    catalog.add({.description = QStringLiteral("B"), .cost = 7});
    catalog.add({.description = QStringLiteral("C"), .cost = 5});
    const SummaryGroups groups =
        summarize(catalog, column::description, store::FilterScope::AllRecords, SummaryGroups::Order::Value);
    // B's 7 comes first; of the equal sums of 5, C, added after A, comes before A.
    EXPECT_EQ(groups.keys(), (QStringList{"B", "C", "A"}));
}

TEST(Summary, AllSumsZeroGiveZeroSharesAndAnEmptyPie)
{
    SearchCatalog catalog;
    catalog.add({.description = QStringLiteral("A")});
    catalog.add({.description = QStringLiteral("B")});
    const SummaryGroups groups = summarize(catalog, column::description);
    // With every sum 0, each share is shown as 0.0 rather than computed.
    EXPECT_EQ(groups.percentText(0), "0.0");
    EXPECT_EQ(groups.percentText(1), "0.0");
    search::SummarySettings settings;
    TPieGraphDlg graph(groups.keys(), groups.sumTexts(), QStringLiteral("Summary By Description"), settings);
    EXPECT_TRUE(graph.pieSlices().isEmpty());
}

TEST(Summary, FilterScopesCountTheirMarksOnly)
{
    SearchCatalog catalog;
    catalog.add({.description = QStringLiteral("A"), .cost = 1, .mark = QStringLiteral("0")});
    catalog.add({.description = QStringLiteral("B"), .cost = 2, .mark = QStringLiteral("1")});
    catalog.add({.description = QStringLiteral("C"), .cost = 4, .mark = QStringLiteral("2")});
    catalog.add({.description = QStringLiteral("D"), .cost = 8, .mark = QStringLiteral("3")});
    const struct
    {
        store::FilterScope scope;
        QStringList keys;
    } cases[] = {
        {store::FilterScope::AllRecords, {"A", "B", "C", "D"}},
        {store::FilterScope::NormalFilter, {"C", "D"}},
        {store::FilterScope::ReversedFilter, {"A", "B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summarize(catalog, column::description, c.scope).keys(), c.keys);
}

TEST(Summary, QuantityFieldWeightsEachRecord)
{
    SearchCatalog catalog;
    // The catalog number holds the quantity: "3", "x" (unreadable, 0) and blank (0).
    catalog.add({.description = QStringLiteral("A"), .cost = 2, .catalogNo = QStringLiteral("3")});
    catalog.add({.description = QStringLiteral("A"), .cost = 5, .catalogNo = QStringLiteral("x")});
    catalog.add({.description = QStringLiteral("B"), .cost = 1});
    dbase::Table table;
    table.open(store::localPath(catalog.session.folders.database), "data.dbf");
    SummaryGroups groups;
    groups.Collect(table,
                   {column::description, column::cost, column::catalogNo, store::FilterScope::AllRecords});
    // Group A counts quantities 3 + 0 = 3 and sums 2 × 3 + 5 × 0 = 6, all of the total, so 100.0%.
    // B's blank quantity gives count 0 and sum 0.
    EXPECT_EQ(rows(groups), (std::vector<Row>{{"A", 3, "6.00", "100.0"}, {"B", 0, "0.00", "0.0"}}));
}

TEST(SummaryGraph, PieGathersSmallSharesIntoOtherLast)
{
    search::SummarySettings settings;
    // Of a total of 100, Tiny 1 and Small 2 are gathered into one OTHER slice of 3 placed last,
    // while Big and Middle keep their given order.
    TPieGraphDlg graph({"Big", "Tiny", "Middle", "Small"}, {"80.00", "1.00", "17.00", "2.00"},
                       QStringLiteral("Summary By Country"), settings);
    const QList<TPieGraphDlg::Slice> slices = graph.pieSlices();
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[0].label, "Big");
    EXPECT_EQ(slices[1].label, "Middle");
    EXPECT_EQ(slices[2].label, "OTHER");
    EXPECT_DOUBLE_EQ(slices[2].value, 3);
    // The pie view hides the axis labels, the items-per-page edit, its update button and the
    // paging buttons.
    graph.ChartGroup->button(TPieGraphDlg::Pie)->click();
    EXPECT_TRUE(graph.AxisLabelsBox->isHidden());
    EXPECT_TRUE(graph.ItemsEdit->isHidden());
    EXPECT_TRUE(graph.UpdateButton->isHidden());
    EXPECT_TRUE(graph.PreviousButton->isHidden());
}

TEST(SummaryGraph, ItemsPerPageAndPaging)
{
    search::SummarySettings settings;
    QStringList keys;
    QStringList sums;
    for (int i = 1; i <= 25; ++i) {
        keys.append(QStringLiteral("K%1").arg(i));
        sums.append(QStringLiteral("%1.00").arg(i));
    }
    TPieGraphDlg graph(keys, sums, QStringLiteral("Summary By Country"), settings);
    // Twenty-five keys at ten a page make 3 pages; two Next clicks reach the last page, which
    // shows K21 to K25.
    EXPECT_EQ(graph.pageCount(), 3); // ten a page
    EXPECT_EQ(graph.shownKeys().first(), "K1");
    EXPECT_FALSE(graph.PreviousButton->isHidden());
    EXPECT_FALSE(graph.PreviousButton->isEnabled());
    EXPECT_TRUE(graph.NextButton->isEnabled());
    graph.NextButton->click();
    graph.NextButton->click();
    EXPECT_EQ(graph.shownKeys(), (QStringList{"K21", "K22", "K23", "K24", "K25"}));
    EXPECT_FALSE(graph.NextButton->isEnabled());
    // Both "0" and an empty entry are raised to 1 item a page, written back to the settings and
    // the edit, giving 25 pages.
    for (const char* typed : {"0", ""}) {
        graph.ItemsEdit->setText(QString::fromLatin1(typed));
        graph.UpdateButton->click();
        EXPECT_EQ(settings.GraphItemsPerPage, 1) << typed;
        EXPECT_EQ(graph.ItemsEdit->text(), "1");
        EXPECT_EQ(graph.pageCount(), 25);
    }
    // Thirty items a page fit all 25 keys on one page, and the Next button is then hidden.
    graph.ItemsEdit->setText(QStringLiteral("30"));
    graph.UpdateButton->click();
    EXPECT_EQ(graph.pageCount(), 1);
    EXPECT_TRUE(graph.NextButton->isHidden());
}

TEST(SummaryGraph, PrintRectKeepsTheWindowsShape)
{
    const QRectF rect = TPieGraphDlg::printRect(QRectF(0, 0, 1000, 1400), QSize(800, 400));
    // On a 1000 × 1400 page the rect starts a tenth of the page in at (100, 140), and at 800 wide
    // it keeps the window's 2:1 shape with a height of 400.
    EXPECT_EQ(rect, QRectF(100, 140, 800, 400));
}

TEST(SummaryWindow, ChoosingAFieldFillsTheGridAndTotals)
{
    SearchCatalog catalog;
    catalog.add({.description = QStringLiteral("Mint"), .country = QStringLiteral("Chile"), .cost = 5});
    catalog.add({.description = QStringLiteral("mint"), .country = QStringLiteral("Peru"), .cost = 7});
    catalog.add({.description = QStringLiteral("Used"), .country = QStringLiteral("Chile"), .cost = 5});
    search::SummarySettings settings;
    settings.SummaryValueField = 8; // the cost
    TSummaryDlg dialog(catalog.session.folders.database, QStringLiteral("data.dbf"), captions(),
                       store::FilterScope::AllRecords, settings);
    EXPECT_EQ(dialog.windowTitle(), "Summary");
    // No grouping column is chosen until the user picks one.
    EXPECT_EQ(dialog.SummaryByBox->currentIndex(), -1);
    EXPECT_FALSE(dialog.NumericFieldBox->isHidden()); // cost, market value and custom 5
    EXPECT_EQ(dialog.NumericFieldBox->currentText(), "Cost");
    {
        // ModalWatcher collects the texts of the message boxes shown in this block; graph and
        // print each show the empty-list message while nothing is grouped.
        ModalWatcher boxes;
        dialog.GraphButton->click();
        dialog.PrintButton->click();
        EXPECT_EQ(boxes.texts(), (QStringList{TSummaryDlg::EmptyListMessage, TSummaryDlg::EmptyListMessage}));
    }
    dialog.SummaryByBox->setCurrentIndex(dialog.SummaryByBox->findText("Description"));
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the test
    // emits it to run the dialog's handler.
    emit dialog.SummaryByBox->activated(dialog.SummaryByBox->currentIndex());
    EXPECT_EQ(dialog.Grid->horizontalHeaderItem(0)->text(), "Description");
    EXPECT_EQ(dialog.Grid->horizontalHeaderItem(2)->text(), "Cost");
    EXPECT_EQ(dialog.Grid->item(0, 0)->text(), "Mint");
    // Mint and mint add 5 + 7 = 12; Used's 5 of the total 17 gives the 29.4 share in row 1.
    EXPECT_EQ(dialog.Grid->item(0, 2)->text(), "12.00");
    EXPECT_EQ(dialog.Grid->item(1, 3)->text(), "29.4");
    EXPECT_GE(dialog.Grid->rowCount(), 3);
    EXPECT_EQ(dialog.TotalCountLabel->text(), "3");
    EXPECT_EQ(dialog.TotalSumLabel->text(), "17.00");
    // Button 1 sorts by value; Mint's 12 still leads Used's 5.
    dialog.SortByGroup->button(1)->click();
    EXPECT_EQ(dialog.Grid->item(0, 0)->text(), "Mint");
    EXPECT_EQ(dialog.Grid->item(1, 0)->text(), "Used");
    // Another numeric field: summed anew, and kept for the rest of the run.
    const int market = dialog.NumericFieldBox->findText("Market Value");
    dialog.NumericFieldBox->setCurrentIndex(market);
    emit dialog.NumericFieldBox->activated(market);
    // Choosing Market Value writes field 9 back to the settings; no record holds a market value,
    // so the total is 0.00.
    EXPECT_EQ(settings.SummaryValueField, 9);
    EXPECT_EQ(dialog.Grid->horizontalHeaderItem(2)->text(), "Market Value");
    EXPECT_EQ(dialog.TotalSumLabel->text(), "0.00");
}

TEST(SummaryWindow, ReversedFilterCountsTheFailedRecords)
{
    SearchCatalog catalog;
    catalog.add({.description = QStringLiteral("Passed"), .cost = 1, .mark = QStringLiteral("2")});
    catalog.add({.description = QStringLiteral("Failed"), .cost = 2, .mark = QStringLiteral("0")});
    search::SummarySettings settings;
    settings.SummaryValueField = 8;
    TSummaryDlg dialog(catalog.session.folders.database, QStringLiteral("data.dbf"), captions(),
                       store::FilterScope::ReversedFilter, settings);
    dialog.SummaryByBox->setCurrentIndex(dialog.SummaryByBox->findText("Description"));
    emit dialog.SummaryByBox->activated(dialog.SummaryByBox->currentIndex());
    // Only the record marked 0 is in the reversed filter scope.
    EXPECT_EQ(dialog.groups().keys(), QStringList{"Failed"});
}

TEST(SummaryReport, PrintsTheTableWithTitleHeaderAndTotal)
{
    SearchCatalog catalog;
    // Seventy groups costing 1 each: every share is 1/70, shown as 1.4, and the rows run over more
    // than one page.
    for (int i = 0; i < 70; ++i)
        catalog.add({.description = QStringLiteral("Group %1").arg(i, 2, 10, QLatin1Char('0')), .cost = 1});
    const SummaryGroups groups = summarize(catalog, column::description);
    QTemporaryDir dir;
    const QString path = dir.filePath("summary.pdf");
    {
        // Built in an inner block so the report, PDF writer and engine are destroyed before
        // pdftotext reads the file.
        search::SummaryReport report(groups, QStringLiteral("Description"),
                                     {QStringLiteral("Description"), QStringLiteral("Count"),
                                      QStringLiteral("Cost"), QStringLiteral("   %")});
        printing::PdfPages pdf(path);
        printing::PageEngine engine(pdf);
        EXPECT_TRUE(report.Run(engine));
    }
    const QString text = popplerText(path);
    EXPECT_TRUE(text.contains("Summary By Description"));
    // A header on every page.
    EXPECT_GE(text.count(QRegularExpression("Description\\s+Count?\\s+Cost\\s+%")), 2) << text.toStdString();
    EXPECT_TRUE(QRegularExpression("Group 00\\s+1\\s+1.00\\s+1.4").match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression("Total :\\s+70\\s+70.00").match(text).hasMatch());
}
