/*
 * Finds a text in the records of a table, either one match at a time (Find, then step for each
 * further match) or by counting all matching records (NonStop). A record is tested column by
 * column by MatchField, according to the column's class: text bytes, equal number, equal day count
 * or memo lines. The position lives in CurrentField, RecordCounter and FoundBookmark, so step can
 * resume after the last match even when that record has moved. Optional hooks let the caller
 * refuse, resume, wrap, show or report, and yield lets events run.
 */
#include "FindSearch.h"

#include "FieldClass.h"
#include "FilterValues.h"
#include "MarkWalk.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "TFilterList.h"

#include <QRegularExpression>
#include <stdexcept>

namespace search {

namespace {

// A missing hook gives a default: the otherwise value here, true for the bool() form, and nothing
// for the void form.
bool call(const std::function<bool(bool)>& hook, bool forward, bool otherwise)
{
    return hook ? hook(forward) : otherwise;
}

bool call(const std::function<bool()>& hook)
{
    return !hook || hook();
}

void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

FindSearch::FindSearch(dbase::Table& table, std::function<int()> dateFormat)
    : CurrentField(store::FirstFieldOffset), m_table(table), m_dateFormat(std::move(dateFormat))
{}

int FindSearch::firstField() const
{
    return store::FirstFieldOffset;
}

int FindSearch::lastField() const
{
    // With no columns past the offset, lastField falls below firstField, and MatchField and
    // textMayMatch then return false.
    return static_cast<int>(m_table.fieldCount()) - 1;
}

void FindSearch::setText(const QString& text)
{
    // Only the stored search text is upper-cased; the number and date readings below use the text
    // as typed.
    SearchText = text.toUpper();
    static const QRegularExpression plainDecimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    m_textIsNumber = plainDecimal.match(text).hasMatch();
    // Only plain decimals count: "+.5" is 0.5, while "1,000" and "1e3" are not numbers.
    m_number = m_textIsNumber ? text.toDouble() : 0.0;
    // The date-format setting is read here, so a later change of that setting applies only from
    // the next setText.
    m_day = readFilterDate(text, m_dateFormat(), &m_textIsDate);
}

const store::UpperTextFinder& FindSearch::finder()
{
    // The finder is rebuilt only when SearchText has changed, so the many MatchField calls of a
    // search share one.
    if (m_finderText != SearchText) {
        m_finder = store::UpperTextFinder(SearchText);
        m_finderText = SearchText;
    }
    return m_finder;
}

// The text columns' stored bytes lie together in the record: one look over all of them (and the other
// columns between them) tells for most records that no text column holds the text.
bool FindSearch::textMayMatch()
{
    if (lastField() < firstField() || m_table.recordNumber() == 0)
        return false;
    const std::string_view first = m_table.storedBytes(static_cast<std::size_t>(firstField()));
    const std::string_view last = m_table.storedBytes(static_cast<std::size_t>(lastField()));
    // A false answer lets MatchRecord skip every text column of the record; numbers, dates and
    // memos are still tested one by one.
    return finder().in(
        std::string_view(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())));
}

bool FindSearch::MatchField(int column)
{
    if (column < firstField() || column > lastField() || m_table.recordNumber() == 0)
        return false;
    const store::UpperTextFinder& text = finder();
    const auto index = static_cast<std::size_t>(column);
    switch (classOf(m_table.fieldDescriptor(index))) {
    case FieldClass::Text:
        return text.inColumn(m_table.storedBytes(index));
    case FieldClass::Number:
        // Null numbers never match, not even a search for 0.
        return m_textIsNumber && !m_table.isNull(index) && m_table.asNumber(index) == m_number;
    case FieldClass::Date: {
        if (!m_textIsDate)
            return false;
        const QDate date = store::columnDate(m_table, column);
        return date.isValid() && dayCount(date) == m_day;
    }
    case FieldClass::Memo: {
        if (m_skipMemos)
            return false;
        QString memo;
        try {
            // Most memos do not hold the text: their bytes tell, and only a match makes the lines.
            if (!text.spansLines() && !text.in(m_table.asString(index)))
                return false;
            memo = store::columnMemoLines(m_table, column).join(QLatin1Char('\n'));
        } catch (const std::runtime_error&) {
            return false; // a damaged memo holds nothing to find
        }
        // The offset counts characters in the joined, upper-cased lines, with each line break as
        // one character.
        const qsizetype at = memo.isEmpty() ? -1 : memo.toUpper().indexOf(SearchText);
        if (at < 0)
            return false;
        MemoMatchOffset = static_cast<int>(at);
        MemoMatchLength = static_cast<int>(SearchText.size());
        return true;
    }
    case FieldClass::Other:
        break;
    }
    return false;
}

bool FindSearch::MatchRecord()
{
    // In single-field mode only that column is tested, and CurrentField is set to it.
    if (m_field != AllFields) {
        if (!MatchField(m_field))
            return false;
        CurrentField = m_field;
        return true;
    }
    const bool inText = textMayMatch();
    // Non-text columns are always tested; text columns only when the single look over the record's
    // bytes found the text.
    const auto mayMatch = [&](int column) {
        return (inText ||
                classOf(m_table.fieldDescriptor(static_cast<std::size_t>(column))) != FieldClass::Text) &&
               MatchField(column);
    };
    if (Forward) {
        for (int column = CurrentField; column <= lastField(); ++column)
            if (mayMatch(column)) {
                CurrentField = column;
                return true;
            }
        // With no match, CurrentField is reset for the next record in the search direction.
        CurrentField = firstField();
        return false;
    }
    // The min keeps a CurrentField past the last column from starting outside the record.
    for (int column = std::min(CurrentField, lastField()); column >= firstField(); --column)
        if (mayMatch(column)) {
            CurrentField = column;
            return true;
        }
    CurrentField = lastField();
    return false;
}

void FindSearch::StepRecord()
{
    if (Forward) {
        m_table.next();
        // RecordCounter moves only when the step stays inside the table, so it keeps the 0-based
        // position of the last real record.
        if (!m_table.eof())
            ++RecordCounter;
    } else {
        m_table.prior();
        if (!m_table.bof())
            --RecordCounter;
    }
}

void FindSearch::StepAfterMatch()
{
    if (m_field != AllFields) {
        StepRecord();
        return;
    }
    // After a match, the search goes on from the next column of the same record and moves to the
    // next record only past the last column or before the first.
    CurrentField += Forward ? 1 : -1;
    if (CurrentField < firstField()) {
        CurrentField = lastField();
        StepRecord();
    } else if (CurrentField > lastField()) {
        CurrentField = firstField();
        StepRecord();
    }
}

void FindSearch::GoToStart()
{
    if (Forward) {
        m_table.first();
        CurrentField = firstField();
        RecordCounter = 0;
    } else {
        m_table.last();
        CurrentField = lastField();
        RecordCounter = static_cast<int>(m_table.recordCount()) - 1;
    }
    // The bookmark of the start record is what step goes to on its first pass.
    FoundBookmark = m_table.bookmark();
}

FindSearch::Outcome FindSearch::Find(bool forward)
{
    Forward = forward;
    if (!call(hooks.FindStart, Forward, true))
        return Outcome::Aborted;
    GoToStart();
    Found = false;
    // -1 makes step skip the ResumeSearch hook, which asks only when continuing after a match.
    LastFoundCounter = -1;
    return step(forward);
}

FindSearch::Outcome FindSearch::step(bool forward)
{
    Forward = forward;
    StopRequested = false;
    bool continuing = Found;
    Found = false;
    bool endReached = false;
    if (LastFoundCounter >= 0) {
        if (!call(hooks.ResumeSearch))
            return Outcome::Aborted;
        // The counter of the last match is restored, because a stopped run in between may have
        // moved it.
        RecordCounter = LastFoundCounter;
    }
    // The bookmarked record may have gone (deleted, or out of the range): its position stands in for it.
    // Going forward, that position now holds the record after it, which has not been searched yet.
    if (FoundBookmark == 0 || !m_table.gotoBookmark(FoundBookmark)) {
        m_table.first();
        m_table.moveBy(RecordCounter);
        // Going forward, the record now at that position has not been searched, so it is tested
        // from its first column without the step past the match.
        if (continuing && Forward) {
            continuing = false;
            CurrentField = firstField();
        }
    }
    if (continuing)
        StepAfterMatch();
    do {
        if (!(continuing && atBoundary())) {
            Found = MatchRecord();
            if (!Found)
                StepRecord();
        }
        continuing = false;
        // At the end with no match, a NextLetter hook that returns false restarts from the start
        // and keeps looping; a missing hook, or one that returns true, ends the search.
        if (!Found && atBoundary()) {
            endReached = true;
            if (!call(hooks.NextLetter, Forward, true)) {
                GoToStart();
                endReached = false;
            }
        }
        // yield can run events, and a Stop button can set StopRequested there.
        if (yield)
            yield();
    } while (!Found && !StopRequested && !endReached);
    if (Found) {
        // Bookmark and counter of the match are kept for the next step.
        FoundBookmark = m_table.bookmark();
        LastFoundCounter = RecordCounter;
        call(hooks.ShowFound);
        return Outcome::Found;
    }
    call(hooks.NotFound);
    return StopRequested ? Outcome::Stopped : Outcome::NotFound;
}

bool FindSearch::NonStop(TFilterList* filters)
{
    StopRequested = false;
    RecordCounter = 0;
    Forward = true;
    CurrentLetter = 0;
    FoundCount = 0;
    if (filters)
        filters->AutoMarking = false;
    // Each record is tested from its first column and the matches are counted; the second callback
    // updates the counter, runs yield and stops the walk once StopRequested is set.
    const bool completed = MarkWalk::run(
        m_table,
        [this](const dbase::Table&) {
            CurrentField = firstField();
            const bool match = MatchRecord();
            FoundCount += match ? 1 : 0;
            return match;
        },
        [this](int walked) {
            RecordCounter = m_table.eof() ? walked - 1 : walked;
            if (yield)
                yield();
            return !StopRequested;
        });
    // A walk that did not finish reports no count and no position.
    if (!completed) {
        FoundCount = 0;
        RecordCounter = 0;
    }
    return completed;
}

} // namespace search
