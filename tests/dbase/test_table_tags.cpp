// Index tags through the table cursor: adding and refusing tags, order, ranges, keys and bookmarks on a
// tag, every change reaching every tag, maintenance, table files with their index, damaged indexes, and
// lock conflicts told apart from damage.
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "dbase/TableCheck.h"
#include "TableTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace dbase;
using dbase::fixtures::TempFolder;

namespace {

using namespace fixtures::CatalogColumn;

// Google Test checks of the dbase Table cursor working through index tags on stamps.dbf, which
// SetUp creates empty in a fresh temporary folder before each test. Most tests add tags with
// addTags, fill rows through appendTitles, then compare cursor walks (forward, backward) with
// orders worked out independently by byUpperTitle, and many finish with expectSound, which runs
// checkTable on the closed files. Some tests overwrite .dbf or .mdx bytes to build damaged or
// stale indexes, and some hold two Table objects on one file to meet shared changes and lock
// conflicts. sampleTitles has a duplicate, an empty title and a byte above 0x7F, so tag orders
// meet equal keys, blank keys and unsigned byte comparison.
const std::vector<std::string> sampleTitles = {"penny black", "Mauritius", "inverted Jenny", "Basel dove",
                                               "blue boy",    "zeppelin",  "Mauritius",      "",
                                               "1840 cover",  "\xc4gypten"};

// Each test gets its own TempFolder and a lastNumber starting at 0, so NUMBER equals the record
// number whenever every row of a test comes from appendTitles.
class TableTags : public ::testing::Test
{
protected:
    // Runs after folder is constructed, so every test starts with an empty stamps.dbf that has no
    // tags and no index file; tests that want tags add them themselves.
    void SetUp() override { createTable(folder.path(), "stamps.dbf", fixtures::catalogFields()); }

    // Appends, numbers and posts one row per title through whichever cursor is passed, so NUMBER
    // keeps counting across cursors: calls with 3 titles and then 1 title give numbers 1 to 4.
    void appendTitles(Table& table, const std::vector<std::string>& titles)
    {
        for (const std::string& title : titles) {
            table.append();
            table.setNumber(Number, ++lastNumber);
            table.setString(Title, title);
            table.post();
        }
    }

    // Opens the table exclusively, adds the tags, and reopens it shared on the first one.
    void addTags(const std::vector<TagInfo>& tags)
    {
        // Opened exclusively because addTag refuses a shared cursor, as
        // TagsAreAddedListedAndRefused checks; this Table lives only inside the method.
        Table table;
        table.open(folder.path(), "stamps.dbf", true);
        for (const TagInfo& tag : tags)
            table.addTag(tag);
    }

    // Record numbers in the active order from first until eof: record order with no active tag,
    // and only the rows inside the range when one is set.
    static std::vector<std::uint32_t> forward(Table& table)
    {
        std::vector<std::uint32_t> records;
        for (table.first(); !table.eof(); table.next())
            records.push_back(table.recordNumber());
        return records;
    }

    // Walks from last back to bof, then reverses, so a correct backward walk yields exactly the
    // vector forward yields.
    static std::vector<std::uint32_t> backward(Table& table)
    {
        std::vector<std::uint32_t> records;
        for (table.last(); !table.bof(); table.prior())
            records.push_back(table.recordNumber());
        std::reverse(records.begin(), records.end());
        return records;
    }

    // The records in the order of UPPER(TITLE): keys as unsigned bytes, equal keys by record number.
    static std::vector<std::uint32_t> byUpperTitle(Table& table, bool descending)
    {
        // setActiveTag({}) serves as the loop's start, leaving the cursor in record order on the
        // first row so each row is read once; callers must set their tag again afterwards.
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        for (table.setActiveTag({}); !table.eof(); table.next()) {
            std::string key = table.asString(Title);
            for (char& c : key)
                c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c == '\xe4' ? '\xc4' : c;
            keys.emplace_back(key, table.recordNumber());
        }
        // strcmp compares as unsigned bytes, and a shorter title sorts first as its blank padding does.
        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            const int order = std::strcmp(a.first.c_str(), b.first.c_str());
            // Descending flips only the comparison; stable_sort keeps equal keys in record order,
            // so the two MAURITIUS rows, records 2 and 7, stay 2 then 7 in both directions.
            return descending ? order > 0 : order < 0;
        });
        std::vector<std::uint32_t> records;
        for (const auto& [key, record] : keys)
            records.push_back(record);
        return records;
    }

    // checkTable reads the files as they lie on disk, so callers close their cursors first when
    // batch or index changes must have reached the file.
    void expectSound()
    {
        const CheckReport report = checkTable(folder.path(), "stamps.dbf");
        EXPECT_TRUE(report.sound()) << (report.problems.empty() ? "" : report.problems.front());
    }

    TempFolder folder;
    // Shared by every appendTitles call in a test, whatever cursor does the appending.
    int lastNumber = 0;
};

