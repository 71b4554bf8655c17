/*
 * Tests store::TIndex on the browse table of the fixture database. SortedCatalog adds records with
 * a country, condition, cost and filter mark. Its sortBy sets the sort settings and filter scope
 * and then calls ApplySortOrder, which makes or reuses an index tag on data.dbf. The tests read
 * back the visible order, the active tag's name, the letter-tab ranges and the fallbacks taken
 * when a TablePeer holds the table open elsewhere. They also check that the sort settings are
 * saved to and loaded from data.idx.
 */
#include "DatabaseFixture.h"
#include "dbase/Errors.h"
#include "store/FileNames.h"
#include "store/TIndex.h"
#include "TablePeer.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Column numbers in the template's table. Mark "2" passes the normal filter and "0" the reversed
// one, as the filter tests show.
constexpr int filterMark = 1;
constexpr int country = 3;   // text, 60 wide
constexpr int condition = 6; // text, 40 wide
constexpr int cost = 9;      // number with 2 decimals

using store::FilterScope;

// Sorts on one column, with no second column. Column 0 means entry order.
settings::SortSettings byColumn(int column, bool descending = false)
{
    return {static_cast<quint8>(column), descending, 0, false};
}

// A catalog whose records each have a country, a cost and a filter mark, and the sort order on it.
struct SortedCatalog : Database
{
    SortedCatalog() { open(); }

    // Each call appends and posts one record. Mark "2" by default, so a record passes the normal
    // filter unless told otherwise.
    void add(const QString& countryText, double costValue = 0, const char* mark = "2",
             const QString& conditionText = {})
    {
        dbase::Table& table = folder->browseTable();
        table.append();
        store::setColumnText(table, country, countryText);
        store::setColumnText(table, condition, conditionText);
        store::setColumnText(table, filterMark, QString::fromLatin1(mark));
        table.setNumber(cost, costValue);
        table.post();
    }

    // Scope and settings must both be set before ApplySortOrder, which returns whether the order
    // could be made.
    bool sortBy(const settings::SortSettings& sort, FilterScope scope = FilterScope::AllRecords)
    {
        index.setSortSettings(sort);
        index.setFilterScope(scope);
        return index.ApplySortOrder(*folder);
    }

    dbase::Table& browse() { return folder->browseTable(); }

    QStringList countries()
    {
        QStringList values;
        // Walks from first to eof, so only the rows of the current order and range are seen, in
        // that order.
        for (browse().first(); !browse().eof(); browse().next())
            values.append(store::columnText(browse(), country));
        return values;
    }
    QList<double> costs()
    {
        QList<double> values;
        for (browse().first(); !browse().eof(); browse().next())
            values.append(browse().asNumber(cost));
        return values;
    }
    // The countries the letter's tab lists.
    QStringList letter(char letter)
    {
        // Fails the test when the tab's range cannot be set, then lists what the range shows.
        EXPECT_TRUE(index.SetLetterRange(browse(), letter)) << letter;
        return countries();
    }

    std::string tableFolder() const { return store::localPath(session.folders.database); }
    std::vector<dbase::TagInfo> tags() const
    {
        // A separate handle reads the tags as they stand on disk.
        dbase::Table table;
        table.open(tableFolder(), "data.dbf");
        return table.tags();
    }

    // Shares the fixture's prompts, so its messages can be checked in catalog.prompts.
    store::TIndex index{session, prompts};
};

} // namespace

TEST(SortOrder, SettingsGoToTheTablesSortFileAndComeBack)
{
    SortedCatalog catalog;
    store::TIndex& index = catalog.index;
    EXPECT_EQ(index.sortSettings(), settings::SortSettings{}) << "entry order until a file says otherwise";
    index.setSortSettings({country, true, cost, false});
    index.SaveSortSettings();
    // Four bytes in field order: column 3, descending 1, second column 9, second descending 0.
    EXPECT_EQ(catalog.read(catalog.file("data.idx")), QByteArray("\x03\x01\x09\x00", 4));

    store::TIndex again(catalog.session, catalog.prompts);
    again.LoadSortSettings();
    EXPECT_EQ(again.sortSettings(), (settings::SortSettings{country, true, cost, false}));

    // The backup is what SortSettingsUnchanged compares against; Reset and Restore go away from it
    // and back.
    again.BackupSortSettings();
    EXPECT_TRUE(again.SortSettingsUnchanged());
    again.ResetSortSettings();
    EXPECT_EQ(again.sortSettings(), settings::SortSettings{});
    EXPECT_FALSE(again.SortSettingsUnchanged());
    again.RestoreSortSettings();
    EXPECT_EQ(again.sortSettings(), (settings::SortSettings{country, true, cost, false}));
}

