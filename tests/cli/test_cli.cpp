/*
 * Runs the command-line tool as a separate process against a catalog built in a test fixture. It
 * checks the exit status, stdout and stderr, and the PDF, text and HTML the tool writes.
 * CliCatalog fills a Database fixture with six stamps and saves a sort by description and a
 * current report definition. Its cli() puts --data-root first, so each call reads that folder.
 * PDFs are read back with the pdftotext and pdfinfo tools. Status 0 is success, 2 is a usage error
 * followed by the usage text, and 1 is a failed job with a one-line message.
 */
#include "DatabaseFixture.h"
#include "html/THtmlData.h"
#include "printing/TLabelList.h"
#include "printing/TReportList.h"
#include "printing/TReportRec.h"
#include "ProgramRun.h"
#include "settings/FieldTexts.h"
#include "settings/SortSettings.h"
#include "store/FileNames.h"
#include "TablePeer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <QDate>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Columns of the record table.
constexpr int description = 2;
constexpr int country = 3;
constexpr int issued = 7;
constexpr int cost = 9;
constexpr int notes = 22;

using Result = ProgramRun;

Result runCli(const QStringList& arguments)
{
    // No input is piped and the working folder is left as it is.
    return runProgram(cliProgram, arguments);
}

QString pdfText(const QString& pdf)
{
    QProcess process;
    // -layout keeps each printed row on one text line, so the regexes below can match a caption
    // followed by its value. "-" sends the text to stdout, and a failed run gives an empty string.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A data root with a catalog in its public database folder, sorted by description, with a report
// definition of description, country and cost.
struct CliCatalog : Database
{
    CliCatalog()
    {
        // The table is opened for the adds and closed before the sort and the report are saved.
        open();
        add("Penny Black", "Great Britain", 1234.5, "2", QDate(1840, 5, 6));
        add("Basel Dove", "Switzerland", 7, "0", QDate(1845, 7, 1));
        add("Inverted Jenny", "United States", 5, "2", QDate(1918, 5, 10));
        add("Blue Mauritius", "Mauritius", 5, "0", {});
        // "brazil" and "Brazil" differ only in case, which tests how the summary groups and shows
        // captions.
        add("Bull's Eye", "brazil", 2, "2", QDate(1843, 8, 1));
        add("Inca Eagle", "Brazil", 3, "0", QDate(1843, 8, 30));
        close();
        settings::SaveSortSettings(session.folders.database, QStringLiteral("data.dbf"),
                                   {description, false, 0, false});
        printing::TReportRec report;
        report.AddEntry(0, 250);
        report.AddEntry(1, 200);
        report.AddEntry(7, 150);
        report.SaveCurrent(session.folders.settings);
    }

    // Appends a record, fills description, country, mark, date and cost, and posts it. An empty
    // QDate leaves the record without a date.
    void add(const char* name, const char* land, double amount, const char* mark, const QDate& date)
    {
        dbase::Table& table = folder->browseTable();
        table.append();
        store::setColumnText(table, description, QString::fromUtf8(name));
        store::setColumnText(table, country, QString::fromUtf8(land));
        // Column 1 gets the mark that --scope reads. The stamps marked "0" are the ones a reversed
        // scope keeps, as the reversed summary below shows.
        store::setColumnText(table, 1, QString::fromLatin1(mark));
        store::setColumnDate(table, issued, date);
        table.setNumber(cost, amount);
        table.post();
    }

    QString root() const { return session.folders.dataRoot; }
    // The record number the catalog gave a stamp.
    QString numberOf(const QString& name) const
    {
        dbase::Table table;
        table.open(store::localPath(session.folders.database), "data.dbf");
        for (table.first(); !table.eof(); table.next()) {
            if (store::columnText(table, description) == name)
                return QString::number(table.asNumber(0));
        }
        return {};
    }
    // --data-root comes before the command, so every call reads the fixture's folder.
    Result cli(QStringList arguments) const { return runCli(QStringList{"--data-root", root()} + arguments); }
};

int lineCount(const QString& text)
{
    // Trimming drops the final newline, so a one-line message counts 1. An empty text also counts
    // 1, because splitting "" gives one empty part.
    return static_cast<int>(text.trimmed().split('\n').size());
}

} // namespace

