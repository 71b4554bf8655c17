#pragma once

#include "dbase/Table.h"

#include <functional>

namespace search {

// Walks every record of a table in record order (its range and tag are dropped) and gives each the filter
// mark of a test: "2" when it passes, "0" when not. The marks of a batch of records are written together
// once the batch is tested, only those that change, and without the table's handlers: the walk is what
// sets them. A record another user holds keeps its mark. The walk ends on the first record.
class MarkWalk
{
public:
    // Records between two rounds of between(): a batch holds the table for a few tens of milliseconds at
    // the most, and is large enough for its index changes to go in many to a leaf.
    static constexpr int BatchRecords = 4096;

    // Runs on the current record.
    using Test = std::function<bool(dbase::Table&)>;
    // Runs after every batch, outside it, with the records walked so far; events may run there. False
    // stops the walk.
    using Between = std::function<bool(int walked)>;

    // True when every record was walked, false when between() stopped it.
    static bool run(dbase::Table& table, const Test& passes, const Between& between);
};

} // namespace search
