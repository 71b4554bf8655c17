// tessary-cli export and import: the files they write and read, what they print, and how they fail.
#include "DatabaseFixture.h"
#include "dbase/TableCheck.h"
#include "ProgramRun.h"
#include "store/DesignedCaptions.h"
#include "store/FileNames.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QTemporaryDir>

namespace {

// Column indexes of the record table that add writes. Column 1, written directly in add, holds the
// filter mark: Penny Black and Bull's Eye get "2" and Basel Dove "0", and "--scope normal" exports
// just the two records marked "2".
constexpr int description = 2;
constexpr int country = 3;
constexpr int issued = 7;
constexpr int cost = 9;
constexpr int notes = 22;

using Outcome = ProgramRun;

// The third argument is passed empty, and an empty working folder goes through as given.
Outcome run(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
{
    return runProgram(program, arguments, {}, workingFolder);
}

// A data root whose public database holds a few stamps, some marked by a filter.
struct ExchangeRoot : Database
{
    // Writes three records between open and close, so every cli call made later by a test finds
    // the table closed.
    ExchangeRoot()
    {
        open();
        // Penny Black's values cover CSV quoting: a comma in the country, quotes and a semicolon
        // in a memo line, and two memo lines. 1234.5 exports as "1234.50". Bull's Eye has no date,
        // so its date field exports empty.
        add("Penny Black", "Great Britain, UK", 1234.5, "2", QDate(1840, 5, 6),
            {"Plate 1a", "\"Very fine\"; margins"});
        add("Basel Dove", "Switzerland", 7, "0", QDate(1845, 7, 1), {});
        add("Bull's Eye", "Brazil", 2, "2", {}, {"one line"});
        close();
    }

    // Appends one record to the browse table and posts it. It must be called while the database is
    // open. Texts are read as UTF-8, but the mark is read as Latin-1; a memo given as an empty
    // list exports as "".
    void add(const char* name, const char* land, double amount, const char* mark, const QDate& date,
             const QStringList& memo)
    {
        dbase::Table& table = folder->browseTable();
        table.append();
        store::setColumnText(table, description, QString::fromUtf8(name));
        store::setColumnText(table, country, QString::fromUtf8(land));
        store::setColumnText(table, 1, QString::fromLatin1(mark));
        store::setColumnDate(table, issued, date);
        table.setNumber(cost, amount);
        store::setColumnMemoLines(table, notes, memo);
        table.post();
    }

    // Prefixes every command with this fixture's data root, so the CLI works on the table the
    // constructor filled.
    Outcome cli(const QStringList& arguments) const
    {
        return run(QStringLiteral(TESSARY_PROGRAM_DIR "/tessary-cli"),
                   QStringList{"--data-root", session.folders.dataRoot} + arguments);
    }
    // The folder where "--dbf" export writes: the name "Album.txt" becomes Album.dbf here.
    QString exchangeFolder() const { return session.folders.settings + "/EXPIMP"; }
    std::vector<std::vector<std::string>> records() const
    {
        return tableValues(session.folders.database, "data.dbf");
    }
    // True when dbase::checkTable finds no fault in data.dbf of the public database.
    bool sound() const
    {
        return dbase::checkTable(store::localPath(session.folders.database), "data.dbf").sound();
    }
};

// The values of the record table without the record number and the filter mark, which an import gives
// anew.
std::vector<std::vector<std::string>> withoutMarks(std::vector<std::vector<std::string>> rows)
{
    // Drops the first value of each row, which tableValues gives as the filter mark; each row must
    // hold at least one value.
    for (std::vector<std::string>& row : rows)
        row.erase(row.begin());
    return rows;
}

} // namespace

// Exports five fields by caption and checks the file byte by byte, then exports every field and
// imports it into a second, empty database.
TEST(ExchangeCommands, CsvGoesOutWithCaptionsAndComesBackEqual)
{
    ExchangeRoot from;
    QTemporaryDir dir;
    const QString csv = dir.filePath("stamps.csv");
    const Outcome exported =
        from.cli({"export", "--csv", csv, "--fields", "Stamp Description,Country,Date Issued,Cost,Notes"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, QStringLiteral("3 record(s) exported to %1\n").arg(csv));
    // The expected bytes show the CSV rules. A UTF-8 byte-order mark comes first, and the header
    // uses the full captions with their colons. Lines end in CRLF, dates are written
    // year-month-day and costs with two decimals. A memo is always quoted, even when empty; its
    // lines are joined by CRLF, and its quotes are doubled.
    EXPECT_EQ(readFile(csv), QByteArray("\xEF\xBB\xBF"
                                        "Stamp Description:,Country:,Date Issued:,Cost:,Notes:\r\n"
                                        "Penny Black,\"Great Britain, UK\",1840-05-06,1234.50,"
                                        "\"Plate 1a\r\n\"\"Very fine\"\"; margins\"\r\n"
                                        "Basel Dove,Switzerland,1845-07-01,7.00,\"\"\r\n"
                                        "Bull's Eye,Brazil,,2.00,\"one line\"\r\n"));

    // Every field, into an empty database.
    ASSERT_EQ(from.cli({"export", "--csv", csv}).status, 0);
    // Opening and closing a fresh Database gives a data root with an empty record table for the
    // import.
    Database to;
    to.open();
    to.close();
    const Outcome imported = run(QStringLiteral(TESSARY_PROGRAM_DIR "/tessary-cli"),
                                 {"--data-root", to.session.folders.dataRoot, "import", "--csv", csv});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "3 record(s) imported.\n");
    // The first value differs between the two sides and is compared separately below.
    EXPECT_EQ(withoutMarks(tableValues(to.session.folders.database, "data.dbf")),
              withoutMarks(from.records()));
    // The three imported records are numbered 2, 3 and 4 in the order of the file.
    EXPECT_EQ(tableNumbers(to.session.folders.database, "data.dbf"), (std::vector<int>{2, 3, 4}));
    // No filter is defined there: every record passes it, as when the program imports.
    for (const std::vector<std::string>& row : tableValues(to.session.folders.database, "data.dbf"))
        EXPECT_EQ(row.front(), "2");
}

// Fields are matched by caption without regard to case and with or without the trailing colon.
// Values come out in the order of "--fields", and only the two records marked "2" go out.
// Importing them back appends two records, so the table holds five.
TEST(ExchangeCommands, DelimitedTextTakesTheFieldsSeparatorDelimiterAndEncodingAsked)
{
    ExchangeRoot root;
    QTemporaryDir dir;
    const QString text = dir.filePath("stamps.txt");
    const Outcome exported =
        root.cli({"export", "--text", text, "--fields", "country,Stamp Description:", "--separator", ";",
                  "--delimiter", "quote", "--encoding", "utf-8", "--scope", "normal"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_EQ(readFile(text), QByteArray("\xEF\xBB\xBF\"Great Britain, UK\";\"Penny Black\"\r\n"
                                         "\"Brazil\";\"Bull's Eye\"\r\n"));

    const Outcome imported = root.cli({"import", "--text", text, "--fields", "Country,Stamp Description",
                                       "--separator", ";", "--delimiter", "quote", "--encoding", "utf-8"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(root.records().size(), 5u);
    EXPECT_TRUE(root.sound());
}

// No "--separator" is given, and the tab-separated file is still split into fields. A line with
// the wrong count of values is refused and reported with its line number. A value that cannot be a
// number is dropped from its field, but the record is kept. The unterminated quote on the last
// line is imported as plain text, so three of the four lines go in.
TEST(ExchangeCommands, ImportPrintsWhatItRefusedAndChangedAndKeepsTheRest)
{
    ExchangeRoot root;
    QTemporaryDir dir;
    const QString text = dir.filePath("typed.txt");
    writeFile(text, "Treskilling\tSweden\t12\r\n"
                    "Too\tmany\t1\tfields\r\n"
                    "Mauritius\tMauritius\tpricey\r\n"
                    "\"Open");
    const Outcome imported =
        root.cli({"import", "--text", text, "--fields", "Stamp Description,Country,Cost"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "3 record(s) imported.\n"
                            "1 record(s) refused:\n"
                            "line 2: 4 values, but 3 field(s) were expected\n"
                            "1 value(s) changed:\n"
                            "line 3, \"Cost:\": \"pricey\" is no number; the field was left empty\n");
    EXPECT_EQ(root.records().size(), 6u) << "without a delimiter a quote is plain text";
    EXPECT_TRUE(root.sound());
}

// A "--dbf" export with a name already present in the exchange folder fails with status 1,
// whatever the case of the name, and the first table keeps its two records. Only "--overwrite"
// replaces it, this time with all three records. Importing it back appends records numbered 5 to
// 7.
TEST(ExchangeCommands, TablesOfTheExchangeFolderAreReplacedOnlyWhenAsked)
{
    ExchangeRoot root;
    const Outcome first = root.cli({"export", "--dbf", "Album.txt", "--scope", "normal"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("2 record(s) exported to %1/Album.dbf\n").arg(root.exchangeFolder()));
    const Outcome again = root.cli({"export", "--dbf", "ALBUM"});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.startsWith("tessary-cli: Could Not Create A File For Export!!!"))
        << again.err.toStdString();
    EXPECT_EQ(tableValues(root.exchangeFolder(), "Album.dbf").size(), 2u);
    ASSERT_EQ(root.cli({"export", "--dbf", "album", "--overwrite"}).status, 0);
    EXPECT_EQ(tableValues(root.exchangeFolder(), "Album.dbf"), root.records());

    const Outcome imported = root.cli({"import", "--dbf", "album"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "3 record(s) imported.\n");
    EXPECT_EQ(tableNumbers(root.session.folders.database, "data.dbf"), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    const Outcome missing = root.cli({"import", "--dbf", "nothing"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.trimmed(), "tessary-cli: File Could Not Be Open!!!");
}

// Status 2 covers malformed arguments. Status 1 covers problems found in the captions, the data or
// the files. Every message starts with the program name.
TEST(ExchangeCommands, BadRequestsEndWithStatusOneOrTwo)
{
    ExchangeRoot root;
    QTemporaryDir dir;
    const QString file = dir.filePath("x.txt");
    // The explicit length of 10 keeps the zero bytes, where a plain char pointer would end the
    // array at the first zero.
    writeFile(dir.filePath("binary.txt"), QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10));
    const struct
    {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"export"}, 2, "export needs one of --dbf, --text and --csv"},
        {{"export", "--csv", file, "--dbf", "a"}, 2, "export needs one of --dbf, --text and --csv"},
        {{"export", "--text", file}, 2, "export --text needs --fields"},
        {{"export", "--text", file, "--fields", "Country", "--separator", "ab"},
         2,
         "--separator takes comma|tab or a single character"},
        {{"import", "--csv", file, "--encoding", "latin1"}, 2, "--encoding takes windows-1252|utf-8"},
        {{"import", "--text", file, "--fields", "Country", "--delimiter", "''"},
         2,
         "--delimiter takes none|quote or a single character"},
        {{"import", "--text", file}, 2, "import --text needs --fields"},
        {{"export", "--text", file, "--fields", "Colour"}, 1, "no field has the caption \"Colour\""},
        {{"export", "--text", file, "--fields", "Picture"}, 1, "the picture field \"Picture:\" cannot go"},
        {{"export", "--text", file, "--fields", "Country", "--separator", "x", "--delimiter", "x"},
         1,
         "The field separator and the field delimiter must differ."},
        {{"export", "--text", file, "--fields", "Country", "--separator", "comma"},
         1,
         "Record #2, field \"Country:\": the value \"Great Britain, UK\" holds the field separator"},
        {{"import", "--csv", dir.filePath("missing.csv")}, 1, "Could not open the file"},
        {{"import", "--text", dir.filePath("binary.txt"), "--fields", "Country"}, 1, "is no text file"},
    };
    // A failed status check names the expected message, and a failed text check prints the actual
    // stderr.
    for (const auto& c : cases) {
        const Outcome result = root.cli(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("tessary-cli: ")) && result.err.contains(c.message))
            << result.err.toStdString();
    }
    // The "Record #2" case stops partway through the records, yet no file remains, so a refused
    // export leaves nothing behind. The record table is also left unchanged and sound.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(root.records().size(), 3u);
    EXPECT_TRUE(root.sound());
}
