/*
 * Tests the Table cursor on a stamps table that the fixture creates empty with the catalog columns
 * in a fresh temporary folder before each test. They cover opening and field lookup, conversion
 * and refusal in setters, blank values read as null, navigation across deleted records, column
 * scans, edit, post and cancel with their handlers, several Table objects on one file that share
 * record locks and see each other's changes, batches, exclusive use, memo block reuse, pack and
 * emptyTable. File sizes and the memo file's header are read straight from disk where a test
 * checks that nothing is left over, and checkTable judges the files' consistency after the larger
 * changes.
 */
#include "dbase/DbfHeader.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "dbase/TableCheck.h"
#include "TableTestSupport.h"

#include <gtest/gtest.h>

using namespace dbase;
using dbase::fixtures::TempFolder;

namespace {

using namespace fixtures::CatalogColumn;

// Each test gets its own TempFolder, so files never carry over between tests.
class TableTest : public ::testing::Test
{
protected:
    void SetUp() override { createTable(folder.path(), "stamps.dbf", fixtures::catalogFields()); }

    // Appends records titled by the given texts, numbered 1, 2, 3 ...
    void appendTitles(Table& table, const std::vector<std::string>& titles)
    {
        for (const std::string& title : titles) {
            // Each title goes through a full append, set and post, so handlers and locking run
            // just as they would for a single record.
            table.append();
            table.setNumber(Number, static_cast<double>(table.recordCount() + 1));
            table.setString(Title, title);
            table.post();
        }
    }

    // Moves the cursor: it walks from the first live record to eof and leaves the cursor at the
    // end.
    std::vector<std::string> titlesForward(Table& table)
    {
        std::vector<std::string> titles;
        for (table.first(); !table.eof(); table.next())
            titles.push_back(table.asString(Title));
        return titles;
    }

    TempFolder folder;
};

TEST_F(TableTest, NewTableIsEmptyAndPositionedNowhere)
{
    Table table;
    // The file was created as "stamps.dbf"; opening it as "STAMPS.DBF" succeeds, and path() still
    // reports the lower-case name.
    table.open(folder.path(), "STAMPS.DBF");
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.fieldCount(), 8u);
    // Field names are looked up without regard to case, and an unknown name gives -1 rather than
    // throwing.
    EXPECT_EQ(table.fieldIndex("price"), Price);
    EXPECT_EQ(table.fieldIndex("nothing"), -1);
    EXPECT_EQ(table.recordCount(), 0);
    // An empty table is at eof and bof at once, on record 0, and edit throws because there is no
    // record to edit.
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recordNumber(), 0u);
    EXPECT_THROW(table.edit(), DatabaseError);
    EXPECT_EQ(table.path(), folder.file("stamps.dbf"));
}

TEST_F(TableTest, ValuesOfEveryKindRoundTrip)
{
    // A binary value of over 3 MiB, stored through the memo file and compared byte for byte after
    // the reopen.
    const std::string picture = fixtures::binaryPattern(3 * 1024 * 1024 + 17, 7);
    {
        Table table;
        table.open(folder.path(), "stamps.dbf");
        table.append();
        table.setNumber(Number, 42);
        table.setString(Mark, "2");
        table.setString(Title, "Penny Black \xe9 1840");
        table.setNumber(Price, 1234.565);
        table.setDate(Issued, Date{1840, 5, 6});
        table.setBool(Mint, true);
        table.setMemoLines(Notes, {"first line", "", "third line"});
        table.setBlob(Picture, picture);
        table.post();
    }
    Table table;
    table.open(folder.path(), "stamps.dbf");
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.asNumber(Number), 42);
    EXPECT_EQ(table.asString(Number), "42");
    EXPECT_EQ(table.asString(Title), "Penny Black \xe9 1840");
    // The price column keeps two decimals, so 1234.565 is stored as the text "1234.57" and read
    // back as 1234.57.
    EXPECT_EQ(table.asString(Price), "1234.57");
    EXPECT_DOUBLE_EQ(table.asNumber(Price), 1234.57);
    EXPECT_EQ(table.asDate(Issued), (Date{1840, 5, 6}));
    // Dates are kept as eight-digit year, month, day text and logicals as "T" or "F".
    EXPECT_EQ(table.asString(Issued), "18400506");
    EXPECT_TRUE(table.asBool(Mint));
    EXPECT_EQ(table.asString(Mint), "T");
    EXPECT_EQ(table.memoLines(Notes), (std::vector<std::string>{"first line", "", "third line"}));
    // Memo lines come back joined with CR LF, and the last line is ended as well.
    EXPECT_EQ(table.asString(Notes), "first line\r\n\r\nthird line\r\n");
    EXPECT_EQ(table.blob(Picture), picture);
    for (std::size_t i = 0; i < table.fieldCount(); ++i)
        EXPECT_FALSE(table.isNull(i)) << i;
}

