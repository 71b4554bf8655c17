/*
 * Keeps the record list's sort order in step with an index tag of the record table. Sort settings
 * are loaded and saved per table and turned into keys over the table's columns. FindOrCreateTag
 * finds or adds the tag whose expression and direction match the key in use, and ApplySortOrder
 * reopens the browse table on it, or fallBack restores the previous tag and settings. m_applied
 * records what the browse table's tag was built from, and the letter-range methods read only that,
 * not the pending settings or scope.
 */
#include "TIndex.h"

#include "DatabaseFolder.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"

#include <algorithm>
#include <cctype>

namespace store {

namespace {

bool sameTagName(const std::string& a, const std::string& b)
{
    // The four-iterator form also requires equal lengths, so "IDX1" does not match "IDX10".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// "IDX" or "IDXF" and the number of tags, or the next number up when a deleted tag's successor holds it.
std::string freeTagName(const std::vector<dbase::TagInfo>& tags, bool filtered)
{
    const std::string prefix = filtered ? "IDXF" : "IDX";
    // Starts at the tag count and counts up: with tags "IDX0" and "IDX2", "IDX2" is taken and
    // "IDX3" is returned. The loop ends because only finitely many names are taken.
    for (std::size_t n = tags.size();; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (std::none_of(tags.begin(), tags.end(),
                         [&](const dbase::TagInfo& tag) { return sameTagName(tag.name, name); }))
            return name;
    }
}

// The filter-mark values a scope shows, lowest first.
std::pair<char, char> markRange(FilterScope scope)
{
    // All records gets the passed marks too, but the letter code uses the marks only while a
    // filter was applied.
    return scope == FilterScope::ReversedFilter ? std::pair{'0', '1'} : std::pair{'2', '3'};
}

} // namespace

TIndex::TIndex(Session& session, Prompts& prompts) : m_session(session), m_prompts(prompts) {}

void TIndex::LoadSortSettings()
{
    m_settings = settings::LoadSortSettings(m_session.folders.database, m_session.tableFileName);
}

void TIndex::SaveSortSettings() const
{
    settings::SaveSortSettings(m_session.folders.database, m_session.tableFileName, m_settings);
}

void TIndex::BuildSortExpression(const std::vector<dbase::FieldDescriptor>& fields)
{
    m_keys = BuildSortKeys(m_settings, fields);
}

const SortKey& TIndex::keyInUse() const
{
    return filterActive() ? m_keys.filtered : m_keys.plain;
}

std::string TIndex::FindOrCreateTag(DatabaseFolder& folder)
{
    const QString& fileName = m_session.tableFileName;
    try {
        dbase::Table table;
        // The first opening only reads the columns and tags, with false as the third argument; the
        // table is reopened with true below only when a tag must be added.
        if (!folder.OpenTableWithRepair(table, fileName, false))
            return {};
        // The keys are rebuilt from this table's own columns, so they never refer to the columns
        // of a previously loaded table.
        BuildSortExpression(table.fieldDescriptors());
        const std::vector<dbase::TagInfo> tags = table.tags();
        table.close();
        const SortKey& key = keyInUse();
        if (!key.isValid())
            return {};
        for (const dbase::TagInfo& tag : tags) {
            // A tag is reused by expression and direction alone, whatever its name.
            if (tag.expression == key.expression && tag.descending == key.descending)
                return tag.name;
        }
        const std::string name = freeTagName(tags, filterActive());
        if (!folder.OpenTableWithRepair(table, fileName, true))
            return {};
        table.addTag({name, key.expression, key.descending});
        return name;
    } catch (const dbase::DatabaseError&) {
        return {};
    } catch (const dbase::EngineError&) {
        return {};
    }
}

bool TIndex::putBrowseTableOnTag(DatabaseFolder& folder, const std::string& tag)
{
    dbase::Table& browse = folder.browseTable();
    // Closed before reopening so that the open call starts from a closed table.
    browse.close();
    try {
        if (!folder.OpenTableWithRepair(browse, m_session.tableFileName, false))
            return false;
        // An empty tag leaves the table in record-number order.
        if (!tag.empty())
            browse.setActiveTag(tag);
        return true;
    } catch (const dbase::DatabaseError&) {
        return false;
    }
}

bool TIndex::ApplySortOrder(DatabaseFolder& folder, bool firstOpening)
{
    // The edit table and the browse table are both closed first, because adding a tag needs the
    // table to itself; the active tag is read before the close so that fallBack can return to it.
    folder.CloseEditTable();
    dbase::Table& browse = folder.browseTable();
    const std::string rememberedTag = browse.activeTag();
    browse.close();
    const std::string tag = FindOrCreateTag(folder);
    if (tag.empty() || !putBrowseTableOnTag(folder, tag)) {
        fallBack(folder, rememberedTag, firstOpening);
        return false;
    }
    // Recorded only after success; from here on the letter ranges follow these values, not
    // m_settings or m_scope.
    m_applied = {m_settings, keyInUse().descending, filterActive(), m_scope};
    if (afterSort)
        afterSort();
    folder.refreshColumns();
    return true;
}

void TIndex::fallBack(DatabaseFolder& folder, const std::string& rememberedTag, bool firstOpening)
{
    // Back to the tag the table had, and to the settings that tag was built from; without a tag the table
    // is in record-number order, which is entry order.
    if (rememberedTag.empty() || !putBrowseTableOnTag(folder, rememberedTag)) {
        // Without the old tag the table is reopened with no tag; clearing m_applied makes the
        // settings below revert to entry order.
        putBrowseTableOnTag(folder, {});
        m_applied = {};
    }
    // Settings, backup and scope all return to what the browse table is now on, so a later
    // SortSettingsUnchanged compares against the order really in force.
    m_settings = m_applied.sort;
    m_backup = m_applied.sort;
    m_scope = m_applied.scope;
    dbase::Table& browse = folder.browseTable();
    if (browse.isOpen()) {
        BuildSortExpression(browse.fieldDescriptors());
        // The letters and the range follow the order back in force, as after any other sort.
        if (afterSort)
            afterSort();
        folder.refreshColumns();
    }
    if (restoreCursor)
        restoreCursor();
    // A database first opened in a run reverts without a message.
    if (!firstOpening)
        m_prompts.error(QString::fromLatin1(UnableToCreateIndexMessage));
}

TIndex::SortChange TIndex::ApplySortChange(DatabaseFolder& folder)
{
    // Nothing happens, and the filter scope stays as it was.
    if (SortSettingsUnchanged())
        return SortChange::Unchanged;
    // A sort change always turns the filter off before the order is applied.
    m_scope = FilterScope::AllRecords;
    return ApplySortOrder(folder) ? SortChange::Applied : SortChange::Failed;
}

bool TIndex::ApplyFilterAndSort(DatabaseFolder& folder, FilterScope scope)
{
    m_scope = scope;
    return ApplySortOrder(folder);
}

bool TIndex::primaryIsTextColumn(const dbase::Table& table, int column) const
{
    // Columns before FirstFieldOffset and columns past the table's end never count as text.
    return table.isOpen() && column >= FirstFieldOffset &&
           static_cast<std::size_t>(column) < table.fieldCount() &&
           table.fieldDescriptor(static_cast<std::size_t>(column)).isText();
}

bool TIndex::LetterTabsActive(const dbase::Table& table) const
{
    // A letterTabs setting of 0 is the one this code treats as letter tabs on.
    return m_session.database.letterTabs == 0 && primaryIsTextColumn(table, m_applied.sort.primaryColumn);
}

bool TIndex::SetLetterRange(dbase::Table& table, char letter)
{
    if (!table.isOpen())
        return false;
    const bool hasTag = !table.activeTag().empty();
    const auto [lowMark, highMark] = markRange(m_applied.scope);
    if (hasTag && letter >= 'A' && letter <= 'Z' && LetterTabsActive(table)) {
        // The bounds for 'A' and 'Z' are widened to byte 1 and byte 255, so keys below "A" fall
        // under A and keys above "Z" under Z. For 'M' the range is "M" to "M\xff".
        std::string lower = letter == 'A' ? std::string(1, '\x01') : std::string(1, letter);
        std::string upper = letter == 'Z' ? std::string(1, '\xff') : std::string{letter, '\xff'};
        if (m_applied.filtered) {
            // Filtered keys begin with the filter mark, so both bounds get the scope's low mark:
            // on a normal filter 'M' becomes "2M" to "2M\xff".
            lower.insert(lower.begin(), lowMark);
            upper.insert(upper.begin(), lowMark);
        }
        if (m_applied.descending)
            table.setRange(upper, lower);
        else
            table.setRange(lower, upper);
        table.first();
        return true;
    }
    if (hasTag && m_applied.filtered) {
        // The range runs in the tag's own order: high to low on a descending tag.
        const std::string low(1, lowMark);
        const std::string high(1, highMark);
        if (m_applied.descending)
            table.setRange(high, low);
        else
            table.setRange(low, high);
    } else {
        // Without a tag or a filter, any earlier range is removed and the whole table shows.
        table.cancelRange();
    }
    table.first();
    return false;
}

char TIndex::FirstLetterOfRecord(const dbase::Table& table) const
{
    const int column = m_applied.sort.primaryColumn;
    if (!primaryIsTextColumn(table, column))
        return 0;
    // Only a browsing table beyond its first or last row has no current row; in other states the
    // field is read.
    if (table.state() == dbase::Table::State::Browse && (table.eof() || table.bof()))
        return 0; // no current row
    const std::string text = table.asString(static_cast<std::size_t>(column));
    if (text.empty())
        return 'A';
    char first = text.front();
    // Only ASCII lower-case letters are raised; other characters are clamped below.
    if (first >= 'a' && first <= 'z')
        first = static_cast<char>(first - 'a' + 'A');
    const auto code = static_cast<unsigned char>(first);
    // The unsigned comparison puts digits and punctuation at 'A' and any byte above 'Z', including
    // bytes of 128 and up, at 'Z': "1st" gives 'A', "~x" gives 'Z'.
    if (code < 'A')
        return 'A';
    if (code > 'Z')
        return 'Z';
    return first;
}

} // namespace store
