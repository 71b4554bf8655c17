#pragma once

#include <cstdint>
#include <functional>

namespace dbase {
class Table;
}

namespace printing {

// The records a report walks, on a table cursor: the cursor's order and range, less the records a test
// turns away (a filter scope on a table without a filter range, say).
class ReportRecords
{
public:
    using Test = std::function<bool(const dbase::Table&)>;

    explicit ReportRecords(dbase::Table& table, Test wanted = {});

    dbase::Table& table() { return m_table; }
    void first();
    void next();
    bool atEnd() const;
    // Where the cursor stands, and back there (a record the test turned away is never stood on).
    std::uint32_t bookmark() const;
    void goTo(std::uint32_t bookmark);

private:
    void skipUnwanted();

    dbase::Table& m_table;
    Test m_wanted;
};

} // namespace printing