TEST_F(TableTest, BlankValuesAreNull)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    table.append();
    table.post();
    // Nothing was set before the post, so every column holds a blank, which each reads as null.
    for (std::size_t i = 0; i < table.fieldCount(); ++i)
        EXPECT_TRUE(table.isNull(i)) << i;
    // Getters on blanks give neutral values: an empty string, a blank date, 0, false, no lines and
    // an empty blob.
    EXPECT_EQ(table.asString(Issued), "");
    EXPECT_TRUE(table.asDate(Issued).isBlank());
    EXPECT_EQ(table.asNumber(Price), 0);
    EXPECT_FALSE(table.asBool(Mint));
    EXPECT_TRUE(table.memoLines(Notes).empty());
    EXPECT_EQ(table.blob(Picture), "");
}

TEST_F(TableTest, SettersConvertAndRefuseWhatDoesNotFit)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    // Setters throw unless the cursor is in an append or an edit.
    EXPECT_THROW(table.setString(Title, "not editing"), DatabaseError);
    table.append();
    struct Case
    {
        std::size_t column;
        const char* input;
        const char* stored; // nullptr: refused
    };
    // Texts longer than the column are cut to its 40 characters; numeric texts are trimmed and
    // formatted to the column's decimals, "-0.001" rounds to "0.00", and a decimal comma, letters
    // or too many digits are refused; dates must be valid eight-digit dates, so 2023-02-29 is
    // refused; logicals take "y" and "N" as T and F.
    const Case cases[] = {
        {Title, "a text far longer than the forty characters of the column",
         "a text far longer than the forty charact"},
        {Price, " 12.5 ", "12.50"},
        {Price, "-0.001", "0.00"},
        {Price, "", ""},
        {Price, "12,5", nullptr},
        {Price, "abc", nullptr},
        {Price, "123456789012", nullptr},
        {Number, "+7", "7"},
        {Issued, "20240229", "20240229"},
        {Issued, "", ""},
        {Issued, "20230229", nullptr},
        {Issued, "2024-02-29", nullptr},
        {Mint, "y", "T"},
        {Mint, "N", "F"},
        {Mint, "", ""},
        {Mint, "maybe", nullptr},
    };
    for (const Case& c : cases) {
        if (c.stored) {
            table.setString(c.column, c.input);
            EXPECT_EQ(table.asString(c.column), c.stored) << c.input;
        } else {
            EXPECT_THROW(table.setString(c.column, c.input), DatabaseError) << c.input;
        }
    }
    // 1e12 does not fit the price column's width, a number cannot go into a date column, and an
    // invalid date is refused even when it is given as a Date.
    EXPECT_THROW(table.setNumber(Price, 1e12), DatabaseError);
    EXPECT_THROW(table.setNumber(Issued, 1), DatabaseError);
    EXPECT_THROW(table.setDate(Issued, Date{2023, 2, 29}), DatabaseError);
    // A number set into a text column is stored as its shortest text.
    table.setNumber(Title, 2.5);
    EXPECT_EQ(table.asString(Title), "2.5");
}

