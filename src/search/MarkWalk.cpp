#include "MarkWalk.h"

#include "TFilterList.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace search {

namespace {

// The stored mark, padded with blanks to its column's width, is the given one.
bool holdsMark(const dbase::Table& table, std::string_view mark)
{
    const std::string_view stored = table.storedBytes(FilterMarkColumn);
    return stored.substr(0, mark.size()) == mark &&
           stored.find_first_not_of(' ', mark.size()) == std::string_view::npos;
}

} // namespace

bool MarkWalk::run(dbase::Table& table, const Test& passes, const Between& between)
{
    table.cancelRange();
    table.setActiveTag({});
    table.first();
    int walked = 0;
    bool stopped = false;
    std::vector<std::uint32_t> passed;
    std::vector<std::uint32_t> failed;
    while (!stopped && !table.eof() && table.recordNumber() != 0) {
        {
            dbase::TableBatch batch(table);
            passed.clear();
            failed.clear();
            for (int i = 0; i < BatchRecords && !table.eof() && table.recordNumber() != 0; ++i) {
                const bool pass = passes(table);
                // Only marks that change are listed: a walk that changes few reads no record twice.
                if (!holdsMark(table, pass ? PassedMark : FailedMark))
                    (pass ? passed : failed).push_back(table.recordNumber());
                table.next();
                ++walked;
            }
            // The marks of a whole batch at once: only those that change are written.
            table.writeColumn(FilterMarkColumn, PassedMark, passed);
            table.writeColumn(FilterMarkColumn, FailedMark, failed);
            batch.end();
        }
        if (between)
            stopped = !between(walked);
    }
    table.first();
    return !stopped;
}

} // namespace search
