/*
 * Tests FindSearch, the record search behind Find, Find Next and Find Previous. It checks the
 * order in which matches are found across fields, records and letter tabs, what text matches each
 * kind of field, where a memo match lies, and how a search carries on after its record is deleted.
 * It also checks NonStop, which marks every found record, and what a stopped NonStop run leaves
 * behind. SearchWindow stands in for the record window: it fills FindSearch's hooks, narrows the
 * catalog index to one letter at a time and logs each match as text.
 */
#include "search/FindSearch.h"
#include "search/MarkWalk.h"
#include "SearchCatalog.h"

#include <gtest/gtest.h>

namespace {

using search::FindSearch;
using Outcome = FindSearch::Outcome;

// What the record window does for the search, over the catalog's letter tabs when sorted by country.
struct SearchWindow
{
    // The hooks capture this, so a SearchWindow must stay where it was built; a copy would leave
    // them pointing at the old object.
    explicit SearchWindow(SearchCatalog& catalog, bool letterTabs)
        : catalog(catalog), search(catalog.browse())
    {
        // Going forward starts at letter A and going backward at Z, before any record is searched.
        search.hooks.FindStart = [this, letterTabs](bool forward) {
            if (letterTabs)
                selectLetter(forward ? 'A' : 'Z');
            return true;
        };
        // Walks from the current letter one step at a time in the search direction, selecting each
        // letter, and returns false at the first letter whose range holds records. It returns true
        // when the walk passes A or Z, or at once when there are no letter tabs. From Z going
        // backward, Y holds records, so the walk stops there.
        search.hooks.NextLetter = [this, letterTabs](bool forward) {
            if (!letterTabs)
                return true;
            for (char letter = static_cast<char>(this->search.CurrentLetter + (forward ? 1 : -1));
                 letter >= 'A' && letter <= 'Z'; letter = static_cast<char>(letter + (forward ? 1 : -1))) {
                selectLetter(letter);
                if (this->catalog.browse().recordCount() > 0)
                    return false;
            }
            return true;
        };
        // Selects again the letter of the last match before the search carries on.
        search.hooks.ResumeSearch = [this, letterTabs] {
            if (letterTabs)
                selectLetter(foundLetter);
            return true;
        };
        // Logs each match as letter, record counter, description and field. With no letter tabs
        // CurrentLetter is 0 and the letter is left out, as in "1 Penny red:2".
        search.hooks.ShowFound = [this] {
            foundLetter = search.CurrentLetter;
            dbase::Table& table = this->catalog.browse();
            found.append(QStringLiteral("%1%2 %3:%4")
                             .arg(search.CurrentLetter ? QString(QChar(search.CurrentLetter)) : QString())
                             .arg(search.RecordCounter)
                             .arg(store::columnText(table, column::description))
                             .arg(search.CurrentField));
        };
    }

    void selectLetter(char letter)
    {
        // CurrentLetter is set first so that it names the letter the index range is narrowed to.
        search.CurrentLetter = letter;
        catalog.index.SetLetterRange(catalog.browse(), letter);
    }