TEST_F(TableTest, MemoLinesAcceptEveryLineEnd)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    table.append();
    // Lines may end in CR LF, LF or a lone CR; one final line end adds no empty line, but
    // "\r\n\r\n" leaves one empty line; an empty text has no lines.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"one\r\ntwo", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\rtwo\r\n\r\n", {"one", "two", ""}},
        {"", {}},
    };
    for (const auto& [text, lines] : cases) {
        table.setString(Notes, text);
        EXPECT_EQ(table.memoLines(Notes), lines) << text;
    }
}

TEST_F(TableTest, NavigationSkipsDeletedRecordsAndReportsTheEnds)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, {"a", "b", "c", "d", "e"});
    ASSERT_TRUE(table.gotoBookmark(2));
    // Deleting the current record moves the cursor to the next live record.
    table.deleteRecord();
    EXPECT_EQ(table.asString(Title), "c"); // moved on to the next row
    ASSERT_TRUE(table.gotoBookmark(5));
    // Record 5 has no live record after it, so the cursor falls back to "d" and reports eof.
    table.deleteRecord();
    EXPECT_EQ(table.asString(Title), "d"); // no next row: the one before
    EXPECT_TRUE(table.eof());

    // recordCount counts only live records: 5 appended, 2 deleted.
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(titlesForward(table), (std::vector<std::string>{"a", "c", "d"}));

    table.last();
    EXPECT_EQ(table.asString(Title), "d");
    EXPECT_FALSE(table.eof());
    // next at the last row sets eof but keeps the cursor on that row; prior at the first row sets
    // bof in the same way.
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.asString(Title), "d"); // stays on the last row
    table.first();
    EXPECT_FALSE(table.bof());
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.asString(Title), "a");

    table.first();
    // moveBy returns how far it got: over the live rows a, c, d, 2 steps from a reach d, -5 from d
    // stop at a after -2, and 10 from a stop at d after 2 with eof set.
    EXPECT_EQ(table.moveBy(2), 2);
    EXPECT_EQ(table.asString(Title), "d");
    EXPECT_EQ(table.moveBy(-5), -2);
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.asString(Title), "a");
    EXPECT_EQ(table.moveBy(10), 2);
    EXPECT_TRUE(table.eof());

    // gotoBookmark refuses a deleted or nonexistent record and leaves the cursor where it was.
    EXPECT_FALSE(table.gotoBookmark(2)) << "a deleted record";
    EXPECT_FALSE(table.gotoBookmark(99));
    EXPECT_EQ(table.asString(Title), "d") << "position unchanged";
}

TEST_F(TableTest, ChunkedScansCrossManyDeletedRecords)
{
    Table table;
    // Opened exclusively, as the third argument of open does in
    // ExclusiveUseIsRefusedWhileOpenElsewhere.
    table.open(folder.path(), "stamps.dbf", true);
    for (int i = 1; i <= 3000; ++i) {
        table.append();
        table.setNumber(Number, i);
        table.post();
    }
    // deleteRecord already moves on to the next live record, so only the kept records call next;
    // otherwise every other record would be skipped.
    for (table.first(); !table.eof();) {
        const auto n = static_cast<int>(table.asNumber(Number));
        if (n != 1 && n != 1500 && n != 3000)
            table.deleteRecord();
        else
            table.next();
    }
    // 2997 deleted records lie between the three kept ones, so both the forward and the backward
    // walk must cross long runs of them.
    EXPECT_EQ(table.recordCount(), 3);
    std::vector<int> forward;
    for (table.first(); !table.eof(); table.next())
        forward.push_back(static_cast<int>(table.asNumber(Number)));
    EXPECT_EQ(forward, (std::vector<int>{1, 1500, 3000}));
    std::vector<int> backward;
    for (table.last(); !table.bof(); table.prior())
        backward.push_back(static_cast<int>(table.asNumber(Number)));
    EXPECT_EQ(backward, (std::vector<int>{3000, 1500, 1}));
}