TEST_F(TableTags, TagsAreAddedListedAndRefused)
{
    Table table;
    table.open(folder.path(), "stamps.dbf");
    // Two rows exist before any tag, so the first tag has to index records already there.
    appendTitles(table, {"b", "a"});
    EXPECT_TRUE(table.tags().empty());
    EXPECT_THROW(table.addTag({"IDX0", "UPPER(TITLE)", false}), DatabaseError) << "needs exclusive use";
    // Reopens the same object exclusively, which addTag requires.
    table.open(folder.path(), "stamps.dbf", true);

    struct Refusal
    {
        TagInfo tag;
        const char* fault;
    };
    // Each bad tag carries a fragment its error text must contain: an unknown field, a numeric
    // key, an unbalanced parenthesis and a name starting with a digit.
    const Refusal refusals[] = {
        {{"IDX0", "UPPER(NAM)", false}, "unknown field NAM"},
        {{"IDX0", "PRICE", false}, "the key is a number"},
        {{"IDX0", "UPPER(TITLE", false}, "missing \")\""},
        {{"0IDX", "TITLE", false}, "is not valid"},
    };
    for (const Refusal& refusal : refusals) {
        try {
            table.addTag(refusal.tag);
            ADD_FAILURE() << refusal.tag.expression << " was accepted";
        } catch (const DatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find(refusal.fault), std::string::npos) << error.what();
        }
        // A refused first tag leaves neither an index file nor the production-index flag behind.
        EXPECT_FALSE(std::filesystem::exists(folder.file("stamps.mdx"))) << refusal.tag.expression;
        // Header byte 28 must still be zero after every refusal; it turns to 1 only once a tag is
        // accepted below.
        EXPECT_EQ(fixtures::readFile(folder.file("stamps.dbf"))[28], '\0');
    }

    table.addTag({"IDX0", "UPPER(TITLE)", false});
    EXPECT_TRUE(std::filesystem::exists(folder.file("stamps.mdx")));
    EXPECT_EQ(fixtures::readFile(folder.file("stamps.dbf"))[28], '\1');
    // MARK+UPPER(TITLE) joins two text fields into one key, and true makes IDX1 run in reverse.
    table.addTag({"IDX1", "MARK+UPPER(TITLE)", true});
    // IDX1 already exists, so the lower-case name counts as a duplicate.
    EXPECT_THROW(table.addTag({"idx1", "TITLE", false}), DatabaseError) << "names are compared without case";
    EXPECT_THROW(table.deleteTag("IDX7"), DatabaseError);
    // tags() reports name, expression and direction for each tag, in the order they were added.
    EXPECT_EQ(table.tags(),
              (std::vector<TagInfo>{{"IDX0", "UPPER(TITLE)", false}, {"IDX1", "MARK+UPPER(TITLE)", true}}));

    // The lower-case name selects IDX1, and activeTag reports the name as stored.
    table.open(folder.path(), "stamps.dbf", false, "idx1");
    EXPECT_EQ(table.activeTag(), "IDX1");
    EXPECT_EQ(table.recordCount(), 2);
    // Both marks are blank, so the keys differ by title alone and the descending tag starts on b,
    // record 1.
    EXPECT_EQ(table.asString(Title), "b") << "descending";
    EXPECT_THROW(table.setActiveTag("IDX9"), DatabaseError);
    EXPECT_THROW(table.open(folder.path(), "stamps.dbf", false, "IDX9"), DatabaseError);

    // Reopened exclusively on IDX1 before deleting it, as for adding.
    table.open(folder.path(), "stamps.dbf", true, "IDX1");
    table.deleteTag("IDX1");
    EXPECT_EQ(table.activeTag(), "") << "deleting the active tag leaves record order";
    EXPECT_EQ(table.tags(), (std::vector<TagInfo>{{"IDX0", "UPPER(TITLE)", false}}));
    table.close();
    // The .mdx left with only IDX0 must still pass checkTable.
    expectSound();
}

TEST_F(TableTags, NavigationFollowsTheTagInBothDirections)
{
    addTags({{"UP", "UPPER(TITLE)", false}, {"DOWN", "UPPER(TITLE)", true}});
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, sampleTitles);
    // No tag is active yet, so first is record 1, penny black.
    table.first();
    table.deleteRecord(); // record 1 leaves every tag
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        // Worked out before setting the tag, since byUpperTitle clears the active tag.
        const std::vector<std::uint32_t> expected = byUpperTitle(table, descending);
        table.setActiveTag(descending ? "DOWN" : "UP");
        EXPECT_EQ(forward(table), expected);
        EXPECT_EQ(backward(table), expected);
        // Ten rows minus the deleted one.
        EXPECT_EQ(table.recordCount(), 9);

        // Moves by n land where n steps of next land, and stop at the ends.
        for (std::int64_t n : {0, 1, 4, 8}) {
            table.first();
            // From the first of nine rows, n steps for n of 0 to 8 stay inside the tag, so moveBy
            // returns n and the cursor sits on expected[n].
            EXPECT_EQ(table.moveBy(n), n);
            EXPECT_EQ(table.recordNumber(), expected[static_cast<std::size_t>(n)]) << n;
            EXPECT_FALSE(table.eof());
        }
        table.first();
        // Only 8 steps exist past the first of nine rows, so moveBy(20) reports 8 and sets eof
        // while staying on the last row.
        EXPECT_EQ(table.moveBy(20), 8);
        EXPECT_TRUE(table.eof());
        EXPECT_EQ(table.recordNumber(), expected.back());
        EXPECT_EQ(table.moveBy(-3), -3);
        // From index 8, three steps back lands on index 5.
        EXPECT_EQ(table.recordNumber(), expected[5]);
        // From index 5 only five steps remain to the first row, so moveBy(-10) returns -5 and sets
        // bof.
        EXPECT_EQ(table.moveBy(-10), -5);
        EXPECT_TRUE(table.bof());
        EXPECT_EQ(table.recordNumber(), expected.front());
        table.last();
        table.next();
        EXPECT_TRUE(table.eof());
        EXPECT_EQ(table.recordNumber(), expected.back()) << "stays on the last row";
    }
}