TEST(CommandLineTool, HelpListsTheCommands)
{
    const Result result = runCli({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.contains("report --pdf FILE"));
    EXPECT_TRUE(result.out.contains("summary --by CAPTION"));
    EXPECT_TRUE(result.out.contains("labels --pdf FILE"));
    EXPECT_TRUE(result.err.isEmpty());
}

TEST(CommandLineTool, UsageErrorsEndWithStatusTwoAndTheUsage)
{
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"print"}, "unknown command 'print'"},
        {{"report"}, "report needs --pdf"},
        {{"report", "--pdf"}, "option --pdf needs a value"},
        {{"report", "--pdf", "x.pdf", "--by", "Country"}, "unknown option --by"},
        {{"summary", "--by", "Country", "--sort", "size"}, "--sort takes name|value"},
        {{"summary", "--by", "Country", "--scope=some"}, "--scope takes all|normal|reversed"},
        {{"summary", "--by", "Country", "extra"}, "unexpected argument 'extra'"},
        {{"labels", "--template", "Album"}, "labels needs --pdf"},
        {{"labels", "--pdf", "x.pdf", "--start", "0"}, "--start takes a label number from 1 to 999"},
        {{"labels", "--pdf", "x.pdf", "--one-record", "first"}, "--one-record takes a record number"},
    };
    // Each case must end with status 2, begin with the tool's prefix and the message, and also
    // carry the usage text.
    for (const auto& c : cases) {
        const Result result = runCli(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("tessary-cli: ") + c.message))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("usage: tessary-cli")) << c.message;
    }
}

TEST(CommandLineTool, ReportPrintsTheCurrentDefinitionInTheSavedSortOrder)
{
    CliCatalog catalog;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const Result result = catalog.cli({"report", "--pdf", pdf});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(QRegularExpression("Stamp Description:\\s+Country:\\s+Cost:").match(text).hasMatch())
        << text.toStdString();
    const QStringList order = {"Basel Dove", "Blue Mauritius", "Bull's Eye",
                               "Inca Eagle", "Inverted Jenny", "Penny Black"};
    // Each name must be found after the place of the one before it, the first after position 0, so
    // the six names must appear in this order.
    qsizetype at = 0;
    for (const QString& name : order) {
        const qsizetype found = text.indexOf(name, at);
        EXPECT_GT(found, at) << name.toStdString();
        at = found;
    }
    // The total is the sum of all six costs: 1234.5 + 7 + 5 + 5 + 2 + 3 = 1256.5, shown as
    // "1,256.50".
    EXPECT_TRUE(QRegularExpression("Totals:\\s+1,256.50").match(text).hasMatch()) << text.toStdString();
}

TEST(CommandLineTool, ReportOfAScopeATemplateAndOneRecord)
{
    CliCatalog catalog;
    auto named = std::make_unique<printing::TReportRec>(QStringLiteral("Dates"));
    named->AddEntry(0, 250);
    named->AddEntry(5, 150);
    named->LayoutOption = 1;
    printing::TReportList templates;
    templates.Append(std::move(named));
    // Templates are saved in the settings folder, beside the current definition, and --template
    // picks one by name.
    templates.Save(catalog.session.folders.settings);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");

    ASSERT_EQ(catalog.cli({"report", "--pdf", pdf, "--scope", "reversed"}).status, 0);
    QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Basel Dove"));
    EXPECT_FALSE(text.contains("Penny Black"));

    ASSERT_EQ(catalog.cli({"report", "--pdf", pdf, "--template", "Dates"}).status, 0);
    text = pdfText(pdf);
    // The Dates template prints the issue date, which for Penny Black is 6 May 1840, shown month
    // first.
    EXPECT_TRUE(QRegularExpression("Date Issued:\\s+05/06/1840").match(text).hasMatch())
        << text.toStdString();

    ASSERT_EQ(
        catalog.cli({"report", "--pdf", pdf, "--one-record", catalog.numberOf("Inverted Jenny")}).status, 0);
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Inverted Jenny"));
    EXPECT_FALSE(text.contains("Penny Black"));
    EXPECT_FALSE(text.contains("Basel Dove"));
}