TEST_F(TableTest, ScansGiveTheColumnsAskedForOfEveryLiveRecord)
{
    constexpr int records = 25000; // more than one block of the narrow scan
    Table table;
    table.open(folder.path(), "stamps.dbf", true);
    // The 25000 appends run inside one batch.
    table.beginBatch();
    for (int i = 1; i <= records; ++i) {
        table.append();
        table.setNumber(Number, i);
        if (i % 1000 == 0) {
            table.setString(Title, "title " + std::to_string(i));
            table.setMemoLines(Notes, {"note", std::to_string(i)});
        }
        table.post();
    }
    table.endBatch();
    // The first and last records are deleted as well, so the scan must skip deleted records at
    // both ends and in between.
    for (const std::uint32_t doomed : {1u, 2000u, 11276u, 25000u}) {
        ASSERT_TRUE(table.gotoBookmark(doomed));
        table.deleteRecord();
    }
    ASSERT_TRUE(table.gotoBookmark(7));

    // A narrow column is copied out of the file; wide ones and memo texts come with the whole record.
    std::vector<std::uint32_t> numbers;
    bool inOrder = true;
    // The callback gets each live record's number and its values; returning true asks for more.
    // Each record's Number was set to its own record number, so the parsed bytes must match it.
    table.scan({Number}, [&](std::uint32_t recordNumber, const RecordSource& values) {
        inOrder =
            inOrder && std::stoi(std::string(values.fieldBytes(Number))) == static_cast<int>(recordNumber);
        numbers.push_back(recordNumber);
        return true;
    });
    EXPECT_TRUE(inOrder);
    ASSERT_EQ(numbers.size(), records - 4u);
    // Record 1 was deleted, so the scan starts at 2 and ends at 24999.
    EXPECT_EQ(numbers.front(), 2u);
    EXPECT_EQ(numbers.back(), 24999u);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 11276u), 0);

    std::vector<std::string> notes;
    // Title and Notes are wide or memo columns, which come with the whole record; returning false
    // once three notes are collected stops the scan early.
    table.scan({Title, Notes}, [&](std::uint32_t recordNumber, const RecordSource& values) {
        if (recordNumber % 1000 == 0)
            notes.push_back(std::string(values.fieldBytes(Title).substr(0, 10)) + "|" +
                            values.memoText(Notes));
        return notes.size() < 3;
    });
    // Record 2000 was deleted, so the three notes come from 1000, 3000 and 4000; the memo lines
    // are joined with CR LF.
    EXPECT_EQ(notes, (std::vector<std::string>{"title 1000|note\r\n1000\r\n", "title 3000|note\r\n3000\r\n",
                                               "title 4000|note\r\n4000\r\n"}));
    EXPECT_EQ(table.recordNumber(), 7u) << "the cursor stays";
    EXPECT_EQ(table.recordCount(), records - 4);
}

