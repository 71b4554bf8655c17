#include "MarkWalk.h"

#include "PausedHook.h"
#include "TFilterList.h"

#include <stdexcept>
#include <string>

namespace search {

namespace {

void writeMark(dbase::Table& table, const char* mark)
{
    if (table.asString(FilterMarkColumn) == mark)
        return;
    try {
        table.edit();
        table.setString(FilterMarkColumn, mark);
        table.post();
    } catch (const std::runtime_error&) {
        table.cancel();
    }
}

} // namespace

bool MarkWalk::run(dbase::Table& table, const Test& passes, const Between& between)
{
    const PausedHook paused(table);
    table.cancelRange();
    table.setActiveTag({});
    table.first();
    int walked = 0;
    bool stopped = false;
    while (!stopped && !table.eof() && table.recordNumber() != 0) {
        {
            dbase::TableBatch batch(table);
            for (int i = 0; i < BatchRecords && !table.eof() && table.recordNumber() != 0; ++i) {
                writeMark(table, passes(table) ? PassedMark : FailedMark);
                table.next();
                ++walked;
            }
            batch.end();
        }
        if (between)
            stopped = !between(walked);
    }
    table.first();
    return !stopped;
}

} // namespace search
