#pragma once

#include <functional>

namespace dbase {
class Table;
}

namespace exchange {

// Which records of a table an export walks. The table's own range (a tag's filter scope) always applies;
// beside it the record window walks the letter tabs one by one and the command line tests the filter mark.
struct RecordScope
{
    // When set, the records are walked letter by letter from "A" to "Z": it puts the table's range on a
    // letter and answers whether that range applies.
    std::function<bool(char letter)> letterRange;
    // When set, a record it refuses is left out.
    std::function<bool(const dbase::Table&)> include;
};

} // namespace exchange
