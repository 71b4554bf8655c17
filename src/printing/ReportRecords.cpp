/*
 * Walks a table cursor, skipping records that fail an optional test. Both first and next move the
 * cursor and then step past unwanted records, so the cursor rests only on an accepted record or at
 * the end.
 */
#include "ReportRecords.h"

#include "dbase/Table.h"

namespace printing {

ReportRecords::ReportRecords(dbase::Table& table, Test wanted) : m_table(table), m_wanted(std::move(wanted))
{}

void ReportRecords::first()
{
    m_table.first();
    skipUnwanted();
}

void ReportRecords::next()
{
    m_table.next();
    skipUnwanted();
}

bool ReportRecords::atEnd() const
{
    return m_table.eof() || m_table.recordNumber() == 0;
}

std::uint32_t ReportRecords::bookmark() const
{
    return atEnd() ? 0 : m_table.bookmark();
}

void ReportRecords::goTo(std::uint32_t bookmark)
{
    if (bookmark != 0)
        m_table.gotoBookmark(bookmark);
}

void ReportRecords::skipUnwanted()
{
    if (!m_wanted)
        return;
    while (!atEnd() && !m_wanted(m_table))
        m_table.next();
}

} // namespace printing
