/*
 * Groups the records of a filter scope by one field and totals another field for each group, then
 * gives the display texts. Collect walks the table from its first record and upper-cases each
 * record's key to find its group through a hash of group positions; the first spelling met becomes
 * the shown key. Each record adds 1 to the group's count and its value to the sum, or, with a
 * quantity column, adds the quantity to the count and quantity times value to the sum. Sort orders
 * the groups in place, and the text methods read the totals as they stand.
 */
#include "SummaryGroups.h"

#include "dbase/Table.h"
#include "printing/ReportFields.h"
#include "store/ColumnValues.h"
#include "TFilterList.h"

#include <QDate>
#include <QLocale>

namespace search {

namespace {

// Uses the current locale's decimal sign without grouping, so 1234.5 with 2 decimals gives
// "1234.50" in an English locale. The long double is narrowed to double.
QString fixed(long double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(value), 'f', decimals);
}

// The key a record gives its group, and the same upper-cased, as the kind of the field makes them.
class GroupKey
{
public:
    // The field descriptor is copied and the date separator is read once, when the key is made.
    GroupKey(const dbase::Table& table, int column)
        : m_column(column), m_field(table.fieldDescriptor(static_cast<std::size_t>(column))),
          m_separator(printing::LocaleDateSeparator())
    {}

    // What groups compare: text upper-cased in one pass over the stored bytes.
    QString folded(const dbase::Table& table) const
    {
        if (m_field.isText())
            return store::upperColumnText(table, m_column);
        return shown(table).toUpper();
    }

    QString shown(const dbase::Table& table) const
    {
        // A date key keeps only the year and month, so every day of a month falls in one group.
        if (m_field.isDate())
            return SummaryGroups::DateKey(store::columnDate(table, m_column), m_separator);
        if (m_field.isNumeric()) {
            const auto column = static_cast<std::size_t>(m_column);
            // A null number gives an empty key, so every null record joins one group. Otherwise
            // 'g' with 15 digits drops trailing zeros: 2.50 gives "2.5".
            return table.isNull(column) ? QString() : QLocale::c().toString(table.asNumber(column), 'g', 15);
        }
        return store::columnText(table, m_column);
    }

private:
    int m_column;
    dbase::FieldDescriptor m_field;
    QChar m_separator;
};

// The whole number a field holds; 0 when it holds none.
int wholeNumber(const dbase::Table& table, int column)
{
    const dbase::FieldDescriptor& field = table.fieldDescriptor(static_cast<std::size_t>(column));
    // A stored number is truncated toward zero, so 3.9 gives 3. Text is trimmed and parsed, so "12
    // " gives 12 and "abc" gives 0.
    if (field.isNumeric())
        return static_cast<int>(table.asNumber(static_cast<std::size_t>(column)));
    bool ok = false;
    const int value = store::columnText(table, column).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

SummarySettings& SummarySettings::program()
{
    // Built on the first call; every later call returns the same object.
    static SummarySettings settings;
    return settings;
}

bool InFilterScope(const dbase::Table& table, store::FilterScope scope)
{
    if (scope == store::FilterScope::AllRecords)
        return true;
    const std::string mark = table.asString(FilterMarkColumn);
    // An empty mark is read as a blank, and a blank sorts below '1', so it falls in the reversed
    // scope.
    const char value = mark.empty() ? ' ' : mark.front();
    return scope == store::FilterScope::NormalFilter ? value > '1' : value <= '1';
}

QString SummaryGroups::DateKey(const QDate& date, QChar separator)
{
    // The blank date gives "99" + separator + "12", for example "99/12".
    const QDate day = date.isValid() ? date : QDate(1899, 12, 30);
    return day.toString(QStringLiteral("yy")) + separator + day.toString(QStringLiteral("MM"));
}

void SummaryGroups::Collect(dbase::Table& table, const SummaryRequest& request)
{
    // Clearing first makes each Collect replace the earlier groups rather than add to them.
    m_groups.clear();
    QHash<QString, int> byKey; // upper-cased key to group
    const GroupKey key(table, request.byColumn);
    const auto value = static_cast<std::size_t>(request.valueColumn);
    const bool weighted = request.quantityColumn >= 0;
    const bool scoped = request.scope != store::FilterScope::AllRecords;
    for (table.first(); !table.eof() && table.recordNumber() != 0; table.next()) {
        if (scoped && !InFilterScope(table, request.scope))
            continue;
        const QString folded = key.folded(table);
        auto found = byKey.find(folded);
        if (found == byKey.end()) {
            // The position is taken before the append, so it is the index the new group gets.
            found = byKey.insert(folded, static_cast<int>(m_groups.size()));
            m_groups.append({key.shown(table), {}}); // the first spelling met
        }
        TSummaryRec& totals = m_groups[found.value()].totals;
        const long double amount = table.asNumber(value);
        if (!weighted) {
            totals.Count += 1;
            totals.Sum += amount;
        } else {
            // A quantity of 3 and an amount of 10.5 add 3 to the count and 31.5 to the sum; a
            // quantity of 0 adds nothing.
            const int quantity = wholeNumber(table, request.quantityColumn);
            totals.Count += quantity;
            totals.Sum += quantity * amount;
        }
    }
}

void SummaryGroups::Sort(Order order)
{
    if (order == Order::Name) {
        // The sort is stable, so keys that differ only in case keep the order they were first met.
        std::stable_sort(m_groups.begin(), m_groups.end(), [](const Group& a, const Group& b) {
            return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
        });
        return;
    }
    // Sums 5, 7, 5 are placed as [5], then [7, 5], then the second 5 goes before the first because
    // 5 > 5 is false: [7, 5 (later), 5 (earlier)].
    QList<Group> placed;
    for (const Group& group : m_groups) {
        qsizetype at = 0;
        while (at < placed.size() && placed.at(at).totals.Sum > group.totals.Sum)
            ++at;
        placed.insert(at, group);
    }
    m_groups = placed;
}

int SummaryGroups::totalCount() const
{
    int total = 0;
    for (const Group& group : m_groups)
        total += group.totals.Count;
    return total;
}

long double SummaryGroups::totalSum() const
{
    long double total = 0;
    for (const Group& group : m_groups)
        total += group.totals.Sum;
    return total;
}

QString SummaryGroups::countText(int i) const
{
    return QString::number(m_groups.at(i).totals.Count);
}

QString SummaryGroups::sumText(int i) const
{
    return fixed(m_groups.at(i).totals.Sum, 2);
}

QString SummaryGroups::percentText(int i) const
{
    const long double total = totalSum();
    // The total is recomputed on each call; a group summing 25 out of 200 gives "12.5".
    return fixed(total == 0 ? 0 : m_groups.at(i).totals.Sum * 100 / total, 1);
}

QString SummaryGroups::totalCountText() const
{
    return QString::number(totalCount());
}

QString SummaryGroups::totalSumText() const
{
    return fixed(totalSum(), 2);
}

QStringList SummaryGroups::keys() const
{
    QStringList keys;
    for (const Group& group : m_groups)
        keys.append(group.key);
    return keys;
}

QStringList SummaryGroups::sumTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_groups.size(); ++i)
        texts.append(sumText(i));
    return texts;
}

} // namespace search
