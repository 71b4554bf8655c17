/*
 * Runs catalog reports end to end, through ReportRun and a PageEngine, into a PDF or a page file,
 * then reads the results back. printToPdf builds the PDF output, the catalog's fields and a record
 * browser, creates a run from the report's settings and returns the file path. The PDF tests match
 * the text and document info returned by pdfText and pdfInfo, with patterns that follow Poppler's
 * output. The PageFile tests compare PageFileReader's pages with an in-memory PageRecorder run of
 * the same report. They also check that damaged, missing or unfinished files are refused.
 */
#include "printing/PageFile.h"
#include "printing/PagePainter.h"
#include "ReportCatalog.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>

using printing::TReportRec;

namespace {

// Runs the report over the catalog into a PDF and gives back its path.
QString printToPdf(ReportCatalog& catalog, const TReportRec& report, const QTemporaryDir& dir,
                   const QString& name = QStringLiteral("report.pdf"))
{
    const QString path = dir.filePath(name);
    printing::PdfPages pdf(path);
    const printing::ReportFields fields = catalog.fields();
    printing::ReportRecords records(catalog.browse());
    // The settings come from the report definition; fields and records are locals that stay alive
    // until the run returns.
    auto run = printing::ReportRun::create(printing::RunSettingsOf(report), fields, records);
    printing::PageEngine engine(pdf);
    // A cancelled or failed run fails the calling test here, but the path is returned either way.
    EXPECT_TRUE(run->Run(engine));
    return path;
}

QString pageSizeLine(const QString& info)
{
    // Captures the text after "Page size:", for example "612 x 792 pts (letter)". When no such
    // line exists, an empty string comes back.
    const QRegularExpressionMatch match = QRegularExpression("Page size:\\s+(.*)").match(info);
    return match.captured(1).trimmed();
}

// The three costs add up to 1234.5 + 98765.25 + 0.25 = 100000.00, the total that the column and
// row tests expect.
void fillCatalog(ReportCatalog& catalog)
{
    catalog.add({.description = QStringLiteral("Penny Black"),
                 .country = QStringLiteral("Great Britain"),
                 .issued = QDate(1840, 5, 6),
                 .cost = 1234.5});
    catalog.add({.description = QStringLiteral("Inverted Jenny"),
                 .country = QStringLiteral("United States"),
                 .issued = QDate(1918, 5, 10),
                 .cost = 98765.25});
    catalog.add({.description = QStringLiteral("Basel Dove"),
                 .country = QStringLiteral("Switzerland"),
                 .issued = QDate(1845, 7, 1),
                 .cost = 0.25});
}

} // namespace

