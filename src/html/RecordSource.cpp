/*
 * Walks the table cursor and skips records outside the filter scope after every move. first and
 * next both leave the cursor on a record in scope or at the end.
 */
#include "RecordSource.h"

#include "dbase/Table.h"

namespace html {

namespace {
constexpr std::size_t filterMarkColumn = 1;
}

RecordSource::RecordSource(dbase::Table& table, store::FilterScope scope) : m_table(table), m_scope(scope) {}

void RecordSource::first()
{
    m_table.first();
    skipOutOfScope();
}

void RecordSource::next()
{
    m_table.next();
    skipOutOfScope();
}

bool RecordSource::atEnd() const
{
    // A record number of 0 counts as the end as well as eof.
    return m_table.eof() || m_table.recordNumber() == 0;
}

bool RecordSource::InScope(const dbase::Table& table, store::FilterScope scope)
{
    if (scope == store::FilterScope::AllRecords)
        return true;
    const std::string mark = table.asString(filterMarkColumn);
    // Only the first character counts, and an empty mark fails: "2" passes, "1" fails.
    const bool passed = !mark.empty() && mark.front() > '1';
    // Any scope other than NormalFilter (AllRecords returned already) takes the records that fail
    // the filter.
    return scope == store::FilterScope::NormalFilter ? passed : !passed;
}

void RecordSource::skipOutOfScope()
{
    while (!atEnd() && !InScope(m_table, m_scope))
        m_table.next();
}

} // namespace html
