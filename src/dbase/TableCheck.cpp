/*
 * Checks a table without changing it and collects what it finds into a CheckReport: problems for
 * damage, notes for harmless oddities. checkTable opens and locks the table and reads its header.
 * It opens the memo file when memo columns exist, then passes every scanned record to
 * Checker::checkRecord. checkRecord validates each field and gathers the memo block runs the
 * records point at. checkBlockUse then checks those runs against each other, the memo header's
 * next free block and the free list, and checkIndex compares the production index tags with the
 * live records. Checker caps the problem list, so finish must run after the last problem.
 */
#include "TableCheck.h"

#include "Date.h"
#include "DbfHeader.h"
#include "Errors.h"
#include "FieldCodec.h"
#include "File.h"
#include "LockBytes.h"
#include "MdxIndex.h"
#include "MemoFile.h"
#include "RecordScan.h"
#include "TablePack.h"
#include "TablePaths.h"
#include "TableRecords.h"
#include "TagCheck.h"

#include <algorithm>
#include <optional>

namespace dbase {

namespace {

namespace fc = fieldcodec;

// Problems past this count are only counted, and finish adds one summary line for them, so the
// list holds at most 201 entries.
constexpr std::size_t problemLimit = 200;

// One memo value's blocks together with the record and column that point at them, so that an
// overlap can name both owners.
struct UsedRun
{
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t recordNumber = 0;
    // Index into header.fields, used only to name the column in messages.
    std::size_t field = 0;
};

class Checker
{
public:
    explicit Checker(CheckReport& report) : report_(report) {}

    // Stores the text while fewer than problemLimit problems are held; after that it only raises
    // suppressed_.
    void problem(std::string text)
    {
        if (report_.problems.size() < problemLimit)
            report_.problems.push_back(std::move(text));
        else
            ++suppressed_;
    }

    // Call once, after the last problem: the summary line is what tells the reader that the list
    // was cut short.
    void finish()
    {
        if (suppressed_ > 0)
            report_.problems.push_back("... and " + std::to_string(suppressed_) + " more problems");
    }

    // The record starts with the deletion flag byte, and each field is read at its descriptor's
    // offset. A field is tested only by the rule for its own type. Types with no test here, such
    // as plain text, are accepted as they are. Memo-file columns go on to checkMemoPointer, which
    // fills used.
    void checkRecord(const DbfHeader& header, std::uint32_t recordNumber, std::string_view record,
                     const MemoFile* memo, std::vector<UsedRun>& used)
    {
        const std::string where = "record " + std::to_string(recordNumber);
        // A live record is flagged with a blank and a deleted one with an asterisk; any other byte
        // is reported by its numeric value.
        if (record[0] != ' ' && record[0] != '*')
            problem(where + ": deletion flag is byte " +
                    std::to_string(static_cast<unsigned char>(record[0])));
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const FieldDescriptor& f = header.fields[i];
            const std::string_view bytes = record.substr(f.offset, f.length);
            const std::string column = where + ", column " + f.name;
            if (f.isNumeric() && !fc::parseNumber(bytes))
                problem(column + ": not a number: \"" + std::string(bytes) + "\"");
            else if (f.isDate() && !Date::fromStored(bytes))
                problem(column + ": not a date: \"" + std::string(bytes) + "\"");
            else if (f.isLogical() && !fc::parseLogical(bytes[0]))
                problem(column + ": not a logical value: \"" + std::string(bytes) + "\"");
            else if (f.usesMemoFile())
                checkMemoPointer(column, bytes, memo, recordNumber, i, used);
        }
    }

private:
    // Only a pointer that does not parse is reported here. Block 0 means no value and is skipped.
    // When no memo file is open, that absence has already been reported as missing, so the pointer
    // is not followed. An error from extent becomes a problem for this column, and the value is
    // left out of used.
    void checkMemoPointer(const std::string& column, std::string_view bytes, const MemoFile* memo,
                          std::uint32_t recordNumber, std::size_t field, std::vector<UsedRun>& used)
    {
        const auto block = fc::parseMemoBlock(bytes);
        if (!block) {
            problem(column + ": not a memo block number: \"" + std::string(bytes) + "\"");
            return;
        }
        if (*block == 0 || !memo)
            return;
        try {
            const MemoFile::Run run = memo->extent(*block);
            used.push_back({run.start, run.length, recordNumber, field});
        } catch (const std::exception& error) {
            problem(column + ": " + error.what());
        }
    }