TEST(PdfOutput, ColumnsReportReadsBackWithPoppler)
{
    ReportCatalog catalog;
    fillCatalog(catalog);
    catalog.dateFormats = {{1, field::issued}}; // dd/mm/yyyy
    TReportRec report = catalog.definition({{field::description, false, 200},
                                            {field::country, false, 150},
                                            {field::issued, false, 120},
                                            {field::cost, false, 150}});
    // The title is expected to be cut off mid-word, so the test looks for its start and rejects
    // the tail "collection 2024".
    report.Title = QStringLiteral("Insurance list of the collection 2024-25");
    QTemporaryDir dir;
    const QString text = pdfText(printToPdf(catalog, report, dir));
    EXPECT_TRUE(text.contains("Insurance list of the collectio")) << text.toStdString();
    EXPECT_FALSE(text.contains("collection 2024"));
    const QRegularExpression captions("Description\\s+Country\\s+Issued\\s+Cost");
    EXPECT_TRUE(captions.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(
        QRegularExpression("Penny Black\\s+Great Britain\\s+06/05/1840\\s+1,234.50").match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression("Inverted Jenny\\s+United States\\s+10/05/1918\\s+98,765.25")
                    .match(text)
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression("Basel Dove\\s+Switzerland\\s+01/07/1845\\s+0.25").match(text).hasMatch());
    // The totals line sums the cost column across all three records.
    EXPECT_TRUE(QRegularExpression("Totals:\\s+100,000.00").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1"));
    EXPECT_TRUE(pdfInfo(dir.filePath("report.pdf")).contains(QRegularExpression("Pages:\\s+1\\n")));
}

TEST(PdfOutput, RowsReportReadsBackWithPoppler)
{
    ReportCatalog catalog;
    fillCatalog(catalog);
    // The trailing false selects the rows layout, where each value follows its caption. It is
    // checked as caption-then-value pairs.
    TReportRec report = catalog.definition(
        {{field::description, false, 200}, {field::issued, false, 100}, {field::cost, false, 150}}, false);
    QTemporaryDir dir;
    const QString text = pdfText(printToPdf(catalog, report, dir));
    EXPECT_TRUE(QRegularExpression("Description\\s+Penny Black").match(text).hasMatch())
        << text.toStdString();
    // No date format is set here, so the same issue date is expected month first, unlike the
    // columns test.
    EXPECT_TRUE(QRegularExpression("Issued\\s+05/06/1840").match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression("Cost\\s+98,765.25").match(text).hasMatch());
    // In this layout the totals label is followed by the field caption before the sum.
    EXPECT_TRUE(QRegularExpression("Totals:\\s+Cost\\s+100,000.00").match(text).hasMatch())
        << text.toStdString();
}

TEST(PdfOutput, PageSizeAndOrientationOfEveryChoice)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black")});
    TReportRec report = catalog.definition({{field::description, false, 150}});
    // Half-inch margins leave 3.125 inches across the 4.125-inch envelope, enough for the single
    // 1.5-inch column.
    report.MarginLeft = report.MarginRight = report.MarginTop = report.MarginBottom = QStringLiteral("0.5");
    const struct
    {
        int size;
        int orientation;
        const char* custom; // width x height, inches
        const char* expected;
    } cases[] = {
        {TReportRec::Letter, 0, nullptr, "612 x 792 pts (letter)"},
        {TReportRec::Legal, 0, nullptr, "612 x 1008 pts"},
        {TReportRec::A4, 0, nullptr, "595 x 842 pts (A4)"},
        {TReportRec::Envelope10, 0, nullptr, "297 x 684 pts"},
        {TReportRec::Custom, 0, "5x7", "360 x 504 pts"},
        {TReportRec::Letter, 1, nullptr, "792 x 612 pts (letter)"},
        {TReportRec::A4, 1, nullptr, "842 x 595 pts (A4)"},
        {TReportRec::Custom, 1, "5x7", "504 x 360 pts"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        report.PageSizeOption = c.size;
        report.OrientationOption = c.orientation;
        if (c.custom) {
            // Custom sizes are inch strings split at 'x' into width and height.
            const QStringList size = QString::fromLatin1(c.custom).split('x');
            report.PageWidth = size[0];
            report.PageHeight = size[1];
        }
        // Each case writes its own numbered file, so earlier results are not overwritten before
        // they are checked.
        const QString path = printToPdf(catalog, report, dir, QStringLiteral("size%1.pdf").arg(++n));
        EXPECT_EQ(pageSizeLine(pdfInfo(path)).toStdString(), c.expected);
        EXPECT_TRUE(pdfText(path).contains("Penny Black")) << c.expected;
    }
}

TEST(PdfOutput, LandscapeColumnsUseTheWidePage)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black"),
                 .country = QStringLiteral("Great Britain"),
                 .catalogNo = QStringLiteral("SG 1")});
    // 4 + 3 + 2 inches: on a portrait letter page the third column is left out, in landscape it fits.
    TReportRec report = catalog.definition(
        {{field::description, false, 400}, {field::country, false, 300}, {field::catalogNo, false, 200}});
    QTemporaryDir dir;
    EXPECT_FALSE(pdfText(printToPdf(catalog, report, dir, "portrait.pdf")).contains("SG 1"));
    // Orientation 1 is landscape, which widens the printable area enough for the third column.
    report.OrientationOption = 1;
    EXPECT_TRUE(pdfText(printToPdf(catalog, report, dir, "landscape.pdf")).contains("SG 1"));
}

TEST(PdfOutput, ManyPagesCarryTheirPageLines)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 150; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i), .cost = 1});
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::cost, false, 150}});
    QTemporaryDir dir;
    const QString path = printToPdf(catalog, report, dir);
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(pdfInfo(path));
    const int count = pages.captured(1).toInt();
    ASSERT_GE(count, 3);
    const QString text = pdfText(path);
    // Every page, not only the first, must carry its own "Page n" line.
    for (int page = 1; page <= count; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page))) << page;
    EXPECT_TRUE(QRegularExpression("Totals:\\s+150.00").match(text).hasMatch());
}

