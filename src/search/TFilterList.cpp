/*
 * Holds the filter's conditions, each owned through a unique_ptr, and tests records against them.
 * Conditions are read from and written to a list file in one layout, added and edited by the
 * filter dialogs, and copied out and back by Snapshot and Restore. A record passes when every
 * defined condition holds; AttachTable hooks the table's posts so posted records get a pass or
 * fail mark, and ApplyFilter writes those marks across the table. The date format is asked of the
 * caller's function each time it is needed.
 */
#include "TFilterList.h"

#include "dbase/Table.h"
#include "FilterValues.h"
#include "MarkWalk.h"
#include "settings/ListFile.h"
#include "store/ColumnValues.h"

namespace search {

namespace {

// A column beyond the table's fields and an unknown kind both pass. A text column is compared as a
// number when the condition holds numbers and the text reads as one, else as a date when it holds
// dates and the text reads as one, else as text. Example: "12" against a condition holding numbers
// is matched as 12.
bool conditionHolds(const TFilter& condition, const dbase::Table& table, int dateFormat)
{
    const auto column = static_cast<std::size_t>(condition.FieldPos);
    if (column >= table.fieldCount())
        return true;
    switch (condition.FieldKind) {
    case TFilter::TextKind: {
        const QString text = store::columnText(table, condition.FieldPos);
        bool read = false;
        if (condition.HasNumbers) {
            const double number = readFilterNumber(text, &read);
            if (read)
                return condition.MatchesNumber(number);
        }
        if (condition.HasDates) {
            const double date = readFilterDate(text, dateFormat, &read);
            if (read)
                return condition.MatchesDate(date, dateFormat);
        }
        return condition.MatchesText(text);
    }
    case TFilter::IntegerKind:
    case TFilter::FloatKind:
    case TFilter::CurrencyKind:
    case TFilter::DecimalKind:
        return condition.MatchesNumber(table.asNumber(column));
    case TFilter::DateKind:
        // Dates are compared as day counts of the column's date.
        return condition.MatchesDate(dayCount(store::columnDate(table, condition.FieldPos)), dateFormat);
    default:
        return true;
    }
}

void setMark(dbase::Table& table, const char* mark)
{
    table.setString(FilterMarkColumn, mark);
}

} // namespace

TFilterList::TFilterList(std::function<int()> dateFormat) : m_dateFormat(std::move(dateFormat)) {}

// A file that cannot be opened leaves the list as it was; once open, the list is cleared, and a
// read error part way clears it again, so a half-read list is never kept.
bool TFilterList::LoadFromFile(const QString& path)
{
    std::unique_ptr<settings::ValueReader> reader;
    try {
        reader = std::make_unique<settings::ValueReader>(path);
    } catch (const settings::StreamError&) {
        return false;
    }
    Clear();
    try {
        reader->ReadListBegin();
        while (!reader->EndOfList()) {
            auto condition = std::make_unique<TFilter>();
            // Each condition starts with four one-byte fields: column, kind, undefined flag
            // (nonzero means undefined) and operator, so column numbers range 0 to 255. The two
            // values and a nested list of values follow; SaveToFile writes the same layout.
            const QByteArray head = reader->ReadRaw(4);
            condition->FieldPos = static_cast<quint8>(head[0]);
            condition->FieldKind = static_cast<quint8>(head[1]);
            condition->Undefined = head[2] != 0;
            condition->Operator = static_cast<quint8>(head[3]);
            condition->Value1 = reader->ReadString();
            condition->Value2 = reader->ReadString();
            reader->ReadListBegin();
            while (!reader->EndOfList())
                condition->Values.append(reader->ReadString());
            reader->ReadListEnd();
            // Prepare runs with the date format current at load time.
            condition->Prepare(m_dateFormat());
            m_conditions.push_back(std::move(condition));
        }
        reader->ReadListEnd();
    } catch (const settings::StreamError&) {
        Clear();
        return false;
    }
    return true;
}

bool TFilterList::SaveToFile(const QString& path) const
{
    try {
        settings::ValueWriter writer(path);
        writer.WriteListBegin();
        for (const auto& condition : m_conditions) {
            const char head[4] = {
                static_cast<char>(condition->FieldPos), static_cast<char>(condition->FieldKind),
                static_cast<char>(condition->Undefined ? 1 : 0), static_cast<char>(condition->Operator)};
            writer.WriteRaw(QByteArrayView(head, 4));
            writer.WriteString(condition->Value1);
            writer.WriteString(condition->Value2);
            writer.WriteListBegin();
            for (const QString& value : condition->Values)
                writer.WriteString(value);
            writer.WriteListEnd();
        }
        writer.WriteListEnd();
        // Commit comes after every condition is written; a stream error at any step returns false.
        writer.Commit();
    } catch (const settings::StreamError&) {
        return false;
    }
    return true;
}

// Unlike LoadFromFile alone, this empties the list even when the file cannot be opened.
bool TFilterList::LoadContent(const QString& path)
{
    Clear();
    return LoadFromFile(path);
}

int TFilterList::AddCondition(int fieldPos)
{
    auto condition = std::make_unique<TFilter>();
    // The field position is kept in one byte, like the file head; the rest keeps TFilter's
    // defaults, and the new index is returned.
    condition->FieldPos = static_cast<quint8>(fieldPos);
    m_conditions.push_back(std::move(condition));
    return Count() - 1;
}

void TFilterList::DeleteCondition(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < Count())
        m_conditions.erase(m_conditions.begin() + index);
}