TEST_F(TableTest, EditCancelAndPostWithHandlers)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    std::vector<std::string> events;
    // afterInsert runs at append and beforePost just before the record is written; values they set
    // are stored with the record.
    table.afterInsert = [&](Table& t) {
        events.push_back("afterInsert");
        t.setNumber(Number, 100);
    };
    table.beforePost = [&](Table& t) {
        events.push_back("beforePost");
        t.setString(Mark, "2");
    };
    table.afterPost = [&](Table&) { events.push_back("afterPost"); };
    table.append();
    table.setString(Title, "first");
    table.post();
    // The order is afterInsert, beforePost, afterPost.
    EXPECT_EQ(events, (std::vector<std::string>{"afterInsert", "beforePost", "afterPost"}));
    EXPECT_EQ(table.asNumber(Number), 100);
    EXPECT_EQ(table.asString(Mark), "2");
    EXPECT_EQ(table.recordNumber(), 1u);

    table.edit();
    EXPECT_EQ(table.state(), Table::State::Edit);
    table.setString(Title, "changed");
    // cancel in an edit restores the values the record had before the edit began.
    table.cancel();
    EXPECT_EQ(table.asString(Title), "first");

    table.append();
    // cancel in an append drops the new record and returns to the record that was current before.
    table.cancel();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.recordNumber(), 1u) << "cancel returns to the record before the append";

    // Moving away posts a changed record and drops an unchanged one.
    table.edit();
    table.setString(Title, "moved away");
    // Moving away posts the changed edit.
    table.first();
    EXPECT_EQ(table.asString(Title), "moved away");
    table.append();
    // Leaving an append in which nothing was set drops it, so the count stays 1.
    table.last();
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(TableTest, HandlersMayUseAnotherTableOnTheSameFile)
{
    Table numbers;
    numbers.open(folder.path(), "stamps.dbf");
    Table table;
    table.open(folder.path(), "stamps.dbf");
    table.beforePost = [&](Table& t) {
        // A handler that reads another cursor: no lock of the posting table may be held here.
        t.setNumber(Number, static_cast<double>(numbers.recordCount() + 1));
    };
    table.afterPost = [&](Table&) {
        // afterPost edits and posts the newest record through the other Table; the Mark of record
        // 3 being "0" below shows that the post went through.
        numbers.last();
        numbers.edit();
        numbers.setString(Mark, "0");
        numbers.post();
    };
    for (int i = 0; i < 3; ++i) {
        table.append();
        table.post();
    }
    EXPECT_EQ(titlesForward(numbers).size(), 3u);
    numbers.first();
    EXPECT_EQ(numbers.asNumber(Number), 1);
    numbers.last();
    EXPECT_EQ(numbers.asNumber(Number), 3);
    EXPECT_EQ(numbers.asString(Mark), "0");
}

TEST_F(TableTest, TwoCursorsSeeEachOthersPostsAndLocks)
{
    Table browse;
    browse.open(folder.path(), "stamps.dbf");
    Table editor;
    editor.open(folder.path(), "stamps.dbf");
    appendTitles(browse, {"one", "two"});
    editor.last();
    EXPECT_EQ(editor.asString(Title), "two");

    browse.first();
    // goToCurrent moves editor onto browse's current record, record 1.
    editor.goToCurrent(browse);
    EXPECT_EQ(editor.recordNumber(), 1u);
    editor.edit();
    // Each Table opened the file on its own, yet the lock editor took on record 1 still refuses
    // browse's edit and delete.
    EXPECT_THROW(browse.edit(), DatabaseError) << "the record lock holds between table objects";
    EXPECT_THROW(browse.deleteRecord(), DatabaseError);
    editor.setMemoLines(Notes, {"from the editor"});
    editor.post();
    // Once editor has posted, the lock is released and browse can edit again; first then shows the
    // memo editor wrote.
    browse.edit();
    browse.cancel();
    browse.first();
    EXPECT_EQ(browse.memoLines(Notes), (std::vector<std::string>{"from the editor"}));

    // A row read before someone else rewrote its memo twice (its old blocks freed and reused) is read
    // again before its memo pointer is followed.
    browse.next();
    browse.first();
    for (const char* text : {"second version", "third version"}) {
        editor.edit();
        editor.setMemoLines(Notes, {text});
        editor.post();
    }
    EXPECT_EQ(browse.memoLines(Notes), (std::vector<std::string>{"third version"}));

    // So is a row read before a batch of its own began: only what the batch read is as the file holds it.
    browse.next();
    browse.first();
    for (const char* text : {"fourth version", "fifth version", "sixth version"}) {
        editor.edit();
        editor.setMemoLines(Notes, {text});
        editor.post();
    }
    // The row was read before beginBatch, so inside the batch it must still be read again from the
    // file, showing the sixth version.
    browse.beginBatch();
    EXPECT_EQ(browse.memoLines(Notes), (std::vector<std::string>{"sixth version"}));
    browse.endBatch();
}