TEST(PdfOutput, UnwritableFileFailsAndACancelledRunLeavesNoFile)
{
    ReportCatalog catalog;
    catalog.add({.description = QStringLiteral("Penny Black")});
    TReportRec report = catalog.definition({{field::description, false, 150}});
    QTemporaryDir dir;
    {
        // The parent folder does not exist, so writing fails, and Run is expected to throw
        // ReportError rather than return false.
        printing::PdfPages pdf(dir.filePath("missing/folder/report.pdf"));
        const printing::ReportFields fields = catalog.fields();
        printing::ReportRecords records(catalog.browse());
        auto run = printing::ReportRun::create(printing::RunSettingsOf(report), fields, records);
        printing::PageEngine engine(pdf);
        EXPECT_THROW(run->Run(engine), printing::ReportError);
    }
    {
        printing::PdfPages pdf(dir.filePath("cancelled.pdf"));
        const printing::ReportFields fields = catalog.fields();
        printing::ReportRecords records(catalog.browse());
        auto run = printing::ReportRun::create(printing::RunSettingsOf(report), fields, records);
        printing::PageEngine engine(pdf);
        // Aborts at the first idle callback, so Run returns false. The file is checked only after
        // this block ends and the output object is destroyed.
        engine.onIdle = [&engine] { engine.Abort(); };
        EXPECT_FALSE(run->Run(engine));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.pdf")));
}

TEST(PageFile, PagesComeBackAsPrintedAndOneAtATime)
{
    ReportCatalog catalog;
    for (int i = 1; i <= 60; ++i)
        catalog.add({.description = QStringLiteral("Stamp %1").arg(i),
                     .cost = static_cast<double>(i),
                     .picture = i % 20 == 0 ? filledImage(40, 30) : QImage()});
    TReportRec report = catalog.definition({{field::description, false, 200}, {field::picture, false, 150}});
    // Pages recorded in memory are the reference for what the file must give back.
    const printing::PageRecorder expected = catalog.run(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(printing::PageFileName);
    {
        // The writer is destroyed at the end of the block, before the reader opens the file.
        printing::PageFileWriter writer(path);
        const printing::ReportFields fields = catalog.fields();
        printing::ReportRecords records(catalog.browse());
        auto run = printing::ReportRun::create(printing::RunSettingsOf(report), fields, records);
        printing::PageEngine engine(writer);
        ASSERT_TRUE(run->Run(engine));
    }
    printing::PageFileReader reader(path);
    ASSERT_EQ(reader.pageCount(), static_cast<int>(expected.pages.size()));
    // Pages are read in reverse order to show that any page can be loaded on its own, not only in
    // sequence.
    for (int number = reader.pageCount(); number >= 1; --number) {
        const printing::PageRecord page = reader.page(number);
        const printing::PageRecord& original = expected.pages[static_cast<std::size_t>(number - 1)];
        EXPECT_EQ(page.number, number);
        EXPECT_EQ(page.size, original.size);
        EXPECT_EQ(textsOf(page), textsOf(original));
        ASSERT_EQ(page.lines.size(), original.lines.size());
        ASSERT_EQ(page.images.size(), original.images.size());
        for (std::size_t i = 0; i < page.images.size(); ++i) {
            EXPECT_EQ(page.images[i].rect, original.images[i].rect);
            EXPECT_EQ(page.images[i].picture.image.size(), QSize(40, 30));
        }
    }
    // Page numbers start at 1; zero and anything past the count are refused with ReportError.
    EXPECT_THROW(reader.page(0), printing::ReportError);
    EXPECT_THROW(reader.page(reader.pageCount() + 1), printing::ReportError);
}

TEST(PageFile, DamagedOrUnfinishedFilesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.rpt");
    // Text long enough to be read, but not in page-file form, must be refused when the reader is
    // constructed.
    writeFile(path, "not a page file at all, just some text that is long enough");
    EXPECT_THROW(printing::PageFileReader reader(path), printing::ReportError);
    EXPECT_THROW(printing::PageFileReader reader(dir.filePath("missing.rpt")), printing::ReportError);
    {
        printing::PageFileWriter writer(path);
        // begin, page and finish are called in that order, as a run would call them.
        writer.begin({8.5, 11}, false);
        printing::PageRecord page;
        page.number = 1;
        writer.page(page);
        writer.finish(true); // a cancelled run writes no page table
    }
    EXPECT_THROW(printing::PageFileReader reader(path), printing::ReportError);
}