    CheckReport& report_;
    std::size_t suppressed_ = 0;
};

// Sorting the runs by start puts overlapping runs next to each other. For example, runs at block 5
// (length 3) and block 7 (length 2) give 5 + 3 = 8 > 7, so the two records are reported as sharing
// block 7.
void checkBlockUse(Checker& checker, CheckReport& report, const DbfHeader& header, const MemoFile& memo,
                   std::vector<UsedRun>& used)
{
    std::sort(used.begin(), used.end(), [](const UsedRun& a, const UsedRun& b) { return a.start < b.start; });
    std::uint64_t usedBlocks = 0;
    // Starts at 1 so that, with no values in use, a next free block of 0 is still reported.
    std::uint64_t usedEnd = 1;
    for (std::size_t i = 0; i < used.size(); ++i) {
        usedBlocks += used[i].length;
        usedEnd = std::max<std::uint64_t>(usedEnd, std::uint64_t(used[i].start) + used[i].length);
        if (i > 0 && std::uint64_t(used[i - 1].start) + used[i - 1].length > used[i].start)
            checker.problem("records " + std::to_string(used[i - 1].recordNumber) + " (column " +
                            header.fields[used[i - 1].field].name + ") and " +
                            std::to_string(used[i].recordNumber) + " (column " +
                            header.fields[used[i].field].name + ") share memo block " +
                            std::to_string(used[i].start));
    }
    // A next free block below usedEnd lies inside a value still referenced, so the message reports
    // where the values in use end.
    const std::uint32_t next = memo.headerNextBlock();
    if (next < usedEnd)
        checker.problem("the memo file's next free block " + std::to_string(next) +
                        " lies inside values in use (they end at block " + std::to_string(usedEnd) + ")");

    // freeRuns reports a fault as text and still returns the runs it could read, so both are used.
    std::string fault;
    std::vector<MemoFile::Run> free = memo.freeRuns(fault);
    if (!fault.empty())
        checker.problem("memo free list: " + fault);
    std::sort(free.begin(), free.end(),
              [](const MemoFile::Run& a, const MemoFile::Run& b) { return a.start < b.start; });
    std::uint64_t freeBlocks = 0;
    // Both lists are sorted by start, so this cursor only moves forward. It skips used runs that
    // end at or before the free run's start, and the next one overlaps if it starts before the
    // free run's end. Example: a free run at block 10 of length 4 ends at 14, so a used run at
    // block 12 is reported.
    auto user = used.begin();
    for (std::size_t i = 0; i < free.size(); ++i) {
        const std::uint64_t end = std::uint64_t(free[i].start) + free[i].length;
        freeBlocks += free[i].length;
        if (i > 0 && std::uint64_t(free[i - 1].start) + free[i - 1].length > free[i].start)
            checker.problem("memo free list: runs at blocks " + std::to_string(free[i - 1].start) + " and " +
                            std::to_string(free[i].start) + " overlap");
        while (user != used.end() && std::uint64_t(user->start) + user->length <= free[i].start)
            ++user;
        if (user != used.end() && user->start < end)
            checker.problem("memo free list: block " + std::to_string(free[i].start) +
                            " is free but holds the value of record " + std::to_string(user->recordNumber));
    }
    // Blocks are counted from 1. With endBlock 50, 30 used and 15 free blocks, 49 − 45 = 4
    // unreferenced blocks are noted. If used plus free reach or pass the total, nothing is noted,
    // which also keeps the unsigned subtraction from wrapping.
    const std::uint64_t total = memo.endBlock() - 1;
    if (usedBlocks + freeBlocks < total)
        report.notes.push_back(std::to_string(total - usedBlocks - freeBlocks) +
                               " memo blocks are used by no record (pack reclaims them)");
}

// The production index: its structure, and every tag against the keys of the live records.
void checkIndex(Checker& checker, CheckReport& report, const File& dbf, const DbfHeader& header,
                const MemoFile* memo)
{
    // Empty when no index file sits beside the table.
    const std::string indexPath = locateCompanion(dbf.path(), "mdx");
    // Without the header's production-index flag, an index file that is present is only a note.
    if (!header.productionIndex) {
        if (!indexPath.empty())
            report.notes.push_back("the index file " + indexPath +
                                   " is not marked as the table's production index and is not used");
        return;
    }
    if (indexPath.empty()) {
        checker.problem("the index file is missing");
        return;
    }
    MdxIndex index(indexPath, header.fields, false);
    for (const std::string& problem : index.check())
        checker.problem("index: " + problem);
    TableRecords records(dbf, header, memo);
    const std::vector<MdxTag> tags = index.tags();
    // Only tags without a recorded problem of their own are compared with the records.
    for (const MdxTag& tag : tags)
        if (tag.problem.empty())
            compareTagWithRecords(index, tag, records,
                                  [&](std::string text) { checker.problem(std::move(text)); });
    report.notes.push_back("index: " + std::to_string(tags.size()) + " tag" + (tags.size() == 1 ? "" : "s") +
                           " checked against the records");
}

} // namespace

