// Files as other writers leave them, and files that are damaged: the variants are read, the damage is
// reported as DatabaseError or EngineError, never passed over.
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "dbase/TableCheck.h"
#include "TableTestSupport.h"

#include <gtest/gtest.h>

using namespace dbase;
using fixtures::TempFolder;

namespace {

// Encodes a value as two little-endian bytes, low byte first: 0x0201 gives 0x01 then 0x02. Callers
// pass values below 65536.
std::string u16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Four little-endian bytes made of the low half followed by the high half, so 13 becomes 0D 00 00
// 00.
std::string u32(unsigned value)
{
    return u16(value & 0xFFFF) + u16(value >> 16);
}

// Builds one 32-byte column descriptor: the name zero-padded from offset 0, the kind at 11, the
// width at 16 and the decimals at 17, with every other byte zero. Names used here are at most 11
// bytes, so the name never reaches the kind byte.
std::string descriptor(const std::string& name, char type, unsigned length, unsigned decimals = 0)
{
    std::string bytes(32, '\0');
    bytes.replace(0, name.size(), name);
    bytes[11] = type;
    bytes[16] = static_cast<char>(length);
    bytes[17] = static_cast<char>(decimals);
    return bytes;
}

// A table in the bytes another writer would leave: columns TITLE C(8), PRICE N(6,2), WHEN D, NOTES M.
struct ForeignTable
{
    // The first header byte. The cases pair 0x8B with dBASE IV memo files and 0x83 with dBASE III
    // ones.
    unsigned char version = 0x8B;
    // The update year kept in header byte 1. The cases expect it read as years since 1900 (124
    // gives 2024) or as a two-digit year (24 gives 2024, 99 gives 1999).
    unsigned char yearByte = 124;
    // Zero bytes placed after the column list's terminator, so the header length is larger than
    // the descriptors need.
    std::size_t extraHeaderBytes = 0;
    std::vector<std::string> records; // the bytes after the deletion flag