TEST(SortOrder, EntryOrderDescendingListsTheNewestRecordFirst)
{
    SortedCatalog catalog;
    for (const char* name : {"first", "second", "third", "fourth"})
        catalog.add(QString::fromLatin1(name));
    // Column 0 descending lists the records in reverse entry order.
    ASSERT_TRUE(catalog.sortBy(byColumn(0, true)));
    EXPECT_EQ(catalog.countries(), (QStringList{"fourth", "third", "second", "first"}));
    ASSERT_TRUE(catalog.sortBy(byColumn(0)));
    EXPECT_EQ(catalog.countries(), (QStringList{"first", "second", "third", "fourth"}));
    EXPECT_EQ(catalog.browse().activeTag(), "IDX0") << "the template's own entry-order tag serves";
}

TEST(SortOrder, AnOrderUsedBeforeReusesItsTagAndANewOneGetsAFreeName)
{
    SortedCatalog catalog;
    catalog.add("Chad");
    // Tags are counted: the template's IDX0 makes the first new order IDX1 and the next IDX2.
    // Asking for country again reuses IDX1.
    ASSERT_TRUE(catalog.sortBy(byColumn(country)));
    EXPECT_EQ(catalog.browse().activeTag(), "IDX1");
    ASSERT_TRUE(catalog.sortBy(byColumn(cost, true)));
    EXPECT_EQ(catalog.browse().activeTag(), "IDX2");
    ASSERT_TRUE(catalog.sortBy(byColumn(country)));
    EXPECT_EQ(catalog.browse().activeTag(), "IDX1");
    ASSERT_TRUE(catalog.sortBy(byColumn(country), FilterScope::NormalFilter));
    // Four tags now exist. The filtered order is named IDXF with the count 3.
    EXPECT_EQ(catalog.browse().activeTag(), "IDXF3");
    ASSERT_TRUE(catalog.sortBy(byColumn(country), FilterScope::ReversedFilter));
    EXPECT_EQ(catalog.browse().activeTag(), "IDXF3") << "both scopes share the filtered tag";
    ASSERT_EQ(catalog.tags().size(), 4u);
    // FMARK leads the key so records group by filter mark before country. UPPER makes the text
    // compare without case.
    EXPECT_EQ(catalog.tags()[3].expression, "FMARK+UPPER(COUNTRY)");

    // Tags deleted elsewhere leave gaps; the count then names a tag that is still there.
    catalog.browse().close();
    {
        dbase::Table table;
        table.open(catalog.tableFolder(), "data.dbf", true);
        table.deleteTag("IDX0");
        table.deleteTag("IDXF3");
    }
    ASSERT_TRUE(catalog.sortBy(byColumn(condition)));
    // Two tags are left, IDX1 and IDX2. A count of 2 would name IDX2, which exists, so the new tag
    // is IDX3.
    EXPECT_EQ(catalog.browse().activeTag(), "IDX3");
    EXPECT_TRUE(catalog.prompts.messages.isEmpty()) << catalog.prompts.messages.join("\n").toStdString();
}

TEST(SortOrder, NumbersSortBySignAndByEveryDecimalInBothDirections)
{
    SortedCatalog catalog;
    // Negatives, zero, near-equal decimals and a very large value.
    const QList<double> entered{10.01, -10, 10.05, 0, -0.5, 10.09, 3, -5, 99999999999.99};
    for (double value : entered)
        catalog.add({}, value);
    QList<double> ascending = entered;
    std::sort(ascending.begin(), ascending.end());
    QList<double> descending(ascending.rbegin(), ascending.rend());

    ASSERT_TRUE(catalog.sortBy(byColumn(cost)));
    EXPECT_EQ(catalog.costs(), ascending);
    ASSERT_TRUE(catalog.sortBy(byColumn(cost, true)));
    EXPECT_EQ(catalog.costs(), descending);

    // What the plain forms give: 18 digits of constant leave one decimal, so 10.01, 10.05 and 10.09 tie
    // and keep their entry order; a minus sign sorts as text.
    catalog.browse().close();
    {
        dbase::Table table;
        table.open(catalog.tableFolder(), "data.dbf", true);
        table.addTag({"PLAINDESC", "STR(999999999999999999-COST, 20, 4)", false});
        table.addTag({"PLAINASC", "STR(COST, 20, 4)", false});
    }
    catalog.browse().open(catalog.tableFolder(), "data.dbf", false, "PLAINDESC");
    // These plain forms do not give the true order, while the cost tag above did.
    EXPECT_NE(catalog.costs(), descending);
    catalog.browse().setActiveTag("PLAINASC");
    EXPECT_NE(catalog.costs(), ascending);
}