TEST_F(TableTags, RangesLimitNavigationAndCounts)
{
    addTags({{"UP", "UPPER(TITLE)", false}, {"DOWN", "UPPER(TITLE)", true}});
    Table table;
    table.open(folder.path(), "stamps.dbf");
    EXPECT_THROW(table.setRange("A", "B"), DatabaseError) << "no active tag";
    appendTitles(table, sampleTitles);
    struct Case
    {
        const char* tag;
        std::string start;
        std::string end;
        std::vector<std::string> titles;
    };
    // An end key takes every key it is a prefix of: B..B holds both B titles and P ends after
    // PENNY BLACK. "" to A takes the blank title and 1840 COVER, as digits sort below letters; Z
    // to 0xFF also takes the title starting with 0xC4, which is above Z, while Z to Z followed by
    // 0xFF stops at keys starting with Z. Start above end gives nothing; on DOWN the start is the
    // higher key, so P..I works and B..P is empty.
    const Case cases[] = {
        {"UP", "B", "B", {"Basel dove", "blue boy"}},
        {"UP", "MAURITIUS", "P", {"Mauritius", "Mauritius", "penny black"}},
        {"UP", "", "A", {"", "1840 cover"}},
        {"UP", "Z", "\xff", {"zeppelin", "\xc4gypten"}},
        {"UP", "Z", "Z\xff", {"zeppelin"}},
        {"UP", "Q", "Y", {}},
        {"UP", "M", "B", {}},
        {"DOWN", "P", "I", {"penny black", "Mauritius", "Mauritius", "inverted Jenny"}},
        {"DOWN", "B", "P", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.start + ".." + c.end);
        table.setActiveTag(c.tag);
        // The setActiveTag just before cancels the previous case's range, so each case starts from
        // the whole tag.
        table.setRange(c.start, c.end);
        EXPECT_TRUE(table.hasRange());
        std::vector<std::string> titles;
        for (table.first(); !table.eof(); table.next())
            titles.push_back(table.asString(Title));
        EXPECT_EQ(titles, c.titles);
        // recordCount counts only the rows inside the range.
        EXPECT_EQ(table.recordCount(), static_cast<std::int64_t>(c.titles.size()));
        table.first();
        EXPECT_EQ(table.eof(), c.titles.empty());
        // An empty range sets both eof and bof on first and leaves no current record, reported as
        // record number 0.
        EXPECT_EQ(table.bof(), c.titles.empty());
        if (c.titles.empty()) {
            EXPECT_EQ(table.recordNumber(), 0u);
        }
    }
    table.setActiveTag("UP");
    table.setRange("B", "B");
    table.cancelRange();
    EXPECT_FALSE(table.hasRange());
    // With the range gone the count is all ten rows.
    EXPECT_EQ(table.recordCount(), 10);
    table.setRange("B", "B");
    table.setActiveTag("DOWN");
    EXPECT_FALSE(table.hasRange()) << "a new tag cancels the range";
}

TEST_F(TableTags, KeysBookmarksAndSecondCursorsWorkInTagOrder)
{
    addTags({{"UP", "UPPER(TITLE)", false}});
    Table table;
    table.open(folder.path(), "stamps.dbf", false, "UP");
    // A Table that was never opened refuses findKey.
    EXPECT_THROW(Table().findKey("A"), DatabaseError);
    appendTitles(table, sampleTitles);

    // findKey takes the key as the tag stores it, already upper-cased.
    EXPECT_TRUE(table.findKey("MAURITIUS"));
    // MAURITIUS is sampleTitles[1] and [6], records 2 and 7; the lower record number comes first.
    EXPECT_EQ(table.recordNumber(), 2u) << "the first of two equal keys";
    table.next();
    EXPECT_EQ(table.recordNumber(), 7u);
    table.next();
    // PENNY BLACK is the next key after the second MAURITIUS.
    EXPECT_EQ(table.asString(Title), "penny black");
    EXPECT_FALSE(table.findKey("MAURI")) << "an exact match only";
    EXPECT_FALSE(table.findKey("mauritius")) << "keys are compared as stored";
    EXPECT_EQ(table.asString(Title), "penny black") << "position unchanged";

    // A bookmark returns to the record and the walk goes on from there in tag order.
    table.findKey("BASEL DOVE");
    // Bookmark of record 4, BASEL DOVE.
    const Table::Bookmark basel = table.bookmark();
    table.last();
    ASSERT_TRUE(table.gotoBookmark(basel));
    table.next();
    // BLUE BOY follows BASEL DOVE in UPPER(TITLE) order.
    EXPECT_EQ(table.asString(Title), "blue boy");
    // P..P holds only PENNY BLACK, and the refused gotoBookmark below leaves the cursor there.
    table.setRange("P", "P");
    EXPECT_FALSE(table.gotoBookmark(basel)) << "outside the range";
    EXPECT_EQ(table.asString(Title), "penny black");
    EXPECT_FALSE(table.findKey("BASEL DOVE")) << "keys outside the range are not found";

    Table other;
    other.open(folder.path(), "stamps.dbf", false, "UP");
    other.findKey("INVERTED JENNY");
    table.cancelRange();
    // goToCurrent puts this cursor on the record the other Table is on, record 3; the range was
    // cancelled first so that record can be reached.
    table.goToCurrent(other);
    EXPECT_EQ(table.asString(Title), "inverted Jenny");
    table.prior();
    // BLUE BOY is the key just before INVERTED JENNY.
    EXPECT_EQ(table.asString(Title), "blue boy");
}