    // Lays out the header, the four descriptors, the terminator, any extra bytes, the records and
    // the end mark. The record length is 1 + 8 + 6 + 8 + 10 = 33.
    std::string bytes() const
    {
        const std::string fields = descriptor("TITLE", 'C', 8) + descriptor("PRICE", 'N', 6, 2) +
                                   descriptor("WHEN", 'D', 8) + descriptor("NOTES", 'M', 10);
        // With four descriptors this is 32 + 128 + 1 = 161, or 162 in the "header one byte longer"
        // case.
        const unsigned headerLength = static_cast<unsigned>(32 + fields.size() + 1 + extraHeaderBytes);
        std::string out(1, static_cast<char>(version));
        out += static_cast<char>(yearByte);
        // Month 5 and day 17 of the update date, which the info output is expected to show as
        // "-05-17".
        out += "\x05\x11";
        // The record count, the header length and the record length, each little-endian.
        out += u32(static_cast<unsigned>(records.size())) + u16(headerLength) + u16(1 + 8 + 6 + 8 + 10);
        // Fills the fixed header to 32 bytes: 1 + 1 + 2 + 4 + 2 + 2 = 12 bytes so far, plus these
        // 20.
        out += std::string(20, '\0');
        out += fields + "\r" + std::string(extraHeaderBytes, '\0');
        for (const std::string& record : records)
            out += " " + record;
        return out + "\x1a";
    }
};

// A dBASE IV memo file with one value "hello" at block 1, and its block size at offset 20 or 4.
std::string memoFile(unsigned blockSize, bool sizeAtOffset4)
{
    // Block 0 is the header and takes a whole block, so the one value starts at block 1.
    std::string header(blockSize, '\0');
    // The next free block is 2, just after the single value block.
    header.replace(0, 4, u32(2));
    // Puts the block size either as two bytes at offset 20 or as four bytes at offset 4. Only the
    // case "block size at offset 4" uses the second layout, with 1024-byte blocks.
    header.replace(sizeAtOffset4 ? 4 : 20, sizeAtOffset4 ? 4 : 2,
                   sizeAtOffset4 ? u32(blockSize) : u16(blockSize));
    // The value block holds four mark bytes, then a four-byte length that counts those 8 header
    // bytes plus the 5 text bytes (13), then the text. It is padded to a full block.
    std::string block = std::string("\xff\xff\x08\x00", 4) + u32(8 + 5) + "hello";
    block.resize(blockSize, '\0');
    return header + block;
}

TEST(Formats, VariantsOfOtherWritersAreRead)
{
    struct Case
    {
        const char* name;
        ForeignTable table;
        std::string memo;
        int year;
    };
    // TITLE, PRICE and WHEN together fill 8 + 6 + 8 bytes. Each case appends a 10-byte NOTES
    // pointer to block 1, padded in a different way.
    const std::string record = "Stamp   "
                               "  1.50"
                               "19991231";
    const Case cases[] = {
        {"years since 1900, blank-padded pointer",
         {0x8B, 124, 0, {record + "         1"}},
         memoFile(512, false),
         2024},
        {"year modulo 100, zero-padded pointer",
         {0x8B, 24, 0, {record + "0000000001"}},
         memoFile(512, false),
         2024},
        {"pointer padded after the digits",
         {0x8B, 99, 0, {record + "1         "}},
         memoFile(512, false),
         1999},
        {"header one byte longer", {0x8B, 124, 1, {record + "         1"}}, memoFile(512, false), 2024},
        {"block size at offset 4", {0x8B, 124, 0, {record + "         1"}}, memoFile(1024, true), 2024},
        {"block size of 64", {0x8B, 124, 0, {record + "         1"}}, memoFile(64, false), 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The memo file is written with an upper-case name, and the open below uses "Foreign.dbf".
        // The files can only be found if names are matched regardless of letter case.
        fixtures::writeFile(folder.file("foreign.dbf"), c.table.bytes());
        fixtures::writeFile(folder.file("FOREIGN.DBT"), c.memo);
        Table table;
        table.open(folder.path(), "Foreign.dbf");
        // Columns are read by index: 0 TITLE, 1 PRICE, 2 WHEN and 3 NOTES.
        ASSERT_EQ(table.recordCount(), 1);
        EXPECT_EQ(table.asString(0), "Stamp");
        EXPECT_EQ(table.asNumber(1), 1.5);
        EXPECT_EQ(table.asDate(2), (Date{1999, 12, 31}));
        EXPECT_EQ(table.asString(3), "hello");
        table.close();
        // The table is closed first, so the check reads only what is on disk.
        EXPECT_TRUE(checkTable(folder.path(), "foreign.dbf").sound());
        // The command-line tool's info output must show the update date built from header bytes 1
        // to 3, with the year taken from the case.
        const auto info = fixtures::runCommand(std::string(TESSARY_DB_TOOL) + " info " +
                                               fixtures::quoted(folder.file("foreign.dbf")));
        EXPECT_NE(info.output.find("last update: " + std::to_string(c.year) + "-05-17"), std::string::npos)
            << info.output;
    }
}

TEST(Formats, DBaseIIIMemoTextEndsAtItsMark)
{
    TempFolder folder;
    // The dBASE III table holds one record with TITLE "Old", PRICE and WHEN blank, and a NOTES
    // pointer to block 1.
    ForeignTable table{0x83,
                       99,
                       0,
                       {"Old     "
                        "      "
                        "        "
                        "         1"}};
    fixtures::writeFile(folder.file("old.dbf"), table.bytes());
    std::string memo(512, '\0');
    // The first four bytes give the next free block as 3, which matches the three-block size set
    // below.
    memo.replace(0, 4, u32(3));
    // Byte 16 of the memo header is set to 3, the same as in the pack test's dBASE III case.
    memo[16] = 3;
    // 600 text bytes plus two end marks run from block 1 into block 2. The read has to go across
    // the block boundary and stop at the marks, not at the end of a block.
    memo += std::string(600, 'm') + "\x1a\x1a";
    memo.resize(3 * 512, '\0');
    fixtures::writeFile(folder.file("old.dbt"), memo);
    Table reader;
    reader.open(folder.path(), "old.dbf");
    EXPECT_EQ(reader.asString(3), std::string(600, 'm'));
    // The blank PRICE and WHEN bytes read as null.
    EXPECT_TRUE(reader.isNull(1));
    EXPECT_TRUE(reader.isNull(2));
}

// Pack moves every memo value to its new place whatever the memo file's format: values of a dBASE IV file
// with the new file's block size go over as stored, the others are read and written anew.
TEST(Formats, PackMovesTheMemoValuesOfEveryFormat)
{
    struct Case
    {
        const char* name;
        unsigned char version;
        unsigned blockSize;
        bool dBase3;
    };
    const Case cases[] = {
        {"dBASE IV, blocks of 512", 0x8B, 512, false},
        {"dBASE IV, blocks of 64", 0x8B, 64, false},
        {"dBASE III", 0x83, 512, true},
    };
    // The 700-byte and 1500-byte values span several blocks in every case.
    const std::vector<std::string> values = {"first", std::string(700, 'b'), std::string(1500, 'c'), "last"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string memo(c.blockSize, '\0');
        ForeignTable foreign{c.version, 124, 0, {}};
        for (const std::string& value : values) {
            // The start block is the number of whole blocks written so far. With 512-byte dBASE IV
            // blocks the values start at blocks 1, 2, 4 and 7, because 708 bytes take 2 blocks and
            // 1508 bytes take 3.
            const std::size_t block = memo.size() / c.blockSize;
            memo += c.dBase3 ? value + "\x1a\x1a"
                             : std::string("\xff\xff\x08\x00", 4) + u32(8 + value.size()) + value;
            // Rounds up to a whole block. With 64-byte blocks, 708 bytes become 12 blocks.
            memo.resize((memo.size() + c.blockSize - 1) / c.blockSize * c.blockSize, '\0');
            std::string pointer = std::to_string(block);
            foreign.records.push_back("Stamp   "
                                      "  1.50"
                                      "19991231" +
                                      std::string(10 - pointer.size(), ' ') + pointer);
        }
        if (c.dBase3) {
            // The next free block is the total block count: 8 for the 512-byte dBASE IV case.
            memo.replace(0, 4, u32(static_cast<unsigned>(memo.size() / c.blockSize)));
            memo[16] = 3;
        } else {
            memo.replace(0, 4, u32(static_cast<unsigned>(memo.size() / c.blockSize)));
            memo.replace(20, 2, u16(c.blockSize));
        }
        TempFolder folder;
        fixtures::writeFile(folder.file("foreign.dbf"), foreign.bytes());
        fixtures::writeFile(folder.file("foreign.dbt"), memo);
        Table table;
        table.open(folder.path(), "foreign.dbf", true);
        // Moves to record 2 and deletes the record that holds the 700-byte value.
        table.next();
        table.deleteRecord();
        table.pack();
        ASSERT_EQ(table.recordCount(), 3);
        int index = 0;
        // The index goes 0, 2, 3, skipping values[1], because that value's record is gone after
        // the pack.
        for (table.first(); !table.eof(); table.next(), index += index == 0 ? 2 : 1)
            EXPECT_EQ(table.asString(3), values[static_cast<std::size_t>(index)]);
        table.close();
        EXPECT_TRUE(checkTable(folder.path(), "foreign.dbf").sound());
        // The pack must have rewritten the memo file without the deleted record's bytes.
        EXPECT_EQ(fixtures::readFile(folder.file("foreign.dbt")).find(values[1]), std::string::npos)
            << "the deleted record's value is gone";
    }
}

// Valid files to start from, and the ways they get damaged.
class Damage : public ::testing::Test
{
protected:
    // Creates a catalog table with three records, each holding a number, a memo "memo i" and a
    // 1000-byte blob. It keeps the bytes of both files so each case damages a fresh copy.
    void SetUp() override
    {
        createTable(folder.path(), "t.dbf", fixtures::catalogFields());
        Table table;
        table.open(folder.path(), "t.dbf");
        for (int i = 1; i <= 3; ++i) {
            table.append();
            table.setNumber(0, i);
            table.setString(6, "memo " + std::to_string(i));
            table.setBlob(7, fixtures::binaryPattern(1000, static_cast<unsigned>(i)));
            table.post();
        }
        table.close();
        dbf = fixtures::readFile(folder.file("t.dbf"));
        dbt = fixtures::readFile(folder.file("t.dbt"));
    }

    std::size_t headerLength() const
    {
        // The header length is the little-endian value in bytes 8 and 9.
        return static_cast<unsigned char>(dbf[8]) | static_cast<unsigned char>(dbf[9]) << 8;
    }
    std::size_t recordLength() const
    {
        return static_cast<unsigned char>(dbf[10]) | static_cast<unsigned char>(dbf[11]) << 8;
    }
    // Offset of a column's bytes in record n (1-based).
    std::size_t at(std::size_t record, std::size_t offsetInRecord) const
    {
        // Record 2 at offset 1 is the header, plus one record length, plus the deletion flag byte.
        return headerLength() + (record - 1) * recordLength() + offsetInRecord;
    }

    TempFolder folder;
    // The undamaged table and memo bytes. Cases copy them and do not change them.
    std::string dbf;
    std::string dbt;
};

TEST_F(Damage, DamagedTableFilesAreRefusedOnOpen)
{
    struct Case
    {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"empty file", [](std::string& f) { f.clear(); }},
        {"cut inside the header", [](std::string& f) { f.resize(40); }},
        {"unknown version", [](std::string& f) { f[0] = 0x30; }},
        {"header length too small",
         [](std::string& f) {
             // 40 bytes is fewer than the 32-byte header plus the descriptors.
             f[8] = 40;
             f[9] = 0;
         }},
        {"header length beyond the file",
         [](std::string& f) {
             // 0x7FFF is 32767, which is beyond the end of the file.
             f[8] = '\xff';
             f[9] = '\x7f';
         }},
        {"record length wrong", [](std::string& f) { f[10] = static_cast<char>(f[10] + 1); }},
        {"unknown column kind", [](std::string& f) { f[32 + 11] = 'X'; }},
        {"date column of width 9", [](std::string& f) { f[32 + 4 * 32 + 16] = 9; }},
        {"no end of the column list", [this](std::string& f) { f[headerLength() - 1] = 'A'; }},
    };
    for (const Case& c : cases) {
        // Each case starts from the pristine bytes, so damage from one case does not carry into
        // the next.
        std::string bytes = dbf;
        c.damage(bytes);
        fixtures::writeFile(folder.file("t.dbf"), bytes);
        Table table;
        EXPECT_THROW(table.open(folder.path(), "t.dbf"), DatabaseError) << c.name;
        EXPECT_FALSE(checkTable(folder.path(), "t.dbf").sound()) << c.name;
    }
}

TEST_F(Damage, DamagedValuesRaiseEngineErrorAndFailTheCheck)
{
    // Record 2's memo is block 4: each record has a one-block memo and a two-block picture.
    const std::size_t notes = 1 + 10 + 1 + 40 + 12 + 8 + 1;
    struct Case
    {
        const char* name;
        bool inTable;
        std::function<void(std::string&)> damage;
        bool memoError; // reading record 2's memo fails
    };
    const Case cases[] = {
        {"pointer beyond the memo file", true,
         [&](std::string& f) { f.replace(at(2, notes), 10, "    999999"); }, true},
        {"pointer that is no number", true,
         [&](std::string& f) { f.replace(at(2, notes), 10, "   12x4   "); }, true},
        {"pointer into the middle of a value", true,
         [&](std::string& f) { f.replace(at(2, notes), 10, "         3"); }, true},
        {"block without its mark", false, [&](std::string& f) { f[4 * 512] = 'x'; }, true},
        {"impossible value length", false, [&](std::string& f) { f[4 * 512 + 7] = 0x40; }, true},
        {"memo file cut short", false, [&](std::string& f) { f.resize(4 * 512 + 4); }, true},
        {"number that is no number", true, [&](std::string& f) { f.replace(at(2, 1), 10, "   12a    "); },
         false},
        {"date that is no date", true, [&](std::string& f) { f.replace(at(2, 65), 8, "20231341"); }, false},
        {"deletion flag garbled", true, [&](std::string& f) { f[at(2, 0)] = 'X'; }, false},
        {"two records share a block", true,
         [&](std::string& f) { f.replace(at(2, notes), 10, f.substr(at(1, notes), 10)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string table = dbf;
        std::string memo = dbt;
        c.damage(c.inTable ? table : memo);
        fixtures::writeFile(folder.file("t.dbf"), table);
        fixtures::writeFile(folder.file("t.dbt"), memo);
        // Only the memo cases open and read the table. The others are judged only by the check and
        // by the tool.
        if (c.memoError) {
            Table reader;
            reader.open(folder.path(), "t.dbf");
            ASSERT_TRUE(reader.gotoBookmark(2));
            EXPECT_THROW(reader.asString(6), EngineError);
            EXPECT_THROW(reader.memoLines(6), EngineError);
            // Record 1's memo at block 1 must still read after the failed reads on record 2.
            reader.first();
            EXPECT_EQ(reader.asString(6), "memo 1") << "the rest of the table stays usable";
        }
        const CheckReport report = checkTable(folder.path(), "t.dbf");
        EXPECT_FALSE(report.sound());
        const auto check = fixtures::runCommand(std::string(TESSARY_DB_TOOL) + " check " +
                                                fixtures::quoted(folder.file("t.dbf")));
        // The tool's check command exits with 1 for an unsound table.
        EXPECT_EQ(check.exitCode, 1) << check.output;
    }
}

TEST_F(Damage, FreeListThatDoesNotCheckOutIsDroppedNotTrusted)
{
    // The list head names record 2's memo block, with a check word that matches.
    const unsigned head = 4;
    // The check word is the head XOR-ed with a fixed constant. With a matching word the list looks
    // valid, yet block 4 still holds record 2's memo.
    const unsigned check = head ^ 0x4C465354u;
    for (int i = 0; i < 4; ++i) {
        // Writes the head at memo offset 24 and the check word at offset 28, both little-endian.
        dbt[24 + i] = static_cast<char>((head >> (8 * i)) & 0xFF);
        dbt[28 + i] = static_cast<char>((check >> (8 * i)) & 0xFF);
    }
    fixtures::writeFile(folder.file("t.dbt"), dbt);
    const CheckReport before = checkTable(folder.path(), "t.dbf");
    ASSERT_FALSE(before.sound());
    EXPECT_NE(before.problems.front().find("free list"), std::string::npos) << before.problems.front();
    Table table;
    table.open(folder.path(), "t.dbf");
    // The open leaves the cursor on record 1, so its memo is the one replaced. If the free list
    // were used, the new text would go into block 4 over record 2's memo.
    table.edit();
    table.setString(6, "a new memo for record 1");
    table.post();
    ASSERT_TRUE(table.gotoBookmark(2));
    EXPECT_EQ(table.asString(6), "memo 2");
    table.close();
    const CheckReport after = checkTable(folder.path(), "t.dbf");
    // A sound check after the write shows the bad list was not kept.
    EXPECT_TRUE(after.sound()) << after.problems.front();
}

TEST_F(Damage, MissingOrGarbledMemoFileIsRefusedOnOpen)
{
    std::filesystem::remove(folder.file("t.dbt"));
    Table table;
    EXPECT_THROW(table.open(folder.path(), "t.dbf"), DatabaseError);
    // Ten zero bytes are too few for a memo header.
    fixtures::writeFile(folder.file("t.dbt"), std::string(10, '\0'));
    EXPECT_THROW(table.open(folder.path(), "t.dbf"), DatabaseError);
    std::string noBlockSize = dbt;
    // Clears both places where a block size can be stored, offset 4 and offset 20, so neither
    // gives a size.
    noBlockSize.replace(4, 4, std::string(4, '\0'));
    noBlockSize.replace(20, 2, std::string(2, '\0'));
    fixtures::writeFile(folder.file("t.dbt"), noBlockSize);
    EXPECT_THROW(table.open(folder.path(), "t.dbf"), DatabaseError);
}

} // namespace
