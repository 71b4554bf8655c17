#include "MarkWalk.h"

#include "TFilterList.h"

#include <cstdint>
#include <vector>

namespace search {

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
                (passes(table) ? passed : failed).push_back(table.recordNumber());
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