TEST_F(TableTags, EveryPostAndDeleteKeepsEveryTagCurrent)
{
    // NOTE keys each record by MARK followed by the first memo line upper-cased, descending.
    addTags({{"UP", "UPPER(TITLE)", false}, {"NOTE", "MARK+UPPER(MLINE(NOTES, 1))", true}});
    Table table;
    table.open(folder.path(), "stamps.dbf", false, "UP");
    Table other;
    other.open(folder.path(), "stamps.dbf", false, "NOTE");
    appendTitles(table, {"delta", "alpha", "charlie"});
    // Appended through the second cursor with NOTE active, the row still gets NUMBER 4 from the
    // shared counter and reaches UP too.
    appendTitles(other, {"bravo"});
    EXPECT_EQ(table.recordCount(), 4);
    // Records 1 delta, 2 alpha, 3 charlie and 4 bravo sort as alpha, bravo, charlie, delta.
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{2, 4, 3, 1}));

    // An edit that moves the key: the cursor stays on the record and goes on from its new place.
    ASSERT_TRUE(table.findKey("ALPHA"));
    table.edit();
    table.setString(Title, "echo");
    table.setMemoLines(Notes, {"a note", "second line"});
    table.post();
    EXPECT_EQ(table.recordNumber(), 2u);
    table.prior();
    EXPECT_EQ(table.asString(Title), "delta");
    // Renaming alpha to echo moves record 2 to the end: bravo 4, charlie 3, delta 1, echo 2.
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{4, 3, 1, 2}));
    ASSERT_TRUE(other.findKey(" A NOTE")) << "the memo's first line keys the other tag";
    EXPECT_EQ(other.recordNumber(), 2u);

    // A delete moves to the next row in tag order, or the one before at the end.
    ASSERT_TRUE(table.findKey("CHARLIE"));
    table.deleteRecord();
    // Record 1, delta, follows charlie in UP order.
    EXPECT_EQ(table.asString(Title), "delta");
    table.last();
    table.deleteRecord();
    EXPECT_TRUE(table.eof());
    // Echo was last, so the cursor falls back to delta, which stays current while eof is set.
    EXPECT_EQ(table.asString(Title), "delta");
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{4, 1}));
    EXPECT_EQ(other.recordCount(), 2);
    // Record 2 carried the note and is deleted, so its NOTE key is gone.
    EXPECT_FALSE(other.findKey(" A NOTE"));
    table.close();
    other.close();
    expectSound();
}

// Inside a batch the index changes wait in memory: the batch's own cursor moves on them, and they reach
// the file at its end, or when the table is closed with the batch still open.
TEST_F(TableTags, ABatchOfChangesReachesEveryTagAtItsEnd)
{
    addTags({{"UP", "UPPER(TITLE)", false}, {"MK", "MARK+UPPER(TITLE)", true}});
    std::vector<std::string> titles;
    // 600 rows give 200 record numbers divisible by 3.
    for (int i = 0; i < 600; ++i)
        titles.push_back("title " + std::to_string(i));
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, titles);

    table.beginBatch();
    EXPECT_TRUE(table.inBatch());
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        // Records whose number divides by 3 (3, 6, ..., 600, 200 rows) get mark 2; all others get
        // 0.
        table.setString(Mark, table.recordNumber() % 3 == 0 ? "2" : "0");
        table.post();
    }
    // Bookmarks are record numbers here; record 3 carries mark 2, so deleting it leaves 199.
    ASSERT_TRUE(table.gotoBookmark(3));
    table.deleteRecord();
    // The appended row has a blank mark, so the count stays 199.
    appendTitles(table, {"appended"});
    table.setActiveTag("MK");
    table.setRange("2", "2");
    // The batch's own cursor already sees its unwritten changes through MK.
    EXPECT_EQ(table.recordCount(), 199);
    table.endBatch();
    EXPECT_FALSE(table.inBatch());
    expectSound();

    Table other;
    other.open(folder.path(), "stamps.dbf", false, "MK");
    other.setRange("2", "2");
    // A second cursor opened after endBatch reads the same 199 from the file.
    EXPECT_EQ(other.recordCount(), 199);
    other.close();

    table.setActiveTag({});
    table.beginBatch();
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        table.setString(Mark, "2");
        table.post();
    }
    // Closing with the batch still open must write its changes: 600 live rows (600, less 1
    // deleted, plus 1 appended), all now marked 2.
    table.close();
    expectSound();
    other.open(folder.path(), "stamps.dbf", false, "MK");
    other.setRange("2", "2");
    EXPECT_EQ(other.recordCount(), 600);
}