TEST(SortOrder, ADescendingTextWithANumberKeepsTheNumberAscendingWithinEqualText)
{
    SortedCatalog catalog;
    catalog.add("Chad", 7);
    catalog.add("Benin", 2);
    catalog.add("Chad", -1);
    catalog.add("Benin", 9.5);
    ASSERT_TRUE(catalog.sortBy({country, true, cost, false}));
    // The text part descends. The cost still ascends within equal countries: Chad gives -1 then 7,
    // Benin 2 then 9.5.
    EXPECT_TRUE(catalog.index.sortKeys().plain.descending);
    EXPECT_EQ(catalog.countries(), (QStringList{"Chad", "Chad", "Benin", "Benin"}));
    EXPECT_EQ(catalog.costs(), (QList<double>{-1, 7, 2, 9.5}));
}

TEST(SortOrder, LetterTabsUnderADescendingTextSortStartFromTheTopOfTheirLetter)
{
    SortedCatalog catalog;
    const QStringList entered{"Zambia", "zaire", "\u00c5land", "Austria", "Brazil", "1840 issue", "", "Mali"};
    for (const QString& name : entered)
        catalog.add(name);
    ASSERT_TRUE(catalog.sortBy(byColumn(country, true)));
    // Under a descending sort the Z tab starts from the top of Z. Åland, whose first letter lies
    // past 'z', falls in it.
    EXPECT_EQ(catalog.letter('Z'), (QStringList{"\u00c5land", "Zambia", "zaire"}));
    // Digits and empty text lie before 'A', so they fall in the A tab, at its bottom when
    // descending.
    EXPECT_EQ(catalog.letter('A'), (QStringList{"Austria", "1840 issue", ""}));
    EXPECT_EQ(catalog.letter('B'), (QStringList{"Brazil"}));
    EXPECT_EQ(catalog.letter('M'), (QStringList{"Mali"}));
    EXPECT_TRUE(catalog.letter('Q').isEmpty());

    ASSERT_TRUE(catalog.sortBy(byColumn(country)));
    // Ascending turns each tab around: zaire before Zambia, empty text first under A.
    EXPECT_EQ(catalog.letter('Z'), (QStringList{"zaire", "Zambia", "\u00c5land"}));
    EXPECT_EQ(catalog.letter('A'), (QStringList{"", "1840 issue", "Austria"}));

    // Each record's tab is the one whose range holds it.
    for (char l = 'A'; l <= 'Z'; ++l) {
        catalog.index.SetLetterRange(catalog.browse(), l);
        for (catalog.browse().first(); !catalog.browse().eof(); catalog.browse().next())
            EXPECT_EQ(catalog.index.FirstLetterOfRecord(catalog.browse()), l)
                << store::columnText(catalog.browse(), country).toStdString();
    }
}

TEST(SortOrder, LetterRangesUnderAFilterShowOnlyTheScopesMarks)
{
    SortedCatalog catalog;
    catalog.add("Zambia", 0, "2");
    catalog.add("Zanzibar", 0, "0");
    catalog.add("Austria", 0, "2");
    catalog.add("Aden", 0, "0");
    // Both directions must keep each scope's marks: "2" for the normal filter, "0" for the
    // reversed.
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        ASSERT_TRUE(catalog.sortBy(byColumn(country, descending), FilterScope::NormalFilter));
        EXPECT_EQ(catalog.letter('Z'), (QStringList{"Zambia"}));
        EXPECT_EQ(catalog.letter('A'), (QStringList{"Austria"}));
        ASSERT_TRUE(catalog.sortBy(byColumn(country, descending), FilterScope::ReversedFilter));
        EXPECT_EQ(catalog.letter('Z'), (QStringList{"Zanzibar"}));
        EXPECT_EQ(catalog.letter('A'), (QStringList{"Aden"}));
    }
}