TEST_F(TableTest, CursorsSeeRecordsAppendedElsewhereBehindDeletedOnes)
{
    Table browse;
    browse.open(folder.path(), "stamps.dbf");
    appendTitles(browse, {"one", "two", "three"});
    // "three" is deleted, so the file now holds a deleted record behind which other appends land.
    browse.deleteRecord();
    browse.first();
    browse.next();
    ASSERT_EQ(browse.asString(Title), "two");
    Table other;
    other.open(folder.path(), "stamps.dbf");
    appendTitles(other, {"four"});
    // Record 4 was appended through the other Table; browse's next must go past the deleted record
    // 3 to reach it.
    browse.next();
    EXPECT_FALSE(browse.eof());
    EXPECT_EQ(browse.asString(Title), "four");
    appendTitles(other, {"five"});
    browse.last();
    EXPECT_EQ(browse.asString(Title), "five");
    // four live records: one, two, four, five.
    EXPECT_EQ(browse.recordCount(), 4);
}

// A batch edits records no one else has locked without locking them, and leaves alone the ones others hold;
// an edit still open when the batch ends keeps its record from others. Appends in a batch leave a file of
// exactly its records and a memo file whose header names its end.
TEST_F(TableTest, BatchesRespectOthersLocksAndLeaveExactFiles)
{
    Table batch;
    batch.open(folder.path(), "stamps.dbf");
    appendTitles(batch, {"one", "two", "three", "four"});
    Table other;
    other.open(folder.path(), "stamps.dbf");
    ASSERT_TRUE(other.gotoBookmark(2));
    // other holds the lock on record 2 throughout the batch.
    other.edit();

    batch.beginBatch();
    for (batch.first(); !batch.eof(); batch.next()) {
        try {
            // Inside the batch edit takes no lock of its own, but it still throws LockError on
            // record 2, which other holds; cancel ends that failed edit, so the loop can go on.
            batch.edit();
            batch.setString(Title, batch.asString(Title) + " in batch");
            batch.post();
        } catch (const LockError&) {
            batch.cancel();
        }
    }
    for (int i = 5; i <= 3000; ++i) {
        batch.append();
        batch.setNumber(Number, i);
        batch.setMemoLines(Notes, {"note " + std::to_string(i)});
        batch.post();
    }
    ASSERT_TRUE(batch.gotoBookmark(3));
    // This edit is still open when the batch ends, so endBatch must take the record lock for it.
    batch.edit();
    batch.endBatch();
    Table third;
    third.open(folder.path(), "stamps.dbf");
    ASSERT_TRUE(third.gotoBookmark(3));
    EXPECT_THROW(third.edit(), LockError) << "the edit begun in the batch holds its record now";
    batch.setString(Title, "three again");
    batch.post();
    // other cancels its edit of record 2, so "two" keeps its title.
    other.cancel();

    std::vector<std::string> titles = titlesForward(third);
    titles.resize(4);
    EXPECT_EQ(titles, (std::vector<std::string>{"one in batch", "two", "three again", "four in batch"}));
    EXPECT_EQ(third.recordCount(), 3000);
    third.close();
    batch.close();
    other.close();
    // The file is exactly its header, 8 field descriptors of 32 bytes and one byte after them,
    // 3000 records of 93 bytes and one final byte: no space is left beyond the records.
    EXPECT_EQ(fixtures::readFile(folder.file("stamps.dbf")).size(),
              DbfHeader::fixedSize + 8 * 32 + 1 + 3000 * 93 + 1);
    const std::string memo = fixtures::readFile(folder.file("stamps.dbt"));
    // The memo file starts with a little-endian block number, read here from its first three
    // bytes; times 512 it must equal the file's size.
    const auto nextBlock = static_cast<std::size_t>(static_cast<unsigned char>(memo[0])) |
                           static_cast<std::size_t>(static_cast<unsigned char>(memo[1])) << 8 |
                           static_cast<std::size_t>(static_cast<unsigned char>(memo[2])) << 16;
    EXPECT_EQ(nextBlock * 512, memo.size()) << "the memo header names the end of the values again";
    const CheckReport report = checkTable(folder.path(), "stamps.dbf");
    EXPECT_TRUE(report.sound()) << (report.problems.empty() ? "" : report.problems.front());
}