// Exceptions thrown inside the try block become a single problem, so the caller always gets a
// report back, ended by finish.
CheckReport checkTable(const std::string& folder, const std::string& fileName)
{
    CheckReport report;
    Checker checker(report);
    const std::string path = locateTable(folder, fileName);
    if (path.empty()) {
        checker.problem("table not found: " + joinPath(folder, tableFileName(fileName)));
        return report;
    }
    try {
        File dbf(path, File::Mode::ReadOnly);
        // Failure to take the open lock non-exclusively is reported as another user's exclusive
        // use. The check then stops without reading the table.
        if (!dbf.tryLock(lockbytes::open, false)) {
            checker.problem("the table is opened exclusively by another user and cannot be checked now");
            return report;
        }
        // Waits up to ten seconds for the table lock, so that the records, memo file and index are
        // read as one consistent picture.
        dbf.lockWaiting(lockbytes::table, false, std::chrono::milliseconds(10000), "the table is busy");
        // The check only reports the interrupted pack; it does not complete it.
        if (fileExists(packCommitMarker(path)))
            checker.problem("a pack was interrupted after its commit; opening the table completes it");
        // Taken before the scan and used at the end to spot bytes past the last record.
        const std::uint64_t size = dbf.size();
        const DbfHeader header = DbfHeader::readFrom(dbf);
        if (header.missingRecords > 0)
            checker.problem(
                "the header counts " + std::to_string(header.recordCount + header.missingRecords) +
                " records, but the file holds only " + std::to_string(header.recordCount) + " whole ones");
        // This is only a range test on month and day, not a calendar check, and it yields a note
        // rather than a problem.
        if (header.updateMonth < 1 || header.updateMonth > 12 || header.updateDay < 1 ||
            header.updateDay > 31)
            report.notes.push_back("the header's date of last update is not a date");

        // Stays empty when the table has no memo columns or the memo file is missing; memo
        // pointers are then checked only for their syntax.
        std::optional<MemoFile> memo;
        if (header.hasMemoFields()) {
            const std::string memoPath = locateCompanion(path, "dbt");
            if (memoPath.empty())
                checker.problem("the memo file is missing");
            else
                memo.emplace(File(memoPath, File::Mode::ReadOnly), header.usesDBase3Memo());
        }

        std::vector<UsedRun> used;
        scanRecords(dbf, header, RecordParts::everything(),
                    [&](std::uint32_t recordNumber, std::string_view record) {
                        checker.checkRecord(header, recordNumber, record, memo ? &*memo : nullptr, used);
                    });
        if (memo)
            checkBlockUse(checker, report, header, *memo, used);
        checkIndex(checker, report, dbf, header, memo ? &*memo : nullptr);
        // One byte past the records is allowed for the end-of-file marker. With the records ending
        // at 1000, a size of 1001 passes, and a size of 1010 is noted as 10 trailing bytes.
        if (size > header.endOfRecords() + 1)
            report.notes.push_back(std::to_string(size - header.endOfRecords()) +
                                   " bytes follow the last record (an append that never completed)");
    } catch (const std::exception& error) {
        checker.problem(error.what());
    }
    checker.finish();
    return report;
}

} // namespace dbase