TEST(SortOrder, WithoutLetterTabsAFilterRangeFollowsTheTagsDirection)
{
    SortedCatalog catalog;
    catalog.session.database.letterTabs = 1; // "Don't Use Letter Tabs"
    catalog.add("Chad", 0, "2");
    catalog.add("Benin", 0, "0");
    catalog.add("Angola", 0, "2");
    catalog.add("Togo", 0, "0");
    struct Case
    {
        bool descending;
        FilterScope scope;
        QStringList shown;
    };
    for (const Case& c : {Case{false, FilterScope::NormalFilter, {"Angola", "Chad"}},
                          Case{true, FilterScope::NormalFilter, {"Chad", "Angola"}},
                          Case{false, FilterScope::ReversedFilter, {"Benin", "Togo"}},
                          Case{true, FilterScope::ReversedFilter, {"Togo", "Benin"}},
                          Case{true, FilterScope::AllRecords, {"Togo", "Chad", "Benin", "Angola"}}}) {
        SCOPED_TRACE(c.shown.join(' ').toStdString());
        ASSERT_TRUE(catalog.sortBy(byColumn(country, c.descending), c.scope));
        // With tabs off SetLetterRange returns false, yet the range still limits the rows to the
        // scope in the tag's direction.
        EXPECT_FALSE(catalog.index.SetLetterRange(catalog.browse(), 'C'));
        EXPECT_EQ(catalog.countries(), c.shown);
        // recordCount agrees with the walk, so the range counts only shown rows.
        EXPECT_EQ(catalog.browse().recordCount(), c.shown.size());
    }
}

TEST(SortOrder, TheFirstLetterOfARecordIsItsTabsLetter)
{
    struct Case
    {
        QString text;
        char letter;
    };
    // Text before 'A' maps to A and text past 'z' maps to Z, including '[', '~' and é. Lower case
    // maps to its capital.
    const QList<Case> cases{{"", 'A'},          {"apple", 'A'}, {"Mali", 'M'},  {"mali", 'M'}, {"zebra", 'Z'},
                            {"9 kreuzer", 'A'}, {"@", 'A'},     {" Chad", 'A'}, {"[", 'Z'},    {"~", 'Z'},
                            {"\u00e9", 'Z'},    {"Z", 'Z'},     {"A", 'A'}};
    SortedCatalog catalog;
    for (const Case& c : cases)
        catalog.add(c.text);
    // 0 means no letter: entry order, a number sort, a position past the end and a closed table
    // all give it.
    EXPECT_EQ(catalog.index.FirstLetterOfRecord(catalog.browse()), 0) << "entry order has no letters";
    ASSERT_TRUE(catalog.sortBy(byColumn(cost)));
    EXPECT_EQ(catalog.index.FirstLetterOfRecord(catalog.browse()), 0) << "nor has a number";
    ASSERT_TRUE(catalog.sortBy(byColumn(country)));
    for (dbase::Table& table = catalog.browse(); !table.eof(); table.next()) {
        const QString text = store::columnText(table, country);
        const auto c =
            std::find_if(cases.begin(), cases.end(), [&](const Case& k) { return k.text == text; });
        ASSERT_NE(c, cases.end());
        EXPECT_EQ(catalog.index.FirstLetterOfRecord(table), c->letter) << text.toStdString();
    }
    EXPECT_EQ(catalog.index.FirstLetterOfRecord(catalog.browse()), 0) << "past the end there is no row";
    catalog.browse().close();
    EXPECT_EQ(catalog.index.FirstLetterOfRecord(catalog.browse()), 0) << "nor in a closed table";
}

TEST(SortOrder, WhenAnotherUserHasTheTableANewOrderFallsBackWithAMessage)
{
    SortedCatalog catalog;
    catalog.add("Chad");
    catalog.add("Angola");
    ASSERT_TRUE(catalog.sortBy(byColumn(country)));
    catalog.index.BackupSortSettings();
    int cursorRestored = 0;
    catalog.index.restoreCursor = [&] { ++cursorRestored; };
    TablePeer peer = TablePeer::holdingOpen(catalog.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());

    // country already has IDX1, so it applies even while the peer holds the table.
    EXPECT_TRUE(catalog.sortBy(byColumn(country))) << "an existing tag needs nobody's leave";
    catalog.index.setSortSettings(byColumn(condition, true));
    // Sorting on condition needs a new tag, which cannot be made while the peer holds the table.
    // The change fails, the cursor is restored once, the settings return to the backup and no tag
    // is added.
    EXPECT_EQ(catalog.index.ApplySortChange(*catalog.folder), store::TIndex::SortChange::Failed);
    EXPECT_EQ(catalog.prompts.messages,
              QStringList{QStringLiteral("error: ") + store::TIndex::UnableToCreateIndexMessage});
    EXPECT_EQ(cursorRestored, 1);
    EXPECT_EQ(catalog.index.sortSettings(), byColumn(country)) << "back to the order the table is in";
    EXPECT_EQ(catalog.browse().activeTag(), "IDX1");
    EXPECT_EQ(catalog.countries(), (QStringList{"Angola", "Chad"}));
    EXPECT_EQ(catalog.tags().size(), 2u);

    // The first opening of a run falls back without a word.
    catalog.prompts.messages.clear();
    catalog.index.setSortSettings(byColumn(cost));
    // The second argument marks the first opening. It fails the same way but adds no message.
    EXPECT_FALSE(catalog.index.ApplySortOrder(*catalog.folder, true));
    EXPECT_TRUE(catalog.prompts.messages.isEmpty());
    peer.release();
    EXPECT_TRUE(catalog.sortBy(byColumn(cost)));
}

