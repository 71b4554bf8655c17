#pragma once

#include "store/TIndex.h"

namespace dbase {
class Table;
}

namespace html {

// The records a site is written from: a table cursor in its order and range (the browse table, or a
// table on the saved sort order), less the records outside the filter scope.
class RecordSource
{
public:
    explicit RecordSource(dbase::Table& table, store::FilterScope scope = store::FilterScope::AllRecords);

    dbase::Table& table() { return m_table; }
    void first();
    void next();
    bool atEnd() const;

    // Whether the record's filter mark lies in the scope: "2" and "3" pass, "0" and "1" fail.
    static bool InScope(const dbase::Table& table, store::FilterScope scope);

private:
    void skipOutOfScope();

    dbase::Table& m_table;
    store::FilterScope m_scope;
};

} // namespace html