    SearchCatalog& catalog;
    FindSearch search;
    // Stays 0 until the first match is shown.
    char foundLetter = 0;
    QStringList found;
};

struct FindCase
{
    const char* name;
    QList<Stamp> stamps;
    QString text;
    int field;
    bool forward;
    bool letterTabs;
    int steps; // Find, then Find Next (forward) or Find Previous
    QStringList found;
};

TEST(Find, StepsThroughFieldsRecordsAndLetters)
{
    // In country order the records are Aland, Bred and Cland. "red" lies in the descriptions of
    // the second and third records and in the second record's country; the "one field only" case
    // shows that the country field is logged as 3. The counters in the expected lines count from
    // 0, so Plain is record 0.
    const QList<Stamp> twoFields = {{.description = "Plain", .country = "Aland"},
                                    {.description = "Penny red", .country = "Bred"},
                                    {.description = "Red cross", .country = "Cland"}};
    // In country order within Y, Yemen comes before Yugoslavia; the expected Y0 and Y1 show the
    // counter starting again at 0 in each letter.
    const QList<Stamp> lettered = {{.description = "Zebra red", .country = "Zanzibar"},
                                   {.description = "Yak red", .country = "Yemen"},
                                   {.description = "Yeti red", .country = "Yugoslavia"},
                                   {.description = "Ant red", .country = "Austria"}};
    // steps counts the calls, including the last one that finds nothing, so a step count of 4
    // leaves three logged matches; the case with text in no record fails at once on its single
    // Find.
    const FindCase cases[] = {
        {"all fields stop at each field of a record",
         twoFields,
         "red",
         FindSearch::AllFields,
         true,
         false,
         4,
         {"1 Penny red:2", "1 Penny red:3", "2 Red cross:2"}},
        {"one field only", twoFields, "red", column::country, true, false, 3, {"1 Penny red:3"}},
        {"backward from the end",
         twoFields,
         "red",
         FindSearch::AllFields,
         false,
         false,
         4,
         {"2 Red cross:2", "1 Penny red:3", "1 Penny red:2"}},
        {"forward across letters",
         lettered,
         "red",
         column::description,
         true,
         true,
         5,
         {"A0 Ant red:2", "Y0 Yak red:2", "Y1 Yeti red:2", "Z0 Zebra red:2"}},
        {"backward from Z continues in Y",
         lettered,
         "red",
         column::description,
         false,
         true,
         5,
         {"Z0 Zebra red:2", "Y1 Yeti red:2", "Y0 Yak red:2", "A0 Ant red:2"}},
        {"text in no record", twoFields, "blue", FindSearch::AllFields, true, true, 1, {}},
    };
    for (const FindCase& test : cases) {
        SCOPED_TRACE(test.name);
        SearchCatalog catalog;
        for (const Stamp& stamp : test.stamps)
            catalog.add(stamp);
        // Country order is the order the letter tabs and the expected matches follow.
        ASSERT_TRUE(catalog.sortBy(column::country));
        SearchWindow window(catalog, test.letterTabs);
        window.search.setField(test.field);
        window.search.setText(test.text);
        Outcome outcome = window.search.Find(test.forward);
        // Stops at the first step that does not return Found, so a search that ends early fails
        // the NotFound check below only if it stopped for another outcome.
        for (int step = 1; step < test.steps && outcome == Outcome::Found; ++step)
            outcome = test.forward ? window.search.FindNext() : window.search.FindPrevious();
        EXPECT_EQ(outcome, Outcome::NotFound) << "the last step finds nothing more";
        EXPECT_EQ(window.found, test.found);
    }
}

// All fields at once look at the text columns together first, then one by one: a text that runs from one
// column into the next lies in neither, and numbers, dates and memos match without any text column.
TEST(Find, FieldKindsDecideWhatMatches)
{
    // Reads the description column's width from a throwaway catalog, so filledDescription fills
    // the column exactly and ends in "HAR". With a country of "BOUR", "HARBOUR" then exists only
    // across the two columns.
    const auto descriptionWidth = [] {
        SearchCatalog catalog;
        return catalog.browse().fieldDescriptor(column::description).length;
    };
    const QString filledDescription = QString(descriptionWidth() - 3, QLatin1Char('x')) + "HAR";
    constexpr int all = FindSearch::AllFields;
    struct Case
    {
        const char* name;
        Stamp stamp;
        QString text;
        int field;
        bool skipMemos;
        bool matches;
        // -1 leaves CurrentField unchecked.
        int foundIn = -1; // the field a search of all fields stops at
    } cases[] = {
        {"a number equals the text", {.cost = 12.5}, "12.5", column::cost, false, true},
        {"a number never matches a text that is no number",
         {.cost = 12.5},
         "12.50x",
         column::cost,
         false,
         false},
        {"a number is not a substring", {.cost = 112.5}, "12.5", column::cost, false, false},
        {"text holds the number as a substring",
         {.description = "Mint 12.5"},
         "12.5",
         column::description,
         false,
         true},
        {"text ignores letter case",
         {.description = "Penny Black"},
         "black",
         column::description,
         false,
         true},
        {"accented letters ignore case too",
         {.description = QString::fromUtf8("Timbre \u00e9mis \u00e0 Z\u00fcrich")},
         QString::fromUtf8("\u00c9MIS \u00c0 Z\u00dcRICH"),
         column::description,
         false,
         true},
        {"a sharp s is found as SS",
         {.description = QString::fromUtf8("Stra\u00dfe")},
         "STRASSE",
         column::description,
         false,
         true},
        {"the euro sign is kept",
         {.description = QString::fromUtf8("5 \u20ac")},
         QString::fromUtf8("5 \u20ac"),
         column::description,
         false,
         true},
        {"a date equals the text", {.issued = QDate(1990, 3, 15)}, "03/15/1990", column::issued, false, true},
        {"a blank date never matches", {}, "03/15/1990", column::issued, false, false},
        {"a memo is searched", {.notes = {"first", "with a flaw"}}, "flaw", column::notes, false, true},
        {"memos can be left out", {.notes = {"with a flaw"}}, "flaw", FindSearch::AllFields, true, false},
        {"all fields include memos", {.notes = {"with a flaw"}}, "flaw", FindSearch::AllFields, false, true},
        {"pictures never match", {}, "", 29, false, false},
        {"all fields: not across two columns",
         {.description = filledDescription, .country = "BOUR"},
         "HARBOUR",
         all,
         false,
         false},
        {"all fields: the second of them",
         {.description = "Mint", .country = "Harbour"},
         "HARBOUR",
         all,
         false,
         true,
         column::country},
        {"all fields: a number",
         {.description = "Mint", .cost = 12.5},
         "12.5",
         all,
         false,
         true,
         column::cost},
        {"all fields: a date",
         {.issued = QDate(1990, 3, 15)},
         "03/15/1990",
         all,
         false,
         true,
         column::issued},
        {"all fields: a memo", {.notes = {"with a flaw"}}, "FLAW", all, false, true, column::notes},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SearchCatalog catalog;
        catalog.add(test.stamp);
        FindSearch search(catalog.browse());
        search.setField(test.field);
        search.setSkipMemos(test.skipMemos);
        search.setText(test.text);
        EXPECT_EQ(search.Find(true), test.matches ? Outcome::Found : Outcome::NotFound);
        if (test.foundIn >= 0) {
            EXPECT_EQ(search.CurrentField, test.foundIn);
        }
    }
}

TEST(Find, AMatchInAMemoIsLocated)
{
    SearchCatalog catalog;
    catalog.add({.notes = {"Bought 1990", "small thin spot"}});
    FindSearch search(catalog.browse());
    search.setText("THIN");
    ASSERT_EQ(search.Find(true), Outcome::Found);
    EXPECT_EQ(search.CurrentField, column::notes);
    // "Bought 1990" has 11 characters plus one end-of-line character, and "small " adds 6, so
    // "THIN" starts at 18.
    EXPECT_EQ(search.MemoMatchOffset, 18); // lines end with one character in the editor
    EXPECT_EQ(search.MemoMatchLength, 4);
}

TEST(Find, ADeletedMatchFallsBackToItsPosition)
{
    SearchCatalog catalog;
    for (const char* text : {"red one", "red two", "red three"})
        catalog.add({.description = text});
    FindSearch search(catalog.browse());
    search.setField(column::description);
    search.setText("red");
    ASSERT_EQ(search.Find(true), Outcome::Found);
    ASSERT_EQ(search.FindNext(), Outcome::Found);
    // Deletes the record of the second match while the search still points at it.
    catalog.browse().deleteRecord(); // the record of the match
    // The next search continues from the deleted record's position and finds the record after it.
    ASSERT_EQ(search.FindNext(), Outcome::Found);
    EXPECT_EQ(store::columnText(catalog.browse(), column::description), "red three");
}

TEST(Find, NonStopMarksTheFoundRecords)
{
    SearchCatalog catalog;
    catalog.addNumbered(100);
    catalog.filters.AttachTable(catalog.browse());
    catalog.filters.AutoMarking = true;
    FindSearch search(catalog.browse());
    search.setField(column::description);
    // Among "Stamp 1" to "Stamp 100", the text occurs in 12 descriptions, as the inline note
    // lists.
    search.setText("Stamp 1"); // 1, 10 to 19 and 100
    ASSERT_TRUE(search.NonStop(&catalog.filters));
    EXPECT_EQ(search.FoundCount, 12);
    // NonStop leaves AutoMarking off and installs the table's beforePost hook again.
    EXPECT_FALSE(catalog.filters.AutoMarking);
    EXPECT_TRUE(static_cast<bool>(catalog.browse().beforePost)) << "the filter hook is back";

    EXPECT_EQ(catalog.showScope(store::FilterScope::NormalFilter), 12);
    EXPECT_EQ(catalog.showScope(store::FilterScope::ReversedFilter), 88);
    // Read after the reversed view was shown, so it lists the 88 records that do not contain the
    // text.
    const QStringList notFound = catalog.texts(column::description);
    EXPECT_EQ(notFound.size(), 88);
    EXPECT_FALSE(notFound.contains("Stamp 15"));
    EXPECT_TRUE(notFound.contains("Stamp 20"));
}

// Three batches of matching records; the yield hook stops the search on its second call.
TEST(Find, AStoppedNonStopSearchKeepsItsMarksAndCountsNothing)
{
    SearchCatalog catalog;
    for (int i = 0; i < 3 * search::MarkWalk::BatchRecords; ++i)
        catalog.add({.description = "red", .mark = "0"});
    FindSearch search(catalog.browse());
    search.setText("red");
    int rounds = 0;
    search.yield = [&] {
        if (++rounds == 2)
            search.Stop();
    };
    // With no filter list, a stopped run reports failure and zero counts, yet the records marked
    // before the stop keep mark 2.
    EXPECT_FALSE(search.NonStop(nullptr));
    EXPECT_EQ(search.FoundCount, 0);
    EXPECT_EQ(search.RecordCounter, 0);
    EXPECT_EQ(catalog.marksOf(column::description).count("red=2"), 2 * search::MarkWalk::BatchRecords);
}

} // namespace
