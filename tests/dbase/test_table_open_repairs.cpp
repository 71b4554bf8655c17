// What opening a table notices and puts right: an index another program left behind the table, a header
// that counts records the file does not hold, and column names a damaged header lost.
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "dbase/TableCheck.h"
#include "TableTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace dbase;
using fixtures::TempFolder;

namespace {

// TITLE is the third catalog column, as the name list in the last test shows.
constexpr std::size_t titleColumn = 2;

// Opens the table with the TITLE tag active and collects titles in tag order. No first() is
// called, so the loop depends on the open placing the cursor at the first entry.
std::vector<std::string> titlesInTagOrder(const std::string& folder)
{
    Table table;
    table.open(folder, "t.dbf", false, "TITLE");
    std::vector<std::string> titles;
    for (; !table.eof(); table.next())
        titles.push_back(table.asString(titleColumn));
    return titles;
}

// A catalog table with a tag on the title, and helpers that change its files as other programs would.
class OpenRepairs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tag orders records by UPPER(TITLE). The titles are added in alphabetical order, so
        // record order and tag order agree until a test changes them.
        createTable(folder.path(), "t.dbf", fixtures::catalogFields(), {{"TITLE", "UPPER(TITLE)", false}});
        Table table;
        table.open(folder.path(), "t.dbf");
        for (const char* title : {"Bravo", "Delta", "Foxtrot"}) {
            table.append();
            table.setString(titleColumn, title);
            table.post();
        }
    }

    // Reads the file fresh on every call, so the header values reflect the latest writes.
    std::string file(const std::string& name) const { return fixtures::readFile(folder.file(name)); }
    std::size_t headerLength() const
    {
        const std::string dbf = file("t.dbf");
        return static_cast<unsigned char>(dbf[8]) | static_cast<unsigned char>(dbf[9]) << 8;
    }
    std::size_t recordLength() const
    {
        const std::string dbf = file("t.dbf");
        return static_cast<unsigned char>(dbf[10]) | static_cast<unsigned char>(dbf[11]) << 8;
    }
    // Another writer changes record n's title in place, on another day than the last one.
    void retitleElsewhere(std::size_t record, const std::string& title) const
    {
        std::string dbf = file("t.dbf");
        // The title starts at record offset 12, after the deletion flag, NUMBER (10) and MARK (1).
        const std::size_t at = headerLength() + (record - 1) * recordLength() + 1 + 10 + 1;
        dbf.replace(at, title.size(), title);
        // Pads the rest of the 40-byte title with blanks, as a record's own bytes would be.
        dbf.replace(at + title.size(), 40 - title.size(), std::string(40 - title.size(), ' '));
        dbf[1] = 101; // 2001-02-03
        dbf[2] = 2;
        dbf[3] = 3;
        fixtures::writeFile(folder.file("t.dbf"), dbf);
    }

    TempFolder folder;
};