TEST(SortOrder, AFreshlyOpenedTableThatCannotBeSortedIsInEntryOrder)
{
    SortedCatalog catalog;
    catalog.add("Chad");
    ASSERT_TRUE(catalog.sortBy(byColumn(country), FilterScope::NormalFilter));
    // Another database opens in record-number order; its order cannot be made.
    catalog.close();
    catalog.open();
    TablePeer peer = TablePeer::holdingOpen(catalog.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());
    // After a reopen nothing is in force to fall back to. The index resets to default settings,
    // all records, no letter tabs and no active tag, which is record-number order.
    EXPECT_FALSE(catalog.sortBy(byColumn(condition)));
    EXPECT_EQ(catalog.index.sortSettings(), settings::SortSettings{});
    EXPECT_EQ(catalog.index.filterScope(), FilterScope::AllRecords);
    EXPECT_FALSE(catalog.index.LetterTabsActive(catalog.browse()));
    EXPECT_EQ(catalog.browse().activeTag(), "");
    EXPECT_EQ(catalog.countries(), QStringList{"Chad"});
}

TEST(SortOrder, ASortChangeTurnsTheFilterOffAndAFailedFilterKeepsTheScopeInForce)
{
    SortedCatalog catalog;
    catalog.session.database.letterTabs = 1; // "Don't Use Letter Tabs"
    catalog.add("Chad", 0, "0");
    int sorted = 0;
    // As the record window does: letter "A", here the filter scope alone.
    catalog.index.afterSort = [&] {
        ++sorted;
        catalog.index.SetLetterRange(catalog.browse(), 'A');
    };
    ASSERT_TRUE(catalog.sortBy(byColumn(country), FilterScope::NormalFilter));
    EXPECT_EQ(sorted, 1);
    // The record's mark "0" fails the normal filter.
    EXPECT_EQ(catalog.browse().recordCount(), 0) << "the record failed the filter";

    catalog.index.BackupSortSettings();
    // Unchanged against the backup: afterSort is not called and the scope stays.
    EXPECT_EQ(catalog.index.ApplySortChange(*catalog.folder), store::TIndex::SortChange::Unchanged);
    EXPECT_EQ(sorted, 1);
    EXPECT_EQ(catalog.index.filterScope(), FilterScope::NormalFilter) << "nothing changed, nothing was done";

    catalog.index.setSortSettings(byColumn(country, true));
    // A real change is applied and turns the filter off, so the record shows again.
    EXPECT_EQ(catalog.index.ApplySortChange(*catalog.folder), store::TIndex::SortChange::Applied);
    EXPECT_EQ(sorted, 2);
    EXPECT_EQ(catalog.index.filterScope(), FilterScope::AllRecords);
    EXPECT_EQ(catalog.browse().recordCount(), 1);

    TablePeer peer = TablePeer::holdingOpen(catalog.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());
    // The reversed filter needs a new descending filtered tag, which the peer blocks. The scope
    // stays AllRecords and afterSort still runs for the order kept in force.
    EXPECT_FALSE(catalog.index.ApplyFilterAndSort(*catalog.folder, FilterScope::ReversedFilter));
    EXPECT_EQ(catalog.index.filterScope(), FilterScope::AllRecords) << "the scope of the order in force";
    EXPECT_EQ(sorted, 3) << "the letter state follows the order back in force";
    EXPECT_EQ(catalog.browse().recordCount(), 1);
    peer.release();
    // With the peer gone the filter applies. Mark "0" passes the reversed filter, so one record
    // shows.
    EXPECT_TRUE(catalog.index.ApplyFilterAndSort(*catalog.folder, FilterScope::ReversedFilter));
    EXPECT_EQ(catalog.browse().recordCount(), 1);
    EXPECT_EQ(sorted, 4);
}
