// Table files as a whole: create, copy, rename, delete, lookup without case, the LZ-expanding copy, and a
// pack interrupted at each of its steps.
#include "dbase/Errors.h"
#include "dbase/FileWindow.h"
#include "dbase/Table.h"
#include "dbase/TableCheck.h"
#include "TableTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace dbase;
using fixtures::TempFolder;

namespace {

// Creates the table with the catalog columns and appends records numbered 1 to records in column
// 0, each with the text "memo i" in column 6; for records = 3 the rows are 1/"memo 1", 2/"memo 2",
// 3/"memo 3".
void fillTable(const std::string& folder, const std::string& name, int records)
{
    createTable(folder, name, fixtures::catalogFields());
    Table table;
    table.open(folder, name);
    for (int i = 1; i <= records; ++i) {
        table.append();
        table.setNumber(0, i);
        table.setString(6, "memo " + std::to_string(i));
        table.post();
    }
}

// Walks the table from first to eof and returns column 0 in that order, checking on the way that
// column 6 still holds the text fillTable wrote for that number, so every caller also checks that
// the text column was carried along.
std::vector<int> numbersOf(const std::string& folder, const std::string& name)
{
    Table table;
    table.open(folder, name);
    std::vector<int> numbers;
    for (table.first(); !table.eof(); table.next()) {
        numbers.push_back(static_cast<int>(table.asNumber(0)));
        EXPECT_EQ(table.asString(6), "memo " + std::to_string(numbers.back()));
    }
    return numbers;
}

// Columns copied out of a mapping of the file: a file that another program cuts short meanwhile makes the
// copy fail instead of ending the process with a bus error.
TEST(TableFiles, MappedCopiesSurviveAFileCutShort)
{
    TempFolder folder;
    const std::string path = folder.file("records.bin");
    std::string bytes;
    // Each record is 27 bytes: "#", six digits from 100000 up, then 20 dots, so 5000 records make
    // 135000 bytes.
    for (int record = 0; record < 5000; ++record)
        bytes += "#" + std::to_string(100000 + record) + std::string(20, '.');
    fixtures::writeFile(path, bytes);
    const File file(path, File::Mode::ReadOnly);
    // Copies the six digits at offset 1 and the last dot at offset 26 of each record; the other
    // bytes of the target keep their blanks.
    const ByteRanges ranges{{1, 6}, {26, 1}};
    std::string copied(bytes.size(), ' ');
    {
        // The window starts at byte 27, so its first record is the file's second one, number
        // 100001, and the 4999 records of stride 27 fill it exactly.
        const FileWindow window(file, 27, bytes.size() - 27);
        window.copyRanges(4999, 27, ranges, copied.data());
    }
    // Ranges land at the same offsets in the target as in the source: blank, the six digits, 19
    // untouched blanks, then the dot at offset 26.
    EXPECT_EQ(copied.substr(0, 27), std::string(" 100001") + std::string(19, ' ') + ".");
    // The last copied record, at 4998 * 27, is file record 4999, so it holds 104999.
    EXPECT_EQ(copied.substr(4998 * 27, 8), " 104999 ");

    const FileWindow window(file, 0, bytes.size());
    // The file is cut to 4096 bytes, about 151 records, after the window was mapped over all of
    // it, so the copy of 5000 records reads past the end.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    EXPECT_THROW(window.copyRanges(5000, 27, ranges, copied.data()), DatabaseError);
}

TEST(TableFiles, CreateRefusesUnusableColumnsAndWritesDBaseIV)
{
    TempFolder folder;
    // In order: no columns, an empty name, an eleven-character name, a name starting with a digit,
    // width zero, a numeric width of 21, four decimals in a width of five, and two names that
    // differ only in case.
    const std::vector<std::vector<FieldSpec>> refused = {
        {},
        {{"", FieldType::Character, 10, 0}},
        {{"ELEVENCHARS", FieldType::Character, 10, 0}},
        {{"1ST", FieldType::Character, 10, 0}},
        {{"A", FieldType::Character, 0, 0}},
        {{"A", FieldType::Numeric, 21, 0}},
        {{"A", FieldType::Numeric, 5, 4}},
        {{"A", FieldType::Character, 5, 0}, {"a", FieldType::Character, 5, 0}},
    };
    for (const auto& fields : refused)
        EXPECT_THROW(createTable(folder.path(), "bad.dbf", fields), DatabaseError) << fields.size();
    // None of the refused attempts may leave a table behind.
    EXPECT_FALSE(tableExists(folder.path(), "bad.dbf"));

    // A name without extension gets ".dbf", and the column name is stored in capitals in the first
    // field descriptor at byte 32.
    createTable(folder.path(), "plain", {{"name", FieldType::Character, 20, 0}});
    const std::string plain = fixtures::readFile(folder.file("plain.dbf"));
    // Byte 0 is 0x03 here, without a memo file, and 0x8B below, where a .dbt is written.
    EXPECT_EQ(plain[0], '\x03');
    EXPECT_EQ(plain[29], '\x03') << "language driver: Windows ANSI";
    EXPECT_EQ(plain.substr(32, 4), std::string("NAME", 4));
    EXPECT_EQ(plain.back(), '\x1a');
    EXPECT_FALSE(std::filesystem::exists(folder.file("plain.dbt")));

    createTable(folder.path(), "memo.dbf", fixtures::catalogFields());
    const std::string memo = fixtures::readFile(folder.file("memo.dbf"));
    EXPECT_EQ(memo[0], '\x8b');
    EXPECT_GE(static_cast<unsigned char>(memo[1]), 124) << "years since 1900";
    // A new memo file is 512 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.file("memo.dbt")), 512u);
}

TEST(TableFiles, NamesAreFoundWithoutCase)
{
    TempFolder folder;
    fillTable(folder.path(), "Data.DBF", 2);
    // The lookup returns the path with the case found on disk, and an empty string when no file
    // matches.
    EXPECT_EQ(findFileNoCase(folder.path(), "data.dbf"), folder.file("Data.DBF"));
    EXPECT_EQ(findFileNoCase(folder.path(), "Data.DBF"), folder.file("Data.DBF"));
    EXPECT_EQ(findFileNoCase(folder.path(), "missing.dbf"), "");
    EXPECT_TRUE(std::filesystem::exists(folder.file("Data.DBT"))) << "the memo file follows the name's case";
    // Memo and table now differ in case; opening and reading column 6 still find the memo.
    std::filesystem::rename(folder.file("Data.DBT"), folder.file("data.dbt"));
    EXPECT_TRUE(tableExists(folder.path(), "DATA"));
    EXPECT_EQ(numbersOf(folder.path(), "DATA.dbf"), (std::vector<int>{1, 2}));
    fixtures::writeFile(folder.file("data.dbf"), "exact match wins");
    // With both spellings on disk, the one matching exactly is chosen.
    EXPECT_EQ(findFileNoCase(folder.path(), "data.dbf"), folder.file("data.dbf"));
}

TEST(TableFiles, CopyRenameAndDelete)
{
    TempFolder folder;
    fillTable(folder.path(), "source.dbf", 3);
    // The source is found through the case-free lookup.
    copyTable(folder.path(), "SOURCE.DBF", folder.path(), "copy.dbf", false);
    EXPECT_EQ(numbersOf(folder.path(), "copy.dbf"), (std::vector<int>{1, 2, 3}));
    // Without the overwrite flag an existing target is refused; with it, copying a table onto
    // itself still is.
    EXPECT_THROW(copyTable(folder.path(), "source.dbf", folder.path(), "copy.dbf", false), DatabaseError);
    EXPECT_THROW(copyTable(folder.path(), "source.dbf", folder.path(), "source.dbf", true), DatabaseError);
    EXPECT_THROW(copyTable(folder.path(), "none.dbf", folder.path(), "x.dbf", true), DatabaseError);
    {
        // While copy.dbf is open, overwriting, renaming and deleting it all throw.
        Table open;
        open.open(folder.path(), "copy.dbf");
        EXPECT_THROW(copyTable(folder.path(), "source.dbf", folder.path(), "copy.dbf", true), DatabaseError)
            << "the target is in use";
        EXPECT_THROW(renameTable(folder.path(), "copy.dbf", "moved.dbf"), DatabaseError);
        EXPECT_THROW(deleteTable(folder.path(), "copy.dbf"), DatabaseError);
    }
    fillTable(folder.path(), "other.dbf", 1);
    // Once closed, the overwrite replaces copy.dbf with other's single record.
    copyTable(folder.path(), "other.dbf", folder.path(), "copy.dbf", true);
    EXPECT_EQ(numbersOf(folder.path(), "copy.dbf"), (std::vector<int>{1}));

    EXPECT_THROW(renameTable(folder.path(), "copy.dbf", "source.dbf"), DatabaseError) << "the name is taken";
    // The memo file is renamed too and takes the case of the new name.
    renameTable(folder.path(), "copy.dbf", "MOVED.DBF");
    EXPECT_FALSE(tableExists(folder.path(), "copy.dbf"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("MOVED.DBT")));
    EXPECT_EQ(numbersOf(folder.path(), "moved.dbf"), (std::vector<int>{1}));

    deleteTable(folder.path(), "moved.dbf");
    EXPECT_FALSE(std::filesystem::exists(folder.file("MOVED.DBF")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("MOVED.DBT")));
    // Deleting removes a memo file even when its .dbf is absent, without throwing.
    fixtures::writeFile(folder.file("orphan.dbt"), "memo without its table");
    deleteTable(folder.path(), "orphan.dbf");
    EXPECT_FALSE(std::filesystem::exists(folder.file("orphan.dbt")));
}

TEST(TableFiles, CreatingOverAnOldTableDropsItsCompanions)
{
    TempFolder folder;
    fillTable(folder.path(), "t.dbf", 2);
    fixtures::writeFile(folder.file("t.mdx"), "an old index");
    // The name differs only in case from the existing t.dbf, which is replaced: its memo and index
    // go, and the new table has one column and no records.
    createTable(folder.path(), "T.DBF", {{"NAME", FieldType::Character, 5, 0}});
    EXPECT_FALSE(std::filesystem::exists(folder.file("t.dbt")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("t.mdx")));
    Table table;
    table.open(folder.path(), "t.dbf");
    EXPECT_EQ(table.fieldCount(), 1u);
    EXPECT_EQ(table.recordCount(), 0);
}

// Builds an SZDD stream by hand: literals, a back reference into the output and one into the initial
// blanks of the window.
std::string szdd(const std::string& payload, std::uint32_t size)
{
    // Eight header bytes, then 'A' and 't', then the expanded size in four bytes, low byte first:
    // 15 gives 0F 00 00 00.
    std::string header("SZDD\x88\xF0\x27\x33", 8);
    header += 'A';
    header += 't';
    for (int i = 0; i < 4; ++i)
        header += static_cast<char>((size >> (8 * i)) & 0xFF);
    return header + payload;
}

TEST(TableFiles, LzExpandCopyExpandsSzddAndCopiesOtherFiles)
{
    TempFolder folder;
    // "abcd" as literals (window 4080..4083), then "abcdab" from 4080 (length 6), then four blanks from
    // position 0, which never was written.
    std::string payload;
    // Flag bits are read from the lowest: 1 marks a literal, 0 a two-byte reference.
    payload += static_cast<char>(0x4F); // literal, literal, literal, literal, reference, reference, literal
    payload += "abcd";
    // A reference holds the low 8 bits of the window position, then its high 4 bits in the upper
    // nibble with length minus 3 below: 4080 is 0xFF0, giving F0 F3 for length 6.
    payload += static_cast<char>(4080 & 0xFF);
    payload += static_cast<char>(((4080 >> 4) & 0xF0) | (6 - 3));
    // Position 0, length 1 + 3 = 4, read from the window's blanks.
    payload += static_cast<char>(0x00);
    payload += static_cast<char>(0x01);
    // The output "abcd" + "abcdab" + "    " + "!" is 15 bytes, the size written in the header.
    payload += "!";
    const struct
    {
        const char* name;
        std::string input;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"expanded", szdd(payload, 15), "abcdabcdab    !"},
        {"plain file copied", "just bytes\x00\x01", "just bytes"},
        {"cut short", szdd(payload.substr(0, 7), 15), nullptr},
        {"size far beyond the data", szdd(payload, 1u << 30), nullptr},
    };
    for (const auto& c : cases) {
        fixtures::writeFile(folder.file("in"), c.input);
        // Removed first so that the check for no output belongs to this case alone.
        std::filesystem::remove(folder.file("out"));
        if (c.expected) {
            lzExpandCopy(folder.file("in"), folder.file("out"));
            EXPECT_EQ(fixtures::readFile(folder.file("out")), std::string(c.expected)) << c.name;
        } else {
            EXPECT_THROW(lzExpandCopy(folder.file("in"), folder.file("out")), DatabaseError) << c.name;
            EXPECT_FALSE(std::filesystem::exists(folder.file("out"))) << c.name;
        }
    }
    EXPECT_THROW(lzExpandCopy(folder.file("missing"), folder.file("out")), DatabaseError);
}

