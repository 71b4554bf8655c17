#pragma once

#include "store/TIndex.h"
#include "TSummaryRec.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {
class Table;
}

namespace search {

// What the summary keeps while the program runs.
struct SummarySettings
{
    int SummaryValueField = 9; // field number whose values are summed (the market value)
    int QuantityField = 0;     // field number whose whole value weights each record; 0 for none
    int GraphItemsPerPage = 10;

    // The settings of this run of the program.
    static SummarySettings& program();
};

// What to group and sum, as table columns.
struct SummaryRequest
{
    int byColumn = 0;
    int valueColumn = 0;
    int quantityColumn = -1; // none
    store::FilterScope scope = store::FilterScope::AllRecords;
};

// A summary: the records of the filter scope grouped by the values of one field (letter case aside;
// dates by month), with each group's count, sum and share of the total, in name or value order.
class SummaryGroups
{
public:
    struct Group
    {
        QString key; // as first met
        TSummaryRec totals;
    };

    enum class Order
    {
        Name,
        Value
    };

    // Visits every record of the table in record order (its range and tag are its owner's business: the
    // caller hands a table object of its own). The engine's errors come through when the table cannot be read.
    void Collect(dbase::Table& table, const SummaryRequest& request);
    // Orders the groups: by key, letter case aside; or by falling sum, each group placed before the
    // first already placed whose sum is not greater (so of equal sums the later comes first).
    void Sort(Order order);

    const QList<Group>& groups() const { return m_groups; }
    bool isEmpty() const { return m_groups.isEmpty(); }
    int totalCount() const;
    long double totalSum() const;

    // The display texts: count, sum with two decimals, share in percent with one decimal (0.0 when the
    // total is 0); the totals likewise.
    QString countText(int i) const;
    QString sumText(int i) const;
    QString percentText(int i) const;
    QString totalCountText() const;
    QString totalSumText() const;
    QStringList keys() const;
    QStringList sumTexts() const;

    // The group key of a date: two-digit year, the separator, two-digit month; the blank date is day 0
    // (30 December 1899).
    static QString DateKey(const QDate& date, QChar separator);

private:
    QList<Group> m_groups;
};

// Whether a record's filter mark lies in the scope: every record for all records, a mark above "1" for
// the normal filter, "1" or below for the reversed one.
bool InFilterScope(const dbase::Table& table, store::FilterScope scope);

} // namespace search