// A column written for many records at once: only live records that another table object does not hold
// change, every tag follows, and the cursor shows what was written.
TEST_F(TableTags, AColumnWrittenForManyRecordsKeepsHeldAndDeletedOnes)
{
    addTags({{"MK", "MARK+UPPER(TITLE)", false}});
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, {"a", "b", "c", "d", "e", "f"});
    // Record 2 is deleted and record 4 is held in edit by holder, leaving 1, 3, 5 and 6 writable.
    ASSERT_TRUE(table.gotoBookmark(2));
    table.deleteRecord();
    Table holder;
    holder.open(folder.path(), "stamps.dbf");
    ASSERT_TRUE(holder.gotoBookmark(4));
    holder.edit();

    table.setActiveTag({});
    ASSERT_TRUE(table.gotoBookmark(5));
    EXPECT_THROW(table.writeColumn(Mark, "2", {1}), std::logic_error) << "outside a batch";
    table.beginBatch();
    EXPECT_THROW(table.writeColumn(Number, "2", {1}), DatabaseError) << "not a text column";
    // Of the listed numbers, 2 is deleted, 4 is held and 99 does not exist, so 4 records change.
    EXPECT_EQ(table.writeColumn(Mark, "2", {1, 2, 3, 4, 5, 6, 99}), 4u);
    EXPECT_EQ(table.writeColumn(Mark, "2", {1, 3}), 0u) << "already so";
    // The cursor, still on record 5, shows the written mark without moving.
    EXPECT_EQ(table.asString(Mark), "2");
    table.endBatch();
    // holder cancels only after the batch, so record 4 keeps its blank mark.
    holder.cancel();

    table.setActiveTag("MK");
    table.setRange("2", "2");
    // MK sorts MARK+UPPER(TITLE) ascending, so the marked rows come in title order a, c, e, f.
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{1, 3, 5, 6}));
    table.close();
    holder.close();
    expectSound();
}

// Records listed in a run and far apart, in any order and some twice, across more records than one read
// takes: each listed record gets the value, and no other byte of the table changes.
TEST_F(TableTags, AColumnWrittenForRunsAndScatteredRecordsChangesNothingElse)
{
    addTags({{"MK", "MARK+UPPER(TITLE)", false}});
    Table table;
    table.open(folder.path(), "stamps.dbf");
    std::vector<std::string> titles;
    for (int i = 1; i <= 3000; ++i)
        titles.push_back("t" + std::to_string(i));
    appendTitles(table, titles);
    std::set<std::uint32_t> listed;
    // Records 1 to 700 form one run.
    for (std::uint32_t record = 1; record <= 700; ++record)
        listed.insert(record);
    // Then every 37th record from 701 to 2995, 63 records, so listed holds 763.
    for (std::uint32_t record = 701; record <= 3000; record += 37)
        listed.insert(record);
    // Listed in descending order, then three numbers already in the list again, so the count
    // returned must still be 763.
    std::vector<std::uint32_t> list(listed.rbegin(), listed.rend());
    list.insert(list.end(), {5, 701 + 37 * 20, 701 + 37 * 62});

    table.beginBatch();
    EXPECT_EQ(table.writeColumn(Mark, "2", list), listed.size());
    table.endBatch();
    for (table.first(); !table.eof(); table.next()) {
        const std::uint32_t record = table.recordNumber();
        SCOPED_TRACE(record);
        // Each row's mark, title and number are all checked, so a write that strayed into a
        // neighbouring byte or record would show.
        ASSERT_EQ(table.asString(Mark), listed.count(record) ? "2" : "");
        ASSERT_EQ(table.asString(Title), "t" + std::to_string(record));
        ASSERT_EQ(table.asNumber(Number), record);
    }
    table.setActiveTag("MK");
    table.setRange("2", "2");
    EXPECT_EQ(table.recordCount(), static_cast<std::int64_t>(listed.size()));
    table.close();
    expectSound();
}