TEST_F(TableTest, ExclusiveUseIsRefusedWhileOpenElsewhere)
{
    Table shared;
    shared.open(folder.path(), "stamps.dbf");
    Table other;
    // An exclusive open is refused while another Table holds the file open.
    EXPECT_THROW(other.open(folder.path(), "stamps.dbf", true), DatabaseError);
    // pack needs exclusive use, so on a shared open it throws.
    EXPECT_THROW(shared.pack(), DatabaseError);
    shared.close();
    other.open(folder.path(), "stamps.dbf", true);
    EXPECT_TRUE(other.isExclusive());
    // Once the file is open exclusively, an ordinary open is refused as well.
    EXPECT_THROW(shared.open(folder.path(), "stamps.dbf"), DatabaseError);
}

TEST_F(TableTest, UnchangedMemoValuesAreNotWrittenAgain)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    table.append();
    table.setBlob(Picture, fixtures::binaryPattern(200000, 3));
    table.post();
    const auto size = std::filesystem::file_size(folder.file("stamps.dbt"));
    for (int i = 0; i < 5; ++i) {
        table.edit();
        // The same 200000-byte value is set again each round while the title changes; the memo
        // file must not grow, so an unchanged memo value is not written again.
        table.setBlob(Picture, fixtures::binaryPattern(200000, 3));
        table.setString(Title, "round " + std::to_string(i));
        table.post();
    }
    EXPECT_EQ(std::filesystem::file_size(folder.file("stamps.dbt")), size);
}

TEST_F(TableTest, FreedMemoBlocksAreReused)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, {"a", "b"});
    table.first();
    table.edit();
    table.setString(Notes, std::string(3000, 'x'));
    table.post();
    const auto size = std::filesystem::file_size(folder.file("stamps.dbt"));
    for (int round = 0; round < 20; ++round) {
        table.edit();
        // Rounds write 2000 to 2950 bytes after a 3000-byte memo; if freed blocks are reused the
        // file grows by at most six 512-byte blocks. The last round, 19, writes 2950 times 't'.
        table.setString(Notes, std::string(2000 + round * 50, static_cast<char>('a' + round)));
        table.post();
    }
    EXPECT_LE(std::filesystem::file_size(folder.file("stamps.dbt")), size + 6 * 512);
    EXPECT_EQ(table.asString(Notes), std::string(2950, 't'));
    EXPECT_TRUE(checkTable(folder.path(), "stamps.dbf").sound());
}

TEST_F(TableTest, AssignFieldConvertsBetweenKinds)
{
    // A second table whose columns are narrower than the catalog's: a 12-character text and a
    // number with one decimal.
    createTable(folder.path(), "other.dbf",
                {{"TEXT", FieldType::Character, 12, 0},
                 {"AMOUNT", FieldType::Numeric, 8, 1},
                 {"WHEN", FieldType::Date, 0, 0},
                 {"MEMO", FieldType::Memo, 0, 0}});
    Table source;
    source.open(folder.path(), "stamps.dbf");
    source.append();
    source.setString(Title, "A long title for a short column");
    source.setNumber(Price, 12.34);
    source.setDate(Issued, Date{2001, 2, 3});
    source.setString(Notes, "memo text");
    source.post();
    Table target;
    target.open(folder.path(), "other.dbf");
    target.append();
    target.assignField(0, source, Title);
    target.assignField(1, source, Price);
    target.assignField(2, source, Issued);
    target.assignField(3, source, Notes);
    // Conversion follows the target column: the title is cut to 12 characters and 12.34 is rounded
    // to one decimal, "12.3".
    EXPECT_EQ(target.asString(0), "A long title");
    EXPECT_EQ(target.asString(1), "12.3");
    EXPECT_EQ(target.asDate(2), (Date{2001, 2, 3}));
    EXPECT_EQ(target.asString(3), "memo text");
    // A number assigned to a text column takes its text, "12.34".
    target.assignField(0, source, Price);
    EXPECT_EQ(target.asString(0), "12.34");
    // The source's Picture was never set, so the memo column becomes null.
    target.assignField(3, source, Picture);
    EXPECT_TRUE(target.isNull(3));
    // A text that is no number cannot go into a numeric column.
    EXPECT_THROW(target.assignField(1, source, Title), DatabaseError) << "a text that is no number";
}