TEST(TableFiles, PackInterruptedAtAnyStepLeavesOneWholeTable)
{
    // The states a kill can leave: new files without the commit mark (old table stands), the mark with
    // both or one of the new files still to be renamed (the open completes the pack).
    enum class Stage
    {
        NewFilesOnly,
        Committed,
        MemoRenamed
    };
    for (Stage stage : {Stage::NewFilesOnly, Stage::Committed, Stage::MemoRenamed}) {
        TempFolder folder;
        fillTable(folder.path(), "t.dbf", 4);
        {
            Table table;
            table.open(folder.path(), "t.dbf");
            // Marks record 2 deleted, so the packed table holds 1, 3 and 4.
            table.gotoBookmark(2);
            table.deleteRecord();
        }
        // The packed files, as pack writes them, are made by packing a copy.
        copyTable(folder.path(), "t.dbf", folder.path(), "p.dbf", false);
        {
            Table table;
            table.open(folder.path(), "p.dbf", true);
            table.pack();
        }
        // The packed files take the names pack gives its new files before committing.
        std::filesystem::rename(folder.file("p.dbf"), folder.file("t.dbf.packing"));
        std::filesystem::rename(folder.file("p.dbt"), folder.file("t.dbt.packing"));
        if (stage != Stage::NewFilesOnly)
            fixtures::writeFile(folder.file("t.dbf.pack-done"), "");
        if (stage == Stage::MemoRenamed)
            std::filesystem::rename(folder.file("t.dbt.packing"), folder.file("t.dbt"));

        Table table;
        // Opening either drops the new files, with no commit mark, or finishes the renames, with
        // it.
        table.open(folder.path(), "t.dbf");
        // Three in every stage: in the unpacked table the deleted record is skipped.
        EXPECT_EQ(table.recordCount(), 3);
        table.close();
        const std::vector<int> expected{1, 3, 4};
        EXPECT_EQ(numbersOf(folder.path(), "t.dbf"), expected);
        for (const char* leftover : {"t.dbf.packing", "t.dbt.packing", "t.dbf.pack-done"})
            EXPECT_FALSE(std::filesystem::exists(folder.file(leftover))) << leftover;
        Table reopened;
        reopened.open(folder.path(), "t.dbf", true);
        EXPECT_EQ(reopened.recordCount(), 3);
        EXPECT_EQ(reopened.fieldCount(), 8u);
        reopened.close();
        EXPECT_TRUE(checkTable(folder.path(), "t.dbf").sound());
        // Only a pack that got to its commit mark changes record numbers.
        Table numbers;
        numbers.open(folder.path(), "t.dbf");
        numbers.last();
        // Without the commit mark the old file still holds record 4 after deleted record 2;
        // packed, the last record is number 3.
        EXPECT_EQ(numbers.recordNumber(), stage == Stage::NewFilesOnly ? 4u : 3u);
    }
}

} // namespace
