// Delimited text and comma-separated files: what export writes, and what import makes of files written
// here and elsewhere, good and bad.
#include "DamagedMemo.h"
#include "dbase/TableCheck.h"
#include "exchange/TextExport.h"
#include "exchange/TextImport.h"
#include "ExchangeFixture.h"
#include "store/FileNames.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using exchange::TextEncoding;
using exchange::TextLayout;

// Builds a layout from column numbers. A zero separator or delimiter leaves that QChar null, which
// is how the tests say "none". The defaults are a tab separator, no delimiter and Windows-1252.
TextLayout layoutOf(QList<int> columns, char separator = '\t', char delimiter = '\0',
                    TextEncoding encoding = TextEncoding::Windows1252)
{
    TextLayout layout;
    layout.columns = std::move(columns);
    layout.separator = separator ? QChar::fromLatin1(separator) : QChar();
    layout.delimiter = delimiter ? QChar::fromLatin1(delimiter) : QChar();
    layout.encoding = encoding;
    return layout;
}

// Holds an import's report together with the description and country columns as read back from the
// table afterwards, so cases can check stored values as well as counts.
struct ImportRun
{
    exchange::ImportReport report;
    std::vector<std::string> descriptions;
    std::vector<std::string> countries;
};

// Writes the bytes to in.txt in a fresh database, imports them (as CSV when csv is set) and reads
// both columns back. Every call also expects data.dbf to pass checkTable, so refused lines,
// whole-file failures and stops must all leave the table sound.
ImportRun importBytes(const QByteArray& bytes, const TextLayout& layout, bool csv = false)
{
    ExchangeDatabase database;
    const QString path = database.file("in.txt");
    writeFile(path, bytes);
    RecordedProgress progress;
    exchange::TableListNumbers numbers = database.numbers();
    ImportRun run;
    run.report =
        exchange::ImportText(database.table(), database.fields(), {path, layout, csv}, numbers, progress);
    run.descriptions = database.columnValues(column::description);
    run.countries = database.columnValues(column::country);
    const dbase::CheckReport check =
        dbase::checkTable(store::localPath(database.session.folders.database), "data.dbf");
    EXPECT_TRUE(check.sound());
    return run;
}

using Strings = std::vector<std::string>;

} // namespace

// The exact bytes show the expected format. Each value is enclosed in the '"' delimiter, and a
// memo is also wrapped in 0x03 bytes with its final CRLF left out but its inner one kept. An empty
// memo is still written as two 0x03 bytes, and each record ends in CRLF.
TEST(TextExport, TheTwoFieldExampleWithAMemoIsWrittenByteForByte)
{
    ExchangeDatabase database;
    database.add({{column::description, "A"}, {column::notes, "line 1\r\nline 2\r\n"}});
    database.add({{column::description, "Second"}, {column::notes, ""}});
    const QString path = database.file("out.txt");
    const TextLayout layout = layoutOf({column::description, column::notes}, '\t', '"');
    RecordedProgress progress;
    const exchange::ExportResult result =
        exchange::ExportText(database.table(), {}, database.fields(), {path, layout, false}, progress);
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("\"A\"\t\"\x03line 1\r\nline 2\x03\"\r\n"
                                         "\"Second\"\t\"\x03\x03\"\r\n"));
    // Export shows one caption, and its total is the record count, 2 here.
    EXPECT_EQ(progress.captions, QStringList{"Exporting. Please Wait..."});
    EXPECT_EQ(progress.totals, QList<int>{2});

    ExchangeDatabase target;
    exchange::TableListNumbers numbers = target.numbers();
    const exchange::ImportReport report =
        exchange::ImportText(target.table(), target.fields(), {path, layout, false}, numbers, progress);
    EXPECT_TRUE(report.clean()) << report.summary().toStdString();
    EXPECT_EQ(target.columnValues(column::description), (Strings{"A", "Second"}));
    // After the round trip, columnValues shows each memo line of the notes ended by '|'.
    EXPECT_EQ(target.columnValues(column::notes), (Strings{"line 1|line 2|", ""}));
}