int TFilterList::IndexOfField(int fieldPos) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_conditions[static_cast<std::size_t>(i)]->FieldPos == fieldPos)
            return i;
    return -1;
}

TFilter* TFilterList::Condition(int index)
{
    return index >= 0 && index < Count() ? m_conditions[static_cast<std::size_t>(index)].get() : nullptr;
}

const TFilter* TFilterList::Condition(int index) const
{
    return index >= 0 && index < Count() ? m_conditions[static_cast<std::size_t>(index)].get() : nullptr;
}

// Conditions are copied by value, so later edits through Condition() do not reach the snapshot.
std::vector<TFilter> TFilterList::Snapshot() const
{
    std::vector<TFilter> conditions;
    conditions.reserve(m_conditions.size());
    for (const std::unique_ptr<TFilter>& condition : m_conditions)
        conditions.push_back(*condition);
    return conditions;
}

void TFilterList::Restore(const std::vector<TFilter>& conditions)
{
    m_conditions.clear();
    for (const TFilter& condition : conditions)
        m_conditions.push_back(std::make_unique<TFilter>(condition));
}

bool TFilterList::HasDefinedCondition() const
{
    for (const auto& condition : m_conditions)
        if (!condition->Undefined)
            return true;
    return false;
}

// Marks the condition defined and prepares it with the current date format, so Passes tests it
// from the next call on.
void TFilterList::SetCondition(TFilter& condition, const QString& value1, const QString& value2, int kind,
                               int op)
{
    condition.Value1 = value1;
    condition.Value2 = value2;
    condition.FieldKind = static_cast<quint8>(kind);
    condition.Operator = static_cast<quint8>(op);
    condition.Undefined = false;
    condition.Prepare(m_dateFormat());
}

void TFilterList::AttachTable(dbase::Table& table)
{
    m_table = &table;
    // The hook captures this, so the list must outlive the table's use of it; from then on each
    // post calls MarkBeforePost.
    table.beforePost = [this](dbase::Table& posted) { MarkBeforePost(posted); };
}

bool TFilterList::Passes(const dbase::Table& table) const
{
    const int dateFormat = m_dateFormat();
    // Conditions are joined by AND, undefined ones are skipped, and an empty list passes every
    // record; the date format is read once per record.
    for (const auto& condition : m_conditions)
        if (!condition->Undefined && !conditionHolds(*condition, table, dateFormat))
            return false;
    return true;
}

void TFilterList::MarkRecord(dbase::Table& table) const
{
    // Nothing is written until AutoMarking is set, which ApplyFilter does.
    if (AutoMarking)
        setMark(table, Passes(table) ? PassedMark : FailedMark);
}

void TFilterList::MarkBeforePost(dbase::Table& table) const
{
    // With no conditions a posted record is marked as passed even while AutoMarking is off.
    if (m_conditions.empty())
        setMark(table, PassedMark);
    else
        MarkRecord(table);
}

void TFilterList::ApplyFilter(const std::function<void(int done, int total)>& progress)
{
    // Without conditions or an attached table nothing is marked.
    if (m_conditions.empty() || !m_table)
        return;
    dbase::Table& table = *m_table;
    // The range and active tag are dropped before the record count is taken, so the total is
    // counted without them.
    table.cancelRange();
    table.setActiveTag({});
    const int total = static_cast<int>(table.recordCount());
    // AutoMarking stays on afterwards, so later posts are marked by the filter too.
    AutoMarking = true;
    MarkWalk::run(
        table, [this](const dbase::Table& record) { return Passes(record); },
        [&](int done) {
            if (progress)
                progress(done, total);
            return true;
        });
}

} // namespace search