TEST(CommandLineTool, FailedJobsEndWithStatusOneAndOneLine)
{
    CliCatalog catalog;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QDir().mkpath(dir.filePath("broken/DATA"));
    writeFile(dir.filePath("broken/DATA/data.dbf"), "not a table at all");
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"report", "--pdf", pdf, "--template", "Missing"}, "there is no report template \"Missing\""},
        {{"report", "--pdf", dir.filePath("no/such/folder/report.pdf")}, "Cannot create file"},
        {{"report", "--pdf", pdf, "--one-record", "99"}, "there is no record number 99"},
        {{"labels", "--pdf", pdf}, "the label definition includes no fields"},
        {{"labels", "--pdf", pdf, "--template", "Missing"}, "there is no label template \"Missing\""},
        {{"labels", "--pdf", pdf, "--stock", "9999 Nothing"}, "there is no label stock \"9999 Nothing\""},
        {{"--database", "Elsewhere", "report", "--pdf", pdf}, "there is no database Elsewhere"},
        {{"summary", "--by", "Nothing"}, "no field has the caption \"Nothing\""},
        {{"summary", "--by", "Notes"}, "the field \"Notes\" is a memo or a picture"},
        {{"summary", "--by", "Country", "--value", "Country"},
         "the field \"Country\" holds no amounts to sum"},
    };
    for (const auto& c : cases) {
        const Result result = catalog.cli(c.arguments);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("tessary-cli: ") + c.message))
            << result.err.toStdString();
        EXPECT_EQ(lineCount(result.err), 1) << result.err.toStdString();
    }
    const Result missingRoot = runCli({"--data-root", dir.filePath("missing"), "report", "--pdf", pdf});
    EXPECT_EQ(missingRoot.status, 1);
    EXPECT_TRUE(missingRoot.err.contains("cannot be found"));
    // A table that cannot be read still gives one line, beginning with its own message.
    const Result unreadable = runCli({"--data-root", dir.filePath("broken"), "summary", "--by", "Country"});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_TRUE(unreadable.err.startsWith("tessary-cli: cannot open the table"))
        << unreadable.err.toStdString();
    EXPECT_EQ(lineCount(unreadable.err), 1);
    // None of the failed report or label jobs leaves a PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