TEST(TextExport, DatesFollowTheirFieldsFormatAndNumbersAreWrittenAsStored)
{
    struct Case
    {
        int format;
        const char* written;
    };
    // The date is written by its field's format: for 18400506, format 0 gives 05/06/1840, 1 gives
    // 06/05/1840, 2 gives 1840/05/06 and 3 gives only 1840.
    for (const Case& c :
         {Case{0, "05/06/1840"}, Case{1, "06/05/1840"}, Case{2, "1840/05/06"}, Case{3, "1840"}}) {
        ExchangeDatabase database({c.format, c.format});
        database.add({{column::issued, "18400506"}, {column::cost, "1234.5"}});
        const QString path = database.file("out.txt");
        RecordedProgress progress;
        exchange::ExportText(database.table(), {}, database.fields(),
                             {path, layoutOf({column::issued, column::cost, column::custom4}), false},
                             progress);
        // The cost stored as 1234.5 is written with two decimals, and the empty third column still
        // takes its separator before the CRLF.
        EXPECT_EQ(readFile(path), QByteArray(c.written) + "\t1234.50\t\r\n") << c.format;
    }
}

TEST(TextExport, AValueThatWouldNotReadBackMakesTheExportFailAndLeavesTheOldFile)
{
    struct Case
    {
        char separator;
        const char* country;
        const char* named;
    };
    // With no delimiter, a comma under a comma separator, a tab under a tab separator or an
    // embedded CRLF could not be read back. The export must therefore fail, naming the record, the
    // field and the cause.
    for (const Case& c :
         {Case{',', "Bosnia, Herzegovina", "the field separator"},
          Case{'\t', "Tab\there", "the field separator"}, Case{';', "two\r\nlines", "a line break"}}) {
        ExchangeDatabase database;
        database.add({{column::description, "fine"}, {column::country, "fine"}});
        database.add({{column::description, "fine"}, {column::country, c.country}});
        const QString path = database.file("out.txt");
        writeFile(path, "earlier file");
        RecordedProgress progress;
        const exchange::ExportResult result = exchange::ExportText(
            database.table(), {}, database.fields(),
            {path, layoutOf({column::description, column::country}, c.separator), false}, progress);
        EXPECT_TRUE(result.failure.contains("Record #3, field \"Country:\"")) << result.failure.toStdString();
        EXPECT_TRUE(result.failure.contains(c.named)) << result.failure.toStdString();
        // The failed export leaves the existing file at the path with its earlier content.
        EXPECT_EQ(readFile(path), QByteArray("earlier file"));

        // With a delimiter the same values travel.
        const TextLayout quoted = layoutOf({column::description, column::country}, c.separator, '"');
        EXPECT_TRUE(
            exchange::ExportText(database.table(), {}, database.fields(), {path, quoted, false}, progress)
                .failure.isEmpty());
        ExchangeDatabase target;
        exchange::TableListNumbers numbers = target.numbers();
        EXPECT_TRUE(
            exchange::ImportText(target.table(), target.fields(), {path, quoted, false}, numbers, progress)
                .clean());
        EXPECT_EQ(target.columnValues(column::country), (Strings{"fine", c.country}));
    }
}

TEST(TextExport, ALayoutWithoutSeparatorOrFieldsWritesNothing)
{
    ExchangeDatabase database;
    database.add({{column::description, "one"}});
    const QString path = database.file("out.txt");
    RecordedProgress progress;
    // Three layouts are refused: no separator, no columns, and a separator equal to the delimiter.
    // A UTF-8 tab layout is accepted. It comes last, so no file exists yet at the path while each
    // refused layout is checked.
    for (const TextLayout& layout : {layoutOf({column::description}, '\0'), layoutOf({}, '\t'),
                                     layoutOf({column::description}, '"', '"'),
                                     layoutOf({column::description}, '\t', '\0', TextEncoding::Utf8)}) {
        const exchange::ExportResult result =
            exchange::ExportText(database.table(), {}, database.fields(), {path, layout, false}, progress);
        if (layout.separator.isNull() || layout.columns.isEmpty() || layout.separator == layout.delimiter) {
            EXPECT_FALSE(result.failure.isEmpty());
            EXPECT_FALSE(QFile::exists(path));
        } else {
            EXPECT_TRUE(result.failure.isEmpty());
        }
    }
}