TEST_F(OpenRepairs, TheEnginesOwnWritesNeverLeaveItsIndexBehind)
{
    struct Case
    {
        const char* name;
        std::function<void(Table&)> write;
        bool exclusive;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"a post and a delete",
         [](Table& table) {
             table.edit();
             // Column 5 is MINT, which no tag expression uses.
             table.setString(5, "T"); // a change no tag sees
             table.post();
             // The last record, Foxtrot, is deleted and drops out of the tag order.
             table.last();
             table.deleteRecord();
         },
         false,
         {"Bravo", "Delta"}},
        {"appends in a batch",
         [](Table& table) {
             TableBatch batch(table);
             for (const char* title : {"Echo", "Alpha"}) {
                 table.append();
                 table.setString(titleColumn, title);
                 table.post();
             }
             batch.end();
         },
         false,
         {"Alpha", "Bravo", "Delta", "Echo", "Foxtrot"}},
        {"a pack",
         [](Table& table) {
             // Bravo is deleted and packed away. This case opens with the third argument true.
             table.first();
             table.deleteRecord();
             table.pack();
         },
         true,
         {"Delta", "Foxtrot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recreates the table for each case, so the cases do not build on one another.
        deleteTable(folder.path(), "t.dbf");
        SetUp();
        {
            Table table;
            table.open(folder.path(), "t.dbf", c.exclusive);
            c.write(table);
        }
        // Captured after the writes and before the reading open, so any rebuild at that open would
        // change them.
        const std::string index = file("t.mdx");
        EXPECT_EQ(titlesInTagOrder(folder.path()), c.titles);
        EXPECT_EQ(file("t.mdx"), index) << "a sound index is not rebuilt at the open";
    }
}

TEST_F(OpenRepairs, AnIndexAnotherWriterLeftBehindIsRebuiltAtTheOpen)
{
    // Bravo becomes Zulu without the index being touched, so the tag still files the record under
    // B.
    retitleElsewhere(1, "Zulu");
    EXPECT_FALSE(checkTable(folder.path(), "t.dbf").sound());
    // The open in titlesInTagOrder rebuilds the tag, so Zulu now sorts last and the check that
    // follows passes.
    EXPECT_EQ(titlesInTagOrder(folder.path()), (std::vector<std::string>{"Delta", "Foxtrot", "Zulu"}));
    EXPECT_TRUE(checkTable(folder.path(), "t.dbf").sound());
}

TEST_F(OpenRepairs, AnIndexOfAnotherProgramIsJudgedByItsDate)
{
    // Without what this engine notes, an index is trusted when it is not older than the table.
    std::string index = file("t.mdx");
    // Byte 72 is cleared, so the decision rests only on the date in bytes 44 to 46, as the comment
    // above describes.
    index[72] = 0;
    const std::string dbf = file("t.dbf");
    for (const bool older : {false, true}) {
        index[44] = older ? 99 : dbf[1]; // 1999, or the year of the table's date
        index[45] = dbf[2];
        index[46] = dbf[3];
        fixtures::writeFile(folder.file("t.mdx"), index);
        Table table;
        table.open(folder.path(), "t.dbf");
        table.close();
        // The open rewrites the index only in the older case.
        EXPECT_EQ(file("t.mdx") != index, older) << older;
    }
}

TEST_F(OpenRepairs, RecordsDbdXBaseAppendsAndChangesAreFoundInTagOrder)
{
    // Uses the Perl XBase module to retitle record 0 (Bravo) as Echo and to append a record titled
    // Alpha. Both writes bypass the index.
    fixtures::writeFile(folder.file("write.pl"), R"(
use strict; use XBase;
my $t = XBase->new(shift) or die XBase->errstr;
$t->update_record_hash(0, TITLE => "Echo") or die $t->errstr;
$t->set_record($t->last_record + 1, 4, "2", "Alpha") or die $t->errstr;
$t->close;
)");
    const auto result = fixtures::runCommand("perl " + fixtures::quoted(folder.file("write.pl")) + " " +
                                             fixtures::quoted(folder.file("t.dbf")));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Both the changed record and the appended one appear in their right tag positions.
    EXPECT_EQ(titlesInTagOrder(folder.path()),
              (std::vector<std::string>{"Alpha", "Delta", "Echo", "Foxtrot"}));
    EXPECT_TRUE(checkTable(folder.path(), "t.dbf").sound());
}

TEST_F(OpenRepairs, AHeaderCountingMoreRecordsThanTheFileHoldsOpensWithTheWholeOnes)
{
    struct Case
    {
        const char* name;
        std::size_t size; // of the file after the damage; 0 keeps it
        char countByte;   // the header's count's highest byte
        std::uint32_t whole;
    };
    // Two whole records and 5 bytes of the third, so only 2 records are whole.
    const std::size_t cutInside = headerLength() + 2 * recordLength() + 5;
    const Case cases[] = {
        {"cut inside the last record", cutInside, 0, 2},
        {"a count far too big", 0, 0x10, 3},
    };
    const std::string sound = file("t.dbf");
    const std::string soundIndex = file("t.mdx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the index each round, because the previous round's append changed it.
        fixtures::writeFile(folder.file("t.mdx"), soundIndex);
        std::string dbf = sound;
        if (c.size)
            dbf.resize(c.size);
        // Byte 7 is the highest byte of the four-byte count at offsets 4 to 7.
        dbf[7] = c.countByte;
        fixtures::writeFile(folder.file("t.dbf"), dbf);
        // Bytes 5 and 6 are zero for counts this small. For the second case the count is 3 | 0x10
        // << 24 = 268435459, so 268435456 records are missing.
        const std::uint32_t declared = static_cast<unsigned char>(dbf[4]) |
                                       (static_cast<std::uint32_t>(static_cast<unsigned char>(dbf[7])) << 24);
        EXPECT_FALSE(checkTable(folder.path(), "t.dbf").sound());
        {
            Table table;
            table.open(folder.path(), "t.dbf");
            EXPECT_EQ(table.missingRecords(), declared - c.whole);
            EXPECT_EQ(table.recordCount(), c.whole);
            EXPECT_EQ(table.asString(titleColumn), "Bravo");
            // The next record goes after the whole ones.
            table.append();
            table.setString(titleColumn, "Golf");
            table.post();
        }
        Table again;
        again.open(folder.path(), "t.dbf", false, "TITLE");
        // The earlier open or post wrote the corrected count back.
        EXPECT_EQ(again.missingRecords(), 0u) << "the header was corrected";
        EXPECT_EQ(again.recordCount(), c.whole + 1);
        again.last();
        EXPECT_EQ(again.asString(titleColumn), "Golf");
        again.close();
        const CheckReport report = checkTable(folder.path(), "t.dbf");
        EXPECT_TRUE(report.sound()) << report.problems.front();
    }
}

TEST_F(OpenRepairs, ColumnsAreReadFromTheHeaderAloneAndLostNamesCanBePutBack)
{
    std::vector<std::string> names;
    // The column list is read from the header alone, and the upper-case name "T.DBF" still finds
    // the file.
    for (const FieldDescriptor& column : tableColumns(folder.path(), "T.DBF"))
        names.push_back(column.name);
    ASSERT_EQ(names, (std::vector<std::string>{"NUMBER", "MARK", "TITLE", "PRICE", "ISSUED", "MINT", "NOTES",
                                               "PICTURE"}));
    std::string dbf = file("t.dbf");
    dbf[32 + 2 * 32 + 1] = 'X'; // TITLE becomes TXTLE: the tag on TITLE can no longer be evaluated
    fixtures::writeFile(folder.file("t.dbf"), dbf);
    EXPECT_EQ(tableColumns(folder.path(), "t.dbf")[titleColumn].name, "TXTLE");
    {
        Table damaged;
        damaged.open(folder.path(), "t.dbf");
        EXPECT_FALSE(damaged.indexProblem().empty());
        // The restore is refused with LockError while the damaged handle still has the table open.
        EXPECT_THROW(restoreColumnNames(folder.path(), "t.dbf", names), LockError) << "the table is in use";
    }
    const std::string index = file("t.mdx");
    // A list with the wrong number of names is refused, and so is a name that starts with a digit.
    EXPECT_THROW(restoreColumnNames(folder.path(), "t.dbf", {"NUMBER"}), DatabaseError);
    EXPECT_THROW(
        restoreColumnNames(folder.path(), "t.dbf",
                           {"NUMBER", "MARK", "1TITLE", "PRICE", "ISSUED", "MINT", "NOTES", "PICTURE"}),
        DatabaseError);
    restoreColumnNames(folder.path(), "t.dbf", names);
    // The restore changes only the damaged name byte. The index file stays as it was, and the tag
    // works again.
    EXPECT_EQ(file("t.dbf"), [&] {
        std::string repaired = dbf;
        repaired[32 + 2 * 32 + 1] = 'I';
        return repaired;
    }());
    EXPECT_EQ(file("t.mdx"), index);
    EXPECT_EQ(titlesInTagOrder(folder.path()), (std::vector<std::string>{"Bravo", "Delta", "Foxtrot"}));
    EXPECT_TRUE(checkTable(folder.path(), "t.dbf").sound());
}

} // namespace
