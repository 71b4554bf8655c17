/*
 * Replaces the value of one column across the browse table's records, writing through a second
 * table object opened on the same file. Run walks the browse table from the first or the shown
 * record, puts the target on each record in turn, and ChangeRecord uses the filter mark and the
 * request mode to decide whether and how to change it: set the whole field, replace the first
 * case-insensitive match of a substring, or write a counter that counts up or down. Each record is
 * posted on its own, and an error cancels only that record. RecordsVisited, ReplacedCount and
 * FailedCount report the run.
 */
#include "ReplaceRun.h"

#include "dbase/Errors.h"
#include "FieldClass.h"
#include "PausedHook.h"
#include "settings/FileAccess.h"
#include "store/ColumnValues.h"
#include "TFilterList.h"

#include <stdexcept>
#include <unordered_set>

namespace search {

namespace {

// The first character of the filter mark as a digit; an empty mark or one starting with a
// non-digit counts as 0, so "2 " gives 2.
int markOf(const dbase::Table& table)
{
    const std::string mark = table.asString(FilterMarkColumn);
    return !mark.empty() && mark[0] >= '0' && mark[0] <= '9' ? mark[0] - '0' : 0;
}

// Scope 1 takes marks 2 and 3, scope 2 takes marks 0 and 1, and any other scope takes every
// record.
bool inScope(int mark, int scope)
{
    if (scope == 1)
        return mark == 2 || mark == 3;
    if (scope == 2)
        return mark == 0 || mark == 1;
    return true;
}

// The length of the decimal text, so 950 records give a width of 3.
int digitCount(std::int64_t value)
{
    return static_cast<int>(QString::number(value).size());
}

// A text the column cannot hold as it is (too long, or with characters outside the code page) fails the
// record instead of being cut or turned into question marks.
void setStorableText(dbase::Table& target, int column, const QString& text)
{
    const dbase::FieldDescriptor& field = target.fieldDescriptor(static_cast<std::size_t>(column));
    if (!settings::CharactersOutsideCp1252(text).isEmpty())
        throw dbase::DatabaseError("the text holds characters the table cannot store");
    if (field.isText() && text.size() > field.length)
        throw dbase::DatabaseError("the text is longer than column " + field.name + " holds");
    store::setColumnText(target, column, text);
}

} // namespace

ReplaceRun::ReplaceRun(dbase::Table& browse, TFilterList* filters) : m_browse(browse), m_filters(filters) {}

// Width 4 turns 7 into "0007" and -7 into "-007". A number longer than the width stays whole, so
// 12345 stays "12345". Widening to qint64 before negating keeps the lowest int from overflowing.
QString ReplaceRun::counterText(int counter, int width)
{
    // A negative counter keeps its sign in front of the zero-filled digits.
    if (counter < 0)
        return QLatin1Char('-') +
               QString::number(-static_cast<qint64>(counter)).rightJustified(width - 1, '0');
    return QString::number(counter).rightJustified(width, QLatin1Char('0'));
}

// Returns false and leaves the record unchanged when the record is out of scope or the substring
// is absent. Throws DatabaseError for text the column cannot store.
bool ReplaceRun::ChangeRecord(dbase::Table& target, const ReplaceRequest& request, int& counter, int width)
{
    if (!inScope(markOf(target), request.filterScope))
        return false;
    const FieldClass kind = classOf(target.fieldDescriptor(static_cast<std::size_t>(request.column)));
    const int mode = request.mode;
    // An empty substring replaces the whole field, just as EntireField does.
    if (mode == ReplaceRequest::EntireField ||
        (mode == ReplaceRequest::Substring && request.substring.isEmpty())) {
        if (kind == FieldClass::Memo) {
            // The lines are joined only for this check; they are stored as separate lines.
            if (!settings::CharactersOutsideCp1252(request.lines.join(QLatin1Char('\n'))).isEmpty())
                throw dbase::DatabaseError("the text holds characters the table cannot store");
            store::setColumnMemoLines(target, request.column, request.lines);
        } else if (kind == FieldClass::Date)
            store::setColumnDate(target, request.column, request.date);
        else
            setStorableText(target, request.column, request.text);
        return true;
    }
    if (mode == ReplaceRequest::Substring) {
        QString value = store::columnText(target, request.column);
        const qsizetype at = value.toUpper().indexOf(request.substring.toUpper());
        if (at < 0)
            return false;
        // Only the first match is replaced.
        value.replace(at, request.substring.size(), request.text);
        setStorableText(target, request.column, value);
        return true;
    }
    // The remaining modes write the counter: its plain value into a number column, zero-padded
    // text into any other.
    if (kind == FieldClass::Number)
        target.setNumber(static_cast<std::size_t>(request.column), counter);
    else
        setStorableText(target, request.column, counterText(counter, width));
    // The counter moves only when a record takes it, so with a start of 1 and width 3 the in-scope
    // records get "001", "002" and so on. AutoIncrement counts up; any other counter mode counts
    // down.
    counter += mode == ReplaceRequest::AutoIncrement ? 1 : -1;
    return true;
}

ReplaceRun::Outcome ReplaceRun::Run(const ReplaceRequest& request)
{
    dbase::Table target;
    try {
        target.open(m_browse.folder(), m_browse.fileName());
    } catch (const std::runtime_error&) {
        return Outcome::CannotOpen;
    }
    StopRequested = false;
    const PausedHook paused(m_browse);
    // A bookmark of 0 means no record was shown, and the walk starts wherever the browse table
    // stands once its range is cancelled.
    const dbase::Table::Bookmark shown = m_browse.bookmark();
    m_browse.cancelRange();
    if (request.fromFirstRecord)
        m_browse.first();
    else if (shown != 0)
        m_browse.gotoBookmark(shown);
    RecordsVisited = ReplacedCount = FailedCount = 0;
    if (m_filters)
        m_filters->AutoMarking = false;
    const int width = digitCount(target.recordCount());
    int counter = request.counterStart;
    // A change can move a record further on in the walk; it is changed once all the same.
    std::unordered_set<std::uint32_t> changed;
    // StopRequested is checked again after yield has run for each record.
    while (m_browse.recordNumber() != 0 && !StopRequested) {
        target.goToCurrent(m_browse);
        // The browse table moves on before the change, so that the change cannot disturb the walk.
        m_browse.next();
        // Eof after the move means this record is the last one. It is still changed, but it is
        // left out of RecordsVisited.
        const bool atEnd = m_browse.eof();
        // A record moved later in the walk by its own change is met again here and skipped.
        if (!changed.contains(target.recordNumber())) {
            try {
                target.edit();
                if (ChangeRecord(target, request, counter, width)) {
                    target.post();
                    changed.insert(target.recordNumber());
                    ++ReplacedCount;
                } else {
                    target.cancel();
                }
            } catch (const std::runtime_error&) {
                // Cancelling drops the half-made change so the next record starts a fresh edit.
                target.cancel();
                ++FailedCount;
            }
        }
        if (!atEnd)
            ++RecordsVisited;
        if (yield)
            yield();
        if (atEnd)
            break;
    }
    return StopRequested ? Outcome::Stopped : Outcome::Completed;
}

} // namespace search