// Batches of many changes to the same stretches of a tag (marks flipped over runs of records, titles
// rewritten, records deleted and added, the tag read halfway) leave every tag as the records say.
TEST_F(TableTags, RandomBatchesLeaveEveryTagAsTheRecordsSay)
{
    addTags({{"MK", "MARK+UPPER(TITLE)", false}, {"DOWN", "UPPER(TITLE)", true}});
    // A fixed seed makes every run repeat the same changes.
    std::mt19937 random(1847);
    // Only six first letters are possible, so many keys are equal.
    const auto word = [&] { return std::string(1, static_cast<char>('a' + random() % 6)) + "word"; };
    std::vector<std::string> titles;
    for (int i = 0; i < 2000; ++i)
        titles.push_back(word());
    Table table;
    table.open(folder.path(), "stamps.dbf");
    appendTitles(table, titles);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        table.setActiveTag({});
        table.beginBatch();
        const auto from = static_cast<std::uint32_t>(1 + random() % 1500);
        const char* mark = round % 2 ? "2" : "0";
        for (std::uint32_t record = from; record < from + 400; ++record) {
            // Records deleted in earlier rounds fail gotoBookmark and are skipped.
            if (!table.gotoBookmark(record))
                continue;
            table.edit();
            // About one edit in five gets mark 1 instead of the round's mark.
            table.setString(Mark, random() % 5 ? mark : "1");
            if (random() % 7 == 0)
                table.setString(Title, word());
            table.post();
            // About one posted row in 40 is then deleted.
            if (random() % 40 == 0)
                table.deleteRecord();
        }
        appendTitles(table, {word(), word()});
        if (round % 3 == 0) {
            table.setActiveTag("MK"); // the changes so far reach the tag before it is read
            table.setRange("2", "2");
            // Counting the range and walking it must agree in the middle of a batch.
            EXPECT_EQ(table.recordCount(), static_cast<std::int64_t>(forward(table).size()));
        }
        table.endBatch();
        // byUpperTitle clears the tag, so DOWN is set again before the walk.
        const std::vector<std::uint32_t> expected = byUpperTitle(table, true);
        table.setActiveTag("DOWN");
        EXPECT_EQ(forward(table), expected);
    }
    table.close();
    expectSound();
}

// A batch of appends in key order goes to the end of the last leaf many at a time, and past it through
// splits; the same appends come first in a descending tag. Every tag stays sound and in order, and counts
// ranges right, with the tags empty at first and with entries already there.
TEST_F(TableTags, ABatchOfAppendsInKeyOrderFillsTheLastLeaves)
{
    addTags(
        {{"NUM", "STR(NUMBER, 10)", false}, {"UP", "UPPER(TITLE)", false}, {"DOWN", "UPPER(TITLE)", true}});
    // Zero-padded titles T00000, T00001, ... sort in the order they are appended, matching record
    // numbers.
    const auto title = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "T%05d", i);
        return std::string(text);
    };
    Table table;
    table.open(folder.path(), "stamps.dbf");
    int appended = 0;
    // Batches of 1500, 40 and 2500 rows, each followed by one more row after the mid-batch read,
    // leave appended at 1501, 1542 and 4043.
    for (const int batch : {1500, 40, 2500}) {
        SCOPED_TRACE(batch);
        table.setActiveTag({});
        table.beginBatch();
        std::vector<std::string> titles;
        for (int i = 0; i < batch; ++i)
            titles.push_back(title(appended++));
        appendTitles(table, titles);
        table.setActiveTag("UP"); // half of them reach the tag here, the rest at the end of the batch
        table.setRange("T00", "T00");
        // T00..T00 covers T00000 to T00999, so the count is 1000 once at least 1000 rows exist.
        EXPECT_EQ(table.recordCount(), std::min(appended, 1000));
        appendTitles(table, {title(appended++)});
        table.endBatch();
        expectSound();
        std::vector<std::uint32_t> inOrder(static_cast<std::size_t>(appended));
        for (std::size_t i = 0; i < inOrder.size(); ++i)
            inOrder[i] = static_cast<std::uint32_t>(i + 1);
        for (const char* tag : {"NUM", "UP"}) {
            table.setActiveTag(tag);
            EXPECT_EQ(forward(table), inOrder) << tag;
        }
        table.setActiveTag("DOWN");
        EXPECT_EQ(forward(table), std::vector<std::uint32_t>(inOrder.rbegin(), inOrder.rend()));
        table.setActiveTag("UP");
        table.setRange("T01", "T01");
        // T01..T01 covers T01000 to T01999: 501, 542 and then 1000 after the three batches.
        EXPECT_EQ(table.recordCount(), std::clamp(appended - 1000, 0, 1000));
        table.cancelRange();
        ASSERT_TRUE(table.findKey(title(appended - 1)));
        // The last title appended belongs to the last record.
        EXPECT_EQ(table.recordNumber(), static_cast<std::uint32_t>(appended));
    }
    table.close();
    expectSound();
}

TEST_F(TableTags, EditReadsWhatTheLastHolderPosted)
{
    addTags({{"UP", "UPPER(TITLE)", false}});
    Table first;
    first.open(folder.path(), "stamps.dbf", false, "UP");
    appendTitles(first, {"before"});
    Table second;
    second.open(folder.path(), "stamps.dbf", false, "UP");
    second.edit();
    second.setString(Title, "after");
    second.setMemoLines(Notes, {"posted by the second"});
    second.post();
    first.edit(); // first still shows the row as it read it
    // edit reads the row again, so first now holds what second posted.
    EXPECT_EQ(first.asString(Title), "after");
    EXPECT_EQ(first.memoLines(Notes), (std::vector<std::string>{"posted by the second"}));
    first.setString(Price, "1.5");
    first.post();
    second.first();
    EXPECT_EQ(second.asString(Title), "after");
    // PRICE comes back formatted with two decimals.
    EXPECT_EQ(second.asString(Price), "1.50");
}