TEST_F(TableTest, PackRemovesDeletedRecordsAndCompactsTheMemoFile)
{
    {
        Table table;
        table.open(folder.path(), "stamps.dbf");
        for (int i = 1; i <= 30; ++i) {
            table.append();
            table.setNumber(Number, i);
            table.setString(Notes, "memo " + std::to_string(i));
            table.setBlob(Picture, fixtures::binaryPattern(5000 + static_cast<std::size_t>(i),
                                                           static_cast<unsigned>(i)));
            table.post();
        }
        // As in the chunked scan, deleteRecord moves on by itself, so only the kept records call
        // next.
        for (table.first(); !table.eof();)
            if (static_cast<int>(table.asNumber(Number)) % 3 != 0)
                table.deleteRecord();
            else
                table.next();
    }
    const auto memoBefore = std::filesystem::file_size(folder.file("stamps.dbt"));
    Table table;
    // Exclusive, as pack needs; 20 of the 30 records are marked deleted.
    table.open(folder.path(), "stamps.dbf", true);
    table.pack();
    EXPECT_EQ(table.recordCount(), 10);
    // Deleted records' memo and blob values are dropped, so the memo file shrinks to less than
    // half its size.
    EXPECT_LT(std::filesystem::file_size(folder.file("stamps.dbt")), memoBefore / 2);
    int expected = 3;
    for (table.first(); !table.eof(); table.next(), expected += 3) {
        // Pack renumbers the kept records 1 to 10: the record holding Number 3k becomes record k,
        // with its memo text and blob kept.
        EXPECT_EQ(table.recordNumber(), static_cast<std::uint32_t>(expected / 3));
        EXPECT_EQ(table.asNumber(Number), expected);
        EXPECT_EQ(table.asString(Notes), "memo " + std::to_string(expected));
        EXPECT_EQ(table.blob(Picture), fixtures::binaryPattern(5000 + static_cast<std::size_t>(expected),
                                                               static_cast<unsigned>(expected)));
    }
    table.append();
    table.setNumber(Number, 99);
    table.post();
    // The next append follows the packed records as record 11.
    EXPECT_EQ(table.recordNumber(), 11u);
    table.close();
    // pack leaves no working file named after the table behind.
    EXPECT_FALSE(std::filesystem::exists(folder.file("stamps.dbf.packing")));
    EXPECT_TRUE(checkTable(folder.path(), "stamps.dbf").sound());
}

TEST_F(TableTest, EmptyTableKeepsTheStructure)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, {"a", "b"});
    // emptyTable needs exclusive use and throws on a shared open.
    EXPECT_THROW(table.emptyTable(), DatabaseError);
    table.open(folder.path(), "stamps.dbf", true);
    table.emptyTable();
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(table.eof());
    appendTitles(table, {"c"});
    // After emptying, numbering starts again at 1.
    EXPECT_EQ(table.recordNumber(), 1u);
    table.close();
    EXPECT_TRUE(checkTable(folder.path(), "stamps.dbf").sound());
}

TEST_F(TableTest, RecordOrderIsTheOnlyOrderForNow)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    // The table has no tags, so the active tag is empty, and setting a tag, a range or a key
    // search throws.
    EXPECT_TRUE(table.tags().empty());
    EXPECT_EQ(table.activeTag(), "");
    EXPECT_THROW(table.setActiveTag("IDX1"), DatabaseError);
    EXPECT_THROW(table.setRange("A", "B"), DatabaseError);
    EXPECT_THROW(table.findKey("A"), DatabaseError);
    EXPECT_FALSE(table.hasRange());
    Table tagged;
    // Asking for a tag at open time throws as well.
    EXPECT_THROW(tagged.open(folder.path(), "stamps.dbf", false, "IDX1"), DatabaseError);
}

} // namespace
