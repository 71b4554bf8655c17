// The workload on the table engine: a record table made from the template's columns, shared use as the
// program has it, posts handed to the operating system one by one.
#include "dbase/Table.h"
#include "StampGenerator.h"
#include "store/TemplateTables.h"
#include "Workloads.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

constexpr const char* table = "stamps.dbf";

// The key of STR(RECNO, 20, 4).
std::string numberKey(std::int64_t number)
{
    char text[32];
    // The number is printed right-aligned in fixed point, 20 characters wide with four decimals,
    // to match the IDX0 expression. For example, 42 gives 13 spaces and then "42.0000".
    std::snprintf(text, sizeof text, "%20.4f", static_cast<double>(number));
    return text;
}

} // namespace

// Runs the stages in the order of the figure list, each on its own Table object inside a block, so
// the table is closed before the next stage opens it. The counts, seeks and scan see every record
// because they run before the deletes, and the pack comes after the deletes.
BenchResults runEngineWorkload(std::int64_t records, const std::string& folder)
{
    BenchResults results;
    const store::TemplateTable layout = store::recordTemplate();
    // These two tags mirror SQLite's idx0 and idx1, so both workloads keep the same two indexes up
    // to date while appending.
    const std::vector<dbase::TagInfo> tags = {{"IDX0", "STR(RECNO, 20, 4)", false},
                                              {"IDX1", "UPPER(SUBSTR(DESCRIPT, 1, 99))", false}};
    dbase::createTable(folder, table, layout.fields, tags);
    {
        // Seed 1 and the same template columns as the SQLite workload, so both store identical
        // records.
        StampGenerator generator(layout.fields, 1);
        dbase::Table stamps;
        stamps.open(folder, table);
        // The watch starts after the open, so only the appends and posts are timed. The table
        // closes at the end of the block, after the time is taken.
        const Stopwatch watch;
        for (std::int64_t n = 1; n <= records; ++n) {
            stamps.append();
            storeStamp(stamps, generator.columns(), generator.next(n));
            stamps.post();
        }
        results.addTime(figure::append, watch);
    }
    // Measured after the first table is closed and before the bulk table exists, so only the first
    // table's files count.
    results.add(figure::files, folderMegabytes(folder));
    {
        // An import: every append in one batch of the table.
        constexpr const char* bulkTable = "bulk.dbf";
        dbase::createTable(folder, bulkTable, layout.fields, tags);
        {
            StampGenerator generator(layout.fields, 1);
            dbase::Table stamps;
            stamps.open(folder, bulkTable);
            const Stopwatch watch;
            // The batch starts after the watch does and ends before the time is taken, so both its
            // start and its end belong to the bulk figure.
            dbase::TableBatch batch(stamps);
            for (std::int64_t n = 1; n <= records; ++n) {
                stamps.append();
                storeStamp(stamps, generator.columns(), generator.next(n));
                stamps.post();
            }
            batch.end();
            results.addTime(figure::appendBulk, watch);
        }
        // The bulk table is removed, so only the first table stays in the folder for the later
        // stages.
        dbase::deleteTable(folder, bulkTable);
    }
    results.add(figure::appendMemory, peakMemoryMegabytes());
    {
        dbase::Table stamps;
        stamps.open(folder, table, true);
        const Stopwatch watch;
        stamps.addTag({"IDX2", "UPPER(COUNTRY)", false});
        results.addTime(figure::buildTag, watch);
    }
    // The column position is looked up once, with a short-lived open, and reused by the seek, scan
    // and open stages.
    const int descript = [&] {
        dbase::Table stamps;
        stamps.open(folder, table);
        return stamps.fieldIndex("DESCRIPT");
    }();
    const auto description = static_cast<std::size_t>(descript);
    {
        dbase::Table stamps;
        // Opened on IDX1, so each range applies to the upper-cased description keys. The 26 counts
        // are summed into one total for comparison.
        stamps.open(folder, table, false, "IDX1");
        std::int64_t counted = 0;
        const Stopwatch watch;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const auto [lower, upper] = letterRange(letter);
            stamps.setRange(lower, upper);
            counted += stamps.recordCount();
        }
        results.addTime(figure::letterCounts, watch);
        results.add(figure::counted, static_cast<double>(counted));
    }
    {
        dbase::Table stamps;
        stamps.open(folder, table, false, "IDX0");
        const std::vector<std::int64_t> targets = seekTargets(records);
        std::size_t length = 0;
        const Stopwatch watch;
        for (std::int64_t target : targets) {
            // The key must have the same text form as the IDX0 expression. A target that is not
            // found stops the run.
            if (!stamps.findKey(numberKey(target)))
                throw std::runtime_error("record " + std::to_string(target) + " not found");
            // Summing the lengths makes each seek read its record, and a zero total means no
            // description was read.
            length += stamps.asString(description).size();
        }
        // The factor turns total milliseconds into microseconds per seek. With 2000 targets it is
        // 0.5, so 300 ms becomes 150 µs.
        results.addTime(figure::seek, watch, 1000.0 / static_cast<double>(targets.size()));
        if (length == 0)
            throw std::runtime_error("the records found have no descriptions");
    }
    {
        dbase::Table stamps;
        stamps.open(folder, table);
        std::int64_t hits = 0;
        const Stopwatch watch;
        // The walk of filters and searches: the column's stored bytes, no string made per record.
        stamps.scan({description}, [&](std::uint32_t, const dbase::RecordSource& values) {
            hits += values.fieldBytes(description).find(searchedWord) != std::string_view::npos;
            return true;
        });
        results.addTime(figure::scan, watch);
        results.add(figure::scanHits, static_cast<double>(hits));
    }
    {
        std::vector<Lap> laps;
        // Each lap opens a new table on IDX1 and reads the description where it is positioned. The
        // lap is taken before the table closes, and the median of the laps is kept.
        for (int i = 0; i < openRepeats; ++i) {
            const Stopwatch watch;
            dbase::Table stamps;
            stamps.open(folder, table, false, "IDX1");
            if (stamps.asString(description).empty())
                throw std::runtime_error("the first record has no description");
            laps.push_back(watch.lap());
        }
        results.addMedian(figure::openFirst, laps);
    }
    {
        dbase::Table stamps;
        stamps.open(folder, table);
        const Stopwatch watch;
        // Bookmarks serve as record numbers 10, 20, 30 and so on. With 100,000 records this
        // deletes 10,000 records one at a time, and a bookmark that cannot be reached stops the
        // run.
        for (std::int64_t n = 10; n <= records; n += 10) {
            if (!stamps.gotoBookmark(static_cast<dbase::Table::Bookmark>(n)))
                throw std::runtime_error("record " + std::to_string(n) + " is missing");
            stamps.deleteRecord();
        }
        results.addTime(figure::deletes, watch);
    }
    {
        dbase::Table stamps;
        stamps.open(folder, table, true);
        const Stopwatch watch;
        stamps.pack();
        results.addTime(figure::pack, watch);
        // The pack's wall time and CPU time are copied into the durable figure, so that row
        // compares this same measurement against SQLite's VACUUM with synchronous=FULL.
        results.add(figure::packDurable, results.value(figure::pack));
        results.add(figure::packDurable + BenchResults::cpuSuffix,
                    results.value(figure::pack + BenchResults::cpuSuffix));
        results.add(figure::packed, static_cast<double>(stamps.recordCount()));
    }
    results.add(figure::memory, peakMemoryMegabytes());
    return results;
}

} // namespace bench