TEST_F(TableTags, PackEmptyAndRegenerateKeepTheTags)
{
    addTags({{"UP", "UPPER(TITLE)", false}, {"NUM", "STR(NUMBER, 10, 0)", true}});
    {
        Table table;
        table.open(folder.path(), "stamps.dbf");
        appendTitles(table, sampleTitles);
        // Deleting records 1, 4, 5 and 9 leaves six.
        for (std::uint32_t record : {1u, 4u, 5u, 9u}) {
            ASSERT_TRUE(table.gotoBookmark(record));
            table.deleteRecord();
        }
    }
    Table table;
    table.open(folder.path(), "stamps.dbf", true, "UP");
    // Pack runs on the exclusive open and keeps UP active.
    table.pack();
    EXPECT_EQ(table.activeTag(), "UP");
    EXPECT_EQ(table.recordCount(), 6);
    const std::vector<std::uint32_t> expected = byUpperTitle(table, false);
    table.setActiveTag("UP");
    EXPECT_EQ(forward(table), expected) << "renumbered records, rebuilt tags";
    table.setActiveTag("NUM");
    // The six kept rows are renumbered 1 to 6 in their old order and keep their ascending NUMBER
    // values, so NUM descending runs 6 to 1.
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1}));
    table.close();
    expectSound();

    // Regenerating puts right a tag that no longer matches the records.
    const std::string sound = fixtures::readFile(folder.file("stamps.mdx"));
    {
        Table writer;
        writer.open(folder.path(), "stamps.dbf");
        appendTitles(writer, {"added later"});
    }
    // The restored index predates the seventh row, so checkTable must find it unsound.
    fixtures::writeFile(folder.file("stamps.mdx"), sound);
    EXPECT_FALSE(checkTable(folder.path(), "stamps.dbf").sound());
    table.open(folder.path(), "stamps.dbf", true);
    // An unopened Table refuses regenerateIndexes.
    EXPECT_THROW(Table().regenerateIndexes(), DatabaseError);
    table.regenerateIndexes();
    table.setActiveTag("UP");
    // The rebuilt UP tag now holds all seven rows.
    EXPECT_EQ(table.recordCount(), 7);
    table.close();
    expectSound();

    table.open(folder.path(), "stamps.dbf", true, "NUM");
    table.emptyTable();
    // emptyTable removes every row but keeps both tags, and the next append becomes record 1.
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(table.tags().size(), 2u);
    appendTitles(table, {"new"});
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{1}));
    table.close();
    expectSound();
}

// The index file's header names its table: bytes 4 to 19.
std::string indexTableName(const std::string& path)
{
    const std::string bytes = fixtures::readFile(path).substr(4, 16);
    // Cut at the first NUL; the tests expect the table name without extension and in the case it
    // was given.
    return bytes.substr(0, bytes.find('\0'));
}

TEST(TableFilesWithTags, CreateCopyAndRenameCarryTheIndex)
{
    TempFolder folder;
    const std::vector<TagInfo> tags = {{"IDX0", "STR(NUMBER, 20, 4)", false}, {"IDX1", "UPPER(TITLE)", true}};
    // A tag on a field that does not exist makes createTable fail, leaving none of the three
    // files.
    EXPECT_THROW(
        createTable(folder.path(), "bad.dbf", fixtures::catalogFields(), {{"IDX0", "UPPER(NOSUCH)", false}}),
        DatabaseError);
    EXPECT_FALSE(tableExists(folder.path(), "bad.dbf"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("bad.mdx")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("bad.dbt")));

    createTable(folder.path(), "source.dbf", fixtures::catalogFields(), tags);
    // Creating with tags sets header byte 28 as addTag does.
    EXPECT_EQ(fixtures::readFile(folder.file("source.dbf"))[28], '\1');
    EXPECT_EQ(indexTableName(folder.file("source.mdx")), "source");
    {
        Table table;
        table.open(folder.path(), "source.dbf", false, "IDX1");
        EXPECT_EQ(table.tags(), tags);
        // IDX1 is descending, so the walk below reads c, b, a.
        for (const char* title : {"a", "c", "b"}) {
            table.append();
            table.setString(Title, title);
            table.post();
        }
    }
    // copyTable writes the copy's own name into the copied index header and leaves the source's
    // alone.
    copyTable(folder.path(), "source.dbf", folder.path(), "copy.dbf", false);
    EXPECT_EQ(indexTableName(folder.file("copy.mdx")), "copy");
    EXPECT_EQ(indexTableName(folder.file("source.mdx")), "source");
    // The index is renamed with the table, and its header takes the new name in the upper case
    // given.
    renameTable(folder.path(), "copy.dbf", "MOVED.DBF");
    EXPECT_EQ(indexTableName(folder.file("MOVED.MDX")), "MOVED");
    Table moved;
    // Opened by a lower-case name after the upper-case rename.
    moved.open(folder.path(), "moved.dbf", false, "IDX1");
    std::string titles;
    for (moved.first(); !moved.eof(); moved.next())
        titles += moved.asString(Title);
    EXPECT_EQ(titles, "cba");
    moved.close();
    EXPECT_TRUE(checkTable(folder.path(), "moved.dbf").sound());
}