namespace {

// A word's top-left corner in a PDF, in points; nullopt when the PDF does not have it.
std::optional<QPointF> wordPlace(const QString& pdf, const QString& word)
{
    QProcess process;
    // -bbox writes each word as an element with its corner coordinates in points. The regex
    // escapes the word and takes the first match, so the place returned is that of the word's
    // first occurrence. A failed pdftotext run also gives nullopt.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QRegularExpression place(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>%1</word>")
            .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = place.match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QString pageSize(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    // Returns the page size as "W x H" in whole points, or an empty string when pdfinfo fails or
    // prints no size.
    return QRegularExpression(QStringLiteral("Page size:\\s+(\\d+ x \\d+)"))
        .match(QString::fromUtf8(process.readAllStandardOutput()))
        .captured(1);
}

} // namespace

TEST(CommandLineTool, LabelsOfATemplateOnItsStockAnotherStockAndOneRecord)
{
    CliCatalog catalog;
    auto album = std::make_unique<printing::TLabelRec>(QStringLiteral("Album"));
    album->SetLines({{0, false}, {1, false}});
    printing::TLabelList templates;
    templates.Append(std::move(album));
    templates.Save(catalog.session.folders.settings);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");

    Result result = catalog.cli({"labels", "--pdf", pdf, "--template", "Album"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());
    // With no stock given, the template's stock prints on Letter paper, 612 by 792 points.
    EXPECT_EQ(pageSize(pdf), "612 x 792");
    QString text = pdfText(pdf);
    for (const char* name : {"Basel Dove", "Blue Mauritius", "Bull's Eye", "Inca Eagle", "Inverted Jenny",
                             "Penny Black", "Great Britain"})
        EXPECT_TRUE(text.contains(name)) << name;
    // The first in the sort order on the first address label, at the body margins (half an inch).
    std::optional<QPointF> basel = wordPlace(pdf, "Basel");
    ASSERT_TRUE(basel);
    // The first label's text starts at (0.1875 + 0.5) × 72 = 49.5 points across and (0.5 + 0.5) ×
    // 72 = 72 points down, within 1.5 points.
    EXPECT_NEAR(basel->x(), (0.1875 + 0.5) * 72, 1.5);
    EXPECT_NEAR(basel->y(), (0.5 + 0.5) * 72, 1.5);

    // From the fifth label: the second label of the second row.
    ASSERT_EQ(catalog.cli({"labels", "--pdf", pdf, "--template", "Album", "--start", "5"}).status, 0);
    basel = wordPlace(pdf, "Basel");
    ASSERT_TRUE(basel);
    // One label to the right and one row down adds 2.75 inches across and 1 inch down: 247.5
    // points and 144 points.
    EXPECT_NEAR(basel->x(), (0.1875 + 2.75 + 0.5) * 72, 1.5);
    EXPECT_NEAR(basel->y(), (0.5 + 1 + 0.5) * 72, 1.5);

    // A European stock brings A4 and its own sheet, in centimetres.
    result = catalog.cli({"labels", "--pdf", pdf, "--template", "Album", "--stock",
                          "L7160 Address 63.5 x 38.1 mm, 21 per sheet"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(pageSize(pdf), "595 x 842");
    const std::optional<QPointF> european = wordPlace(pdf, "Basel");
    ASSERT_TRUE(european);
    // The offsets are in centimetres and converted by dividing by 2.54: 0.721 cm gives about 56.4
    // points across, and 1.515 cm about 78.9 points down.
    EXPECT_NEAR(european->x(), (0.721 / 2.54 + 0.5) * 72, 1.5);
    EXPECT_NEAR(european->y(), (1.515 / 2.54 + 0.5) * 72, 1.5);

    ASSERT_EQ(catalog
                  .cli({"labels", "--pdf", pdf, "--template", "Album", "--one-record",
                        catalog.numberOf("Inverted Jenny"), "--scope", "normal"})
                  .status,
              0);
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Inverted Jenny"));
    EXPECT_FALSE(text.contains("Penny Black"));
    // Reversed keeps only the stamps marked "0", so Penny Black drops out.
    ASSERT_EQ(catalog.cli({"labels", "--pdf", pdf, "--template", "Album", "--scope", "reversed"}).status, 0);
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Basel Dove"));
    EXPECT_FALSE(text.contains("Penny Black"));
}

TEST(CommandLineTool, ReportRunsWhileAnotherProcessHoldsARecordLock)
{
    CliCatalog catalog;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // Another user's open table keeps a missing sort tag from being made: the job says so.
    {
        // A peer holding the table open stops the job from making the sort tag it lacks, so the
        // report fails with status 1 and one line.
        TablePeer peer = TablePeer::holdingOpen(catalog.session.folders.database, "data.dbf", false);
        ASSERT_TRUE(peer.ready());
        const Result refused = catalog.cli({"report", "--pdf", pdf});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.startsWith("tessary-cli: Unable to create Index!"))
            << refused.err.toStdString();
        EXPECT_EQ(lineCount(refused.err), 1);
    }
    // The program makes the tag when it opens the table; with it in place a held record does not matter.
    ASSERT_EQ(catalog.cli({"report", "--pdf", pdf}).status, 0);
    // With the tag made by the run before, a lock held by another process on a record stops
    // neither the report nor the summary.
    TablePeer peer = TablePeer::holdingRecordLock(catalog.session.folders.database, "data.dbf", 1);
    ASSERT_TRUE(peer.ready());
    const Result result = catalog.cli({"report", "--pdf", pdf});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains("Penny Black")); // the locked record prints as it stands
    const Result summary = catalog.cli({"summary", "--by", "Country"});
    EXPECT_EQ(summary.status, 0) << summary.err.toStdString();
}

TEST(CommandLineTool, SummaryAsTabSeparatedText)
{
    CliCatalog catalog;
    const Result byName = catalog.cli({"summary", "--by", "country", "--value", "Cost:"});
    ASSERT_EQ(byName.status, 0) << byName.err.toStdString();
    // Captions match without case or the trailing colon: "country" and "Cost:" both work. The two
    // Brazil stamps form one row, "brazil", with 2 + 3 = 5.00. Each percentage is the share of the
    // total, 1234.5 / 1256.5 = 98.2 and 5 / 1256.5 = 0.4, and the total row leaves it empty.
    EXPECT_EQ(byName.out, "Country:\tCount\tCost:\t%\n"
                          "brazil\t2\t5.00\t0.4\n"
                          "Great Britain\t1\t1234.50\t98.2\n"
                          "Mauritius\t1\t5.00\t0.4\n"
                          "Switzerland\t1\t7.00\t0.6\n"
                          "United States\t1\t5.00\t0.4\n"
                          "Total:\t6\t1256.50\t\n");
    const Result byValue = catalog.cli({"summary", "--by", "Country", "--value", "Cost", "--sort", "value"});
    // Sorting by value puts the largest first. The three rows at 5.00 keep their name order;
    // mid(1, 5) skips the header.
    EXPECT_EQ(
        byValue.out.split('\n').mid(1, 5),
        (QStringList{"Great Britain\t1\t1234.50\t98.2", "Switzerland\t1\t7.00\t0.6", "brazil\t2\t5.00\t0.4",
                     "Mauritius\t1\t5.00\t0.4", "United States\t1\t5.00\t0.4"}));
    const Result reversed =
        catalog.cli({"summary", "--by", "Country", "--value", "Cost", "--scope", "reversed"});
    // The reversed scope keeps three stamps, 3 + 5 + 7 = 15, so Brazil's share is 3 / 15 = 20.0.
    // The last element is empty because the output ends with a newline.
    EXPECT_EQ(reversed.out.split('\n').mid(1),
              (QStringList{"Brazil\t1\t3.00\t20.0", "Mauritius\t1\t5.00\t33.3", "Switzerland\t1\t7.00\t46.7",
                           "Total:\t3\t15.00\t", ""}));
    const Result dates = catalog.cli({"summary", "--by", "Date Issued", "--value", "Cost"});
    // Both stamps of August 1843 fall in one date row, 2 + 3 = 5.00. The undated Blue Mauritius
    // gets its own row, "99/12".
    EXPECT_TRUE(dates.out.contains("43/08\t2\t5.00")) << dates.out.toStdString();
    EXPECT_TRUE(dates.out.contains("99/12\t1\t5.00"));
    const Result zero = catalog.cli({"summary", "--by", "Country"}); // the market value: all 0
    // Without --value all the amounts are 0, and the percentages still show as 0.0.
    EXPECT_TRUE(zero.out.contains("brazil\t2\t0.00\t0.0"));
}

TEST(CommandLineTool, SummaryAsPdf)
{
    CliCatalog catalog;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("summary.pdf");
    const Result result = catalog.cli({"summary", "--by", "Country", "--value", "Cost", "--pdf", pdf});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // With --pdf the summary goes only to the file, and nothing is printed.
    EXPECT_TRUE(result.out.isEmpty());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Summary By Country:"));
    EXPECT_TRUE(QRegularExpression("Great Britain\\s+1\\s+1234.50\\s+98.2").match(text).hasMatch())
        << text.toStdString();
    // The PDF writes its total row as "Total :", with a space, while the text output writes
    // "Total:".
    EXPECT_TRUE(QRegularExpression("Total :\\s+6\\s+1256.50").match(text).hasMatch());
}

TEST(CommandLineTool, HtmlWritesTheSiteOfTheCurrentProjectOrATemplate)
{
    CliCatalog catalog;
    html::THtmlData project;
    project.Fields.append(html::TDataField(QStringLiteral("Stamp Description:")));
    // The html project is saved in the database folder, and its one field is the description.
    ASSERT_TRUE(project.SaveToFile(catalog.session.folders.database));
    QTemporaryDir site;

    const Result written = catalog.cli({"html", "--out", site.path()});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();
    // On success the tool prints the path of the page it wrote, followed by a newline.
    EXPECT_EQ(written.out, site.filePath("index.htm") + '\n');
    QFile page(site.filePath("index.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains("Penny Black"));
    EXPECT_LT(text.indexOf("Basel Dove"), text.indexOf("Penny Black")); // the saved sort order

    const Result byCountry = catalog.cli({"--order", "Country", "html", "--out", site.path()});
    ASSERT_EQ(byCountry.status, 0) << byCountry.err.toStdString();
    QFile again(site.filePath("index.htm"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    const QString sorted = QString::fromUtf8(again.readAll());
    // --order Country replaces the saved sort, so Great Britain's Penny Black comes before
    // Switzerland's Basel Dove.
    EXPECT_LT(sorted.indexOf("Penny Black"), sorted.indexOf("Basel Dove"));
    // An --order that names no caption fails with status 1.
    EXPECT_EQ(catalog.cli({"--order", "Nothing", "html", "--out", site.path()}).status, 1);

    const Result missing = catalog.cli({"html", "--out", site.path(), "--template", "No such"});
    EXPECT_EQ(missing.status, 1);
    // A missing template gives one line that names it.
    EXPECT_EQ(lineCount(missing.err), 1);
    EXPECT_TRUE(missing.err.contains("No such"));
}