TEST(TextImport, LinesAreReadAsTheMendedFormatSays)
{
    const QList<int> twoFields = {column::description, column::country};
    struct Case
    {
        const char* name;
        QByteArray bytes;
        char delimiter;
        Strings descriptions;
        Strings countries;
        int refused;
        int changed;
    };
    // Each case names its rule. refused counts lines turned away and changed counts values
    // altered. For example, three values on a line meant for two fields refuse that line, and a
    // 70-character country is cut to the column's 60 characters with one change reported.
    const Case cases[] = {
        {"the last line needs no line break", "a\tA\r\nb\tB", '\0', {"a", "b"}, {"A", "B"}, 0, 0},
        {"a short line leaves the rest empty", "a\r\nb\tB\r\n", '\0', {"a", "b"}, {"", "B"}, 0, 0},
        {"a long line is refused", "a\tA\tx\r\nb\tB\r\n", '\0', {"b"}, {"B"}, 1, 0},
        {"LF and CR alone end lines", "a\tA\nb\tB\rc\tC", '\0', {"a", "b", "c"}, {"A", "B", "C"}, 0, 0},
        {"blank lines are passed over", "\r\na\tA\r\n\r\n\r\n", '\0', {"a"}, {"A"}, 0, 0},
        {"a doubled delimiter is one", "\"say \"\"hi\"\"\"\t\"B\"\r\n", '"', {"say \"hi\""}, {"B"}, 0, 0},
        {"an undoubled delimiter inside stays", "\"5\" x 3\"\t\"B\"", '"', {"5\" x 3"}, {"B"}, 0, 0},
        {"delimited values hold separators and line breaks",
         "\"a\tb\"\t\"two\r\nlines\"\r\n\"c\"\t\"\"",
         '"',
         {"a\tb", "c"},
         {"two\r\nlines", ""},
         0,
         0},
        {"blanks before an opening delimiter", "  \"a\"\t \"A\"\r\n", '"', {"a"}, {"A"}, 0, 0},
        {"a file cut inside a value keeps the lines before",
         "\"a\"\t\"A\"\r\n\"b\"\t\"B",
         '"',
         {"a"},
         {"A"},
         1,
         0},
        {"a value longer than its column is cut and reported",
         QByteArray("a\t") + QByteArray(70, 'x') + "\r\n",
         '\0',
         {"a"},
         {std::string(60, 'x')},
         0,
         1},
        {"0x03 outside a memo is data", "a\x03z\tA", '\0', {"a\x03z"}, {"A"}, 0, 0},
        {"a Windows-1252 file keeps its bytes", "\x80 5\t\xE9t\xE9", '\0', {"\x80 5"}, {"\xE9t\xE9"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportRun run = importBytes(c.bytes, layoutOf(twoFields, '\t', c.delimiter));
        EXPECT_EQ(run.descriptions, c.descriptions);
        EXPECT_EQ(run.countries, c.countries);
        EXPECT_EQ(run.report.refusedCount, c.refused) << run.report.summary().toStdString();
        EXPECT_EQ(run.report.changedCount, c.changed) << run.report.summary().toStdString();
        // None of these cases fails the whole file; every problem stays with its own line.
        EXPECT_TRUE(run.report.failure.isEmpty()) << run.report.failure.toStdString();
    }
}

TEST(TextImport, RefusalsAndChangesNameTheLineAndTheField)
{
    const ImportRun run = importBytes("ok\t1.5\t05/06/1840\r\n"
                                      "price\tcheap\t05/06/1840\r\n"
                                      "when\t2\tsoon\r\n"
                                      "long\t1\t1\t1\r\n"
                                      "rich\t1234567890123456\t\r\n",
                                      layoutOf({column::description, column::cost, column::issued}));
    EXPECT_EQ(run.descriptions, (Strings{"ok", "price", "when"}));
    ASSERT_EQ(run.report.refused.size(), 2);
    EXPECT_EQ(run.report.refused.first(), "line 4: 4 values, but 3 field(s) were expected");
    // Only the line prefix of this refusal is fixed; its wording after that is not checked.
    EXPECT_TRUE(run.report.refused.last().startsWith("line 5: ")) << "a cost too wide for its column";
    EXPECT_EQ(run.report.changed,
              (QStringList{"line 2, \"Cost:\": \"cheap\" is no number; the field was left empty",
                           "line 3, \"Date Issued:\": \"soon\" is no date; the field was left empty"}));
}

TEST(TextImport, UnicodeFilesAreReadAsUtf8WithOrWithoutByteOrderMark)
{
    const QList<int> twoFields = {column::description, column::country};
    const QByteArray text = QStringLiteral("\u20AC 5 \u00E9t\u00E9\tZ\u00FCrich").toUtf8();
    // Expected values go through cp1252, because the table holds Windows-1252 text.
    const Strings description = {cp1252("€ 5 été")};
    const Strings country = {cp1252("Zürich")};
    // A byte-order mark says UTF-8 whatever was chosen.
    for (const TextEncoding chosen : {TextEncoding::Windows1252, TextEncoding::Utf8}) {
        const ImportRun run = importBytes("\xEF\xBB\xBF" + text, layoutOf(twoFields, '\t', '\0', chosen));
        EXPECT_EQ(run.descriptions, description);
        EXPECT_EQ(run.countries, country);
    }
    const ImportRun plain = importBytes(text, layoutOf(twoFields, '\t', '\0', TextEncoding::Utf8));
    EXPECT_EQ(plain.descriptions, description);

    const ImportRun foreign = importBytes(QStringLiteral("ok\tA\r\n\u65E5\u672C\tJapan\r\n").toUtf8(),
                                          layoutOf(twoFields, '\t', '\0', TextEncoding::Utf8));
    EXPECT_EQ(foreign.descriptions, Strings{"ok"});
    ASSERT_EQ(foreign.report.refused.size(), 1);
    EXPECT_TRUE(foreign.report.refused.first().startsWith("line 2, \"Stamp Description:\": the characters"))
        << foreign.report.refused.first().toStdString();
    EXPECT_TRUE(foreign.report.refused.first().contains(QStringLiteral("\u65E5\u672C")));
}

TEST(TextImport, FilesThatAreNoTextOrNotTheChosenEncodingImportNothing)
{
    const TextLayout layout =
        layoutOf({column::description, column::country}, '\t', '\0', TextEncoding::Utf8);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* failure;
    };
    const Case cases[] = {
        {"empty", "", "holds no records"},
        {"blank lines only", "\r\n\r\n", "holds no records"},
        {"binary", QByteArray("GIF89a\x01\x00\x00\x00\xff", 11), "is no text file: line 1 holds a zero byte"},
        {"UTF-16", QStringLiteral("a\tb\r\n").toUtf8().prepend("\xFF\xFE"), "is not UTF-8 text: line 1"},
        {"Windows-1252 read as UTF-8", "ok\tA\r\ncaf\xE9\tB\r\n", "is not UTF-8 text: line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportRun run = importBytes(c.bytes, layout);
        EXPECT_TRUE(run.report.failure.contains(c.failure)) << run.report.failure.toStdString();
        EXPECT_EQ(run.report.imported, 0);
        EXPECT_TRUE(run.descriptions.empty());
    }
    ExchangeDatabase database;
    RecordedProgress progress;
    exchange::TableListNumbers numbers = database.numbers();
    const exchange::ImportReport missing =
        exchange::ImportText(database.table(), database.fields(),
                             {database.file("missing.txt"), layout, false}, numbers, progress);
    // A path with no file fails when it is opened, not as an empty file.
    EXPECT_TRUE(missing.failure.startsWith("Could not open the file")) << missing.failure.toStdString();
}

TEST(CsvFiles, ExportWritesACaptionLineAndQuotesWhatNeedsIt)
{
    ExchangeDatabase database;
    database.add({{column::description, "Penny \"Black\""},
                  {column::country, "Great Britain, UK"},
                  {column::issued, "18400506"},
                  {column::cost, "1234.5"},
                  {column::notes, "line 1\r\nline 2\r\n"}});
    const QString path = database.file("out.csv");
    RecordedProgress progress;
    const TextLayout layout =
        TextLayout::csv({column::description, column::country, column::issued, column::cost, column::notes});
    ASSERT_TRUE(exchange::ExportText(database.table(), {}, database.fields(), {path, layout, true}, progress)
                    .failure.isEmpty());
    // The file starts with a UTF-8 byte-order mark and a line of field captions. Dates are written
    // year-month-day and the cost with two decimals. Only values holding a comma, a quote or a
    // line break are quoted, with inner quotes doubled, and the memo again loses its final line
    // break.
    EXPECT_EQ(readFile(path), QByteArray("\xEF\xBB\xBF"
                                         "Stamp Description:,Country:,Date Issued:,Cost:,Notes:\r\n"
                                         "\"Penny \"\"Black\"\"\",\"Great Britain, UK\",1840-05-06,1234.50,"
                                         "\"line 1\r\nline 2\"\r\n"));
}

TEST(CsvFiles, ImportMatchesColumnsByCaptionWhateverTheirOrder)
{
    // Captions match fields in any letter case, with or without the colon, and in any order. LF
    // alone ends the lines, and the layout is left empty because the header decides the columns.
    const ImportRun run = importBytes("country,Extra column,STAMP DESCRIPTION:,Date Issued\n"
                                      "Sweden,ignored,Treskilling,1855-07-01\n"
                                      "\"Brazil, Empire\",,\"Bull's \"\"Eye\"\"\",\n",
                                      {}, true);
    EXPECT_EQ(run.descriptions, (Strings{"Treskilling", "Bull's \"Eye\""}));
    EXPECT_EQ(run.countries, (Strings{"Sweden", "Brazil, Empire"}));
    EXPECT_EQ(run.report.changed,
              QStringList{"line 1: no field has the caption \"Extra column\"; the column was left out"});

    // A header naming no known field, or naming the same field twice, fails the whole import with
    // nothing stored.
    for (const QByteArray& header :
         {QByteArray("Colour,Size\nred,2\n"), QByteArray("Country:,Country\nA,B\n")}) {
        const ImportRun refused = importBytes(header, {}, true);
        EXPECT_FALSE(refused.report.failure.isEmpty());
        EXPECT_TRUE(refused.descriptions.empty());
    }
}

TEST(TextImport, AStopKeepsTheRecordsStoredSoFarWholeAndNumbered)
{
    ExchangeDatabase database;
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += QByteArray::number(i) + "\tcountry " + QByteArray::number(i) + "\r\n";
    const QString path = database.file("in.txt");
    writeFile(path, bytes);
    RecordedProgress progress;
    progress.stopAfter = 1;
    exchange::TableListNumbers numbers = database.numbers();
    const exchange::ImportReport report = exchange::ImportText(
        database.table(), database.fields(), {path, layoutOf({column::description, column::country}), false},
        numbers, progress);
    EXPECT_TRUE(report.stopped);
    EXPECT_GT(report.imported, 0);
    EXPECT_LT(report.imported, 5000);
    EXPECT_EQ(progress.captions, QStringList{"Importing. Please Wait..."});
    // Import reports -1 as its total, unlike export, which passes its record count.
    EXPECT_EQ(progress.totals, QList<int>{-1});
    const std::vector<std::string> countries = database.columnValues(column::country);
    ASSERT_EQ(static_cast<int>(countries.size()), report.imported);
    // The stored count equals imported, and the last country is the one numbered imported - 1. So
    // the records kept are the first lines of the file, in order and without gaps.
    EXPECT_EQ(countries.back(), "country " + std::to_string(report.imported - 1));
    const std::vector<int> imported = recordNumbers(database.table());
    // The record numbers form one unbroken run as long as the import count.
    EXPECT_EQ(imported.back() - imported.front() + 1, report.imported);
    EXPECT_TRUE(dbase::checkTable(store::localPath(database.session.folders.database), "data.dbf").sound());
}

TEST(TextExport, ADamagedMemoIsWrittenEmptyAndNamed)
{
    ExchangeDatabase database;
    database.add({{column::description, "whole"}, {column::notes, "fine\r\n"}});
    database.add({{column::description, "torn"}, {column::notes, "lost\r\n"}});
    // The notes memo of the second stamp is damaged in data.dbf before the export.
    damageMemo(database.file("data.dbf"), 2, column::notes);
    const QString path = database.file("out.txt");
    RecordedProgress progress;
    const exchange::ExportResult result =
        exchange::ExportText(database.table(), {}, database.fields(),
                             {path, layoutOf({column::description, column::notes}, '\t'), false}, progress);
    EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    // The literal is split after "\x03" because a hex escape takes every hex digit that follows,
    // and "\x03fine" would read the 'f' as part of the escape. The damaged memo is written as an
    // empty pair of 0x03 bytes.
    EXPECT_EQ(readFile(path), QByteArray("whole\t\x03"
                                         "fine\x03\r\ntorn\t\x03\x03\r\n"));
    // The export still succeeds and gives exactly one note naming the record and field.
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_TRUE(result.notes.first().startsWith("Record #3, \"Notes:\""))
        << result.notes.first().toStdString();
}