TEST_F(TableTags, DamagedOrMissingIndexIsRefusedOnOpen)
{
    addTags({{"UP", "UPPER(TITLE)", false}});
    {
        Table table;
        table.open(folder.path(), "stamps.dbf");
        appendTitles(table, sampleTitles);
    }
    const std::string sound = fixtures::readFile(folder.file("stamps.mdx"));
    struct Case
    {
        const char* name;
        std::function<std::string()> bytes; // empty: no file at all
    };
    // Each case starts from the sound index or none at all; each must be refused on open and
    // reported unsound by checkTable.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", [] { return std::string(); }},
        {"cut inside the header", [&] { return sound.substr(0, 1000); }},
        {"block size garbled", [&] { return std::string(sound).replace(22, 2, std::string("\0\x08", 2)); }},
        {"tag count beyond the tag table",
         [&] { return std::string(sound).replace(28, 2, std::string("\x63\0", 2)); }},
        {"tag header outside the file",
         [&] { return std::string(sound).replace(544, 4, std::string("\xff\xff\0\0", 4)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so the missing case has no file and no case reuses the previous one's
        // bytes.
        std::filesystem::remove(folder.file("stamps.mdx"));
        if (c.bytes)
            fixtures::writeFile(folder.file("stamps.mdx"), c.bytes());
        Table table;
        try {
            table.open(folder.path(), "stamps.dbf");
            ADD_FAILURE() << "opened";
        } catch (const LockError& error) {
            ADD_FAILURE() << "damage reported as a lock conflict: " << error.what();
        } catch (const DatabaseError&) {
        }
        EXPECT_FALSE(checkTable(folder.path(), "stamps.dbf").sound());
    }

    // A tag with a FOR condition is one this engine cannot keep current: the table stays readable, not
    // writable.
    std::string filtered = sound;
    // The byte at 544, the one the tag header case overwrites, is read as a count of 512-byte
    // blocks to the tag header.
    const std::size_t tagHeader = 512 * static_cast<unsigned char>(sound[544]);
    filtered[tagHeader + 245] = 1;
    fixtures::writeFile(folder.file("stamps.mdx"), filtered);
    Table table;
    table.open(folder.path(), "stamps.dbf");
    EXPECT_EQ(table.recordCount(), 10);
    // Reading without the tag still works, but selecting the tag or changing any row is refused.
    EXPECT_THROW(table.setActiveTag("UP"), DatabaseError);
    EXPECT_THROW(table.edit(), DatabaseError);
    EXPECT_THROW(table.append(), DatabaseError);
    EXPECT_EQ(table.tags().size(), 1u);
}

TEST_F(TableTags, AnInterruptedIndexUpdateIsRebuiltOnOpen)
{
    addTags({{"UP", "UPPER(TITLE)", false}});
    {
        Table table;
        table.open(folder.path(), "stamps.dbf");
        appendTitles(table, {"c", "a"});
    }
    // The index as a writer killed after the mark but before its tags learnt of two more records.
    std::string stale = fixtures::readFile(folder.file("stamps.mdx"));
    {
        Table table;
        table.open(folder.path(), "stamps.dbf");
        appendTitles(table, {"d", "b"});
    }
    stale[64] = 1;
    fixtures::writeFile(folder.file("stamps.mdx"), stale);
    EXPECT_FALSE(checkTable(folder.path(), "stamps.dbf").sound());

    Table table;
    // Opening rebuilds the tag, so all four rows are indexed: a 2, b 4, c 1, d 3.
    table.open(folder.path(), "stamps.dbf", false, "UP");
    EXPECT_EQ(table.recordCount(), 4);
    EXPECT_EQ(forward(table), (std::vector<std::uint32_t>{2, 4, 1, 3}));
    table.close();
    expectSound();
}

TEST_F(TableTags, LockConflictsAreLockErrors)
{
    Table holder;
    holder.open(folder.path(), "stamps.dbf");
    appendTitles(holder, {"a"});
    // holder keeps record 1 in edit, so other can neither edit nor delete it.
    holder.edit();
    Table other;
    other.open(folder.path(), "stamps.dbf");
    EXPECT_THROW(other.edit(), LockError);
    EXPECT_THROW(other.deleteRecord(), LockError);
    holder.cancel();
    // Both shared cursors are still open, so exclusive open, rename and delete all conflict.
    EXPECT_THROW(Table().open(folder.path(), "stamps.dbf", true), LockError) << "in use";
    EXPECT_THROW(renameTable(folder.path(), "stamps.dbf", "other.dbf"), LockError);
    EXPECT_THROW(deleteTable(folder.path(), "stamps.dbf"), LockError);
    holder.close();
    other.close();

    Table exclusive;
    exclusive.open(folder.path(), "stamps.dbf", true);
    EXPECT_THROW(Table().open(folder.path(), "stamps.dbf"), LockError) << "opened exclusively elsewhere";
    EXPECT_THROW(copyTable(folder.path(), "stamps.dbf", folder.path(), "copy.dbf", false), LockError);
    // Not a lock conflict: a table that is not there.
    try {
        Table().open(folder.path(), "missing.dbf");
        ADD_FAILURE() << "opened";
    } catch (const LockError&) {
        ADD_FAILURE() << "a missing table is no lock conflict";
    } catch (const DatabaseError&) {
    }
}

} // namespace
