/*
 * Tests the search filter: how each condition kind and operator judges a record, how filter
 * numbers and dates are read under the date setting and the default locale, and what Prepare
 * derives from a condition. It also covers the list's behaviour around records: the hook that
 * marks posted records, saving and loading conditions, ApplyFilter's batched marking and progress,
 * records held in another table, and filter templates. The FilterComparisons fixture gives each
 * test its own SearchCatalog, whose filters, browse table and date setting the tests change
 * through the public members.
 */
#include "search/FilterValues.h"
#include "search/MarkWalk.h"
#include "SearchCatalog.h"
#include "store/ContentTemplateLists.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QRegularExpression>

namespace {

using search::TFilter;

// One row of the comparison table: a record, the column and condition kind to test, the operator
// with its values, and whether the record should pass.
struct ComparisonCase
{
    const char* name;
    Stamp stamp;
    int fieldPos;
    int kind;
    int op;
    QString value1;
    QString value2 = {};
    // Only read by OneOf cases, which leave value1 and value2 empty.
    QStringList values = {};
    bool passes;
    // Copied into the catalog's date setting before the condition is built; cases with 1 and 2
    // pass "15/03/1990" and "1990/03/15" for the same March 1990 date that the default setting
    // reads as "03/15/90".
    int dateFormat = 0;
};

class FilterComparisons : public testing::Test
{
protected:
    SearchCatalog catalog;
};

TEST_F(FilterComparisons, EachConditionOnARealRecord)
{
    const QDate may1985(1985, 5, 5), march1990(1990, 3, 15);
    // Worked examples in the table: Between 10 and 20 fails at cost 10 and at cost 20 and passes
    // at 15. "100" Less "20" fails because both read as numbers, though "100" sorts first by
    // letters. "12/01/1989" Greater "01/01/1990" fails because both read as dates, though "12"
    // sorts after "01". OneOf {"5", "x"} passes cost 0 because "x" reads as 0. Kind 2 passes any
    // record, and "Block" GreaterOrEqual "b" compares letters because "b" is no number.
    const ComparisonCase cases[] = {
        {"between excludes the lower end",
         {.cost = 10},
         column::cost,
         TFilter::FloatKind,
         TFilter::Between,
         "10",
         "20",
         {},
         false},
        {"between excludes the upper end",
         {.cost = 20},
         column::cost,
         TFilter::FloatKind,
         TFilter::Between,
         "10",
         "20",
         {},
         false},
        {"between takes the middle",
         {.cost = 15},
         column::cost,
         TFilter::FloatKind,
         TFilter::Between,
         "10",
         "20",
         {},
         true},
        {"text that reads as a number compares as one",
         {.description = "0012"},
         column::description,
         TFilter::TextKind,
         TFilter::Equal,
         "12",
         {},
         {},
         true},
        {"numbers in text are not compared by letters",
         {.description = "100"},
         column::description,
         TFilter::TextKind,
         TFilter::Less,
         "20",
         {},
         {},
         false},
        {"text compares without letter case",
         {.description = "Mint"},
         column::description,
         TFilter::TextKind,
         TFilter::Equal,
         "mint",
         {},
         {},
         true},
        {"text compares by character codes",
         {.description = "Abbey"},
         column::description,
         TFilter::TextKind,
         TFilter::Less,
         "b",
         {},
         {},
         true},
        {"text that reads as a date compares as one",
         {.description = "12/01/1989"},
         column::description,
         TFilter::TextKind,
         TFilter::Greater,
         "01/01/1990",
         {},
         {},
         false},
        {"one of on a number: a value that is no number is 0",
         {.cost = 0},
         column::cost,
         TFilter::FloatKind,
         TFilter::OneOf,
         {},
         {},
         {"5", "x"},
         true},
        {"one of on a number takes the listed values",
         {.cost = 5},
         column::cost,
         TFilter::FloatKind,
         TFilter::OneOf,
         {},
         {},
         {"5", "x"},
         true},
        {"one of on a number misses the others",
         {.cost = 3},
         column::cost,
         TFilter::FloatKind,
         TFilter::OneOf,
         {},
         {},
         {"5", "x"},
         false},
        {"one of on text ignores letter case",
         {.country = "FRANCE"},
         column::country,
         TFilter::TextKind,
         TFilter::OneOf,
         {},
         {},
         {"Italy", "france"},
         true},
        {"one of on text misses the others",
         {.country = "Spain"},
         column::country,
         TFilter::TextKind,
         TFilter::OneOf,
         {},
         {},
         {"Italy", "france"},
         false},
        {"a date before",
         {.issued = may1985},
         column::issued,
         TFilter::DateKind,
         TFilter::Less,
         "01/01/1990",
         {},
         {},
         true},
        {"a date after",
         {.issued = march1990},
         column::issued,
         TFilter::DateKind,
         TFilter::Less,
         "01/01/1990",
         {},
         {},
         false},
        {"a date equal with a two-digit year",
         {.issued = march1990},
         column::issued,
         TFilter::DateKind,
         TFilter::Equal,
         "03/15/90",
         {},
         {},
         true},
        {"dates read day first when the setting says so",
         {.issued = march1990},
         column::issued,
         TFilter::DateKind,
         TFilter::Equal,
         "15/03/1990",
         {},
         {},
         true,
         1},
        {"dates read year first when the setting says so",
         {.issued = march1990},
         column::issued,
         TFilter::DateKind,
         TFilter::GreaterOrEqual,
         "1990/03/15",
         {},
         {},
         true,
         2},
        {"dates between",
         {.issued = march1990},
         column::issued,
         TFilter::DateKind,
         TFilter::Between,
         "01/01/1990",
         "12/31/1990",
         {},
         true},
        {"one of on dates",
         {.issued = march1990},
         column::issued,
         TFilter::DateKind,
         TFilter::OneOf,
         {},
         {},
         {"01/01/1990", "03/15/1990"},
         true},
        {"an unknown kind is met", {.cost = 1}, column::cost, 2, TFilter::Equal, "7", {}, {}, true},
        {"a text value that is no number falls back to letters",
         {.description = "Block"},
         column::description,
         TFilter::TextKind,
         TFilter::GreaterOrEqual,
         "b",
         {},
         {},
         true},
    };
    // The catalog is shared by all cases, so records pile up; moving to the last record makes
    // Passes judge only the record this case just added.
    for (const ComparisonCase& test : cases) {
        SCOPED_TRACE(test.name);
        catalog.dateFormat = test.dateFormat;
        catalog.add(test.stamp);
        catalog.browse().last();
        search::TFilterList& filters = catalog.filters;
        // Empties the list so each case is judged by its own single condition.
        filters.Clear();
        TFilter& condition = *filters.Condition(filters.AddCondition(test.fieldPos));
        // The OneOf list is stored on the condition before SetCondition, which receives only the
        // two single values.
        condition.Values = test.values;
        filters.SetCondition(condition, test.value1, test.value2, test.kind, test.op);
        EXPECT_EQ(filters.Passes(catalog.browse()), test.passes);
    }
}

// readFilterNumber accepts grouping commas and leading zeros under the default locale and returns
// 0 with ok false for trailing letters, empty text or no digits. readFilterDate reports failure
// through ok while returning the day count of 2001-01-01. Setting 3 reads a bare year as 1 January
// of that year and still reads a full month-first date; setting 0 refuses the bare year.
TEST(FilterValues, NumbersAndDatesAreReadOrRefused)
{
    struct Case
    {
        QString text;
        bool number;
        double value;
    } numbers[] = {{"12", true, 12},   {"1,234.5", true, 1234.5},
                   {"0012", true, 12}, {"12.50x", false, 0},
                   {"", false, 0},     {"x", false, 0}};
    for (const Case& test : numbers) {
        bool ok = false;
        EXPECT_EQ(search::readFilterNumber(test.text, &ok), test.value) << test.text.toStdString();
        EXPECT_EQ(ok, test.number) << test.text.toStdString();
    }
    // ok starts true so that the false seen afterwards must come from the call.
    bool ok = true;
    const double fallback = search::readFilterDate("no date", 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(fallback, search::dayCount(QDate(2001, 1, 1)));
    // The comma operator runs the read first and then tests the ok it wrote.
    EXPECT_FALSE((search::readFilterDate("13/13/2000", 0, &ok), ok));
    EXPECT_EQ(search::readFilterDate("1990", 3, &ok), search::dayCount(QDate(1990, 1, 1)));
    EXPECT_TRUE(ok) << "a year alone under the year-only setting";
    EXPECT_FALSE((search::readFilterDate("1990", 0, &ok), ok)) << "and only there";
    EXPECT_EQ(search::readFilterDate("12/31/1990", 3, &ok), search::dayCount(QDate(1990, 12, 31)));
}

// Separators follow QLocale's default. Under German, "12.5" reads as 125 because the dot groups
// digits, and "1,2,3" is refused. Under French, "12.5" is refused. Under English, "10,00" reads as
// 1000.
TEST(FilterValues, NumbersAreReadWithTheLocaleSeparators)
{
    // Kept so the default locale is put back for the tests that follow.
    const QLocale before;
    struct Case
    {
        QLocale::Language language;
        QString text;
        bool number;
        double value;
    } cases[] = {{QLocale::German, "10,00", true, 10},   {QLocale::German, "1.234,50", true, 1234.5},
                 {QLocale::German, "-3,5", true, -3.5},  {QLocale::German, "12.5", true, 125},
                 {QLocale::German, "1,2,3", false, 0},   {QLocale::French, "12.5", false, 0},
                 {QLocale::French, "12,5", true, 12.5},  {QLocale::English, "1,234.5", true, 1234.5},
                 {QLocale::English, "10,00", true, 1000}};
    for (const Case& test : cases) {
        QLocale::setDefault(QLocale(test.language));
        // ok starts as the opposite of the expected result, so each check proves the call set it.
        bool ok = !test.number;
        EXPECT_EQ(search::readFilterNumber(test.text, &ok), test.value)
            << QLocale::languageToString(test.language).toStdString() << " " << test.text.toStdString();
        EXPECT_EQ(ok, test.number) << test.text.toStdString();
    }
    QLocale::setDefault(before);
}

// One condition is prepared four times with changing values; Value2 keeps "x" from the second step
// on.
TEST_F(FilterComparisons, PrepareUpperCasesAndReadsAheadByOperator)
{
    TFilter condition;
    condition.Value1 = "abc";
    condition.Operator = TFilter::Equal;
    // Prepare upper-cases Value1 in place; "abc" reads as neither number nor date.
    condition.Prepare(0);
    EXPECT_EQ(condition.Value1, "ABC");
    EXPECT_FALSE(condition.HasNumbers || condition.HasDates);

    condition.Value1 = "10";
    condition.Value2 = "x";
    condition.Operator = TFilter::Between;
    condition.Prepare(0);
    // "10" alone reads as a number, but with Between the "x" in Value2 keeps HasNumbers off.
    EXPECT_FALSE(condition.HasNumbers) << "Between needs both values as numbers";

    condition.Value1 = "01/02/2000";
    condition.Operator = TFilter::GreaterOrEqual;
    condition.Prepare(0);
    EXPECT_TRUE(condition.HasDates);
    // Under setting 0 "01/02/2000" is read month first, as 2 January 2000, and stored as a day
    // count in Date1.
    EXPECT_EQ(condition.Date1, search::dayCount(QDate(2000, 1, 2)));

    condition.Operator = TFilter::OneOf;
    condition.Prepare(0);
    // With OneOf nothing is read ahead from Value1, even though it holds a valid date.
    EXPECT_FALSE(condition.HasNumbers || condition.HasDates);
}

// After AttachTable the list sees every posted record; the mark each record is added with is
// overwritten. Traced: with no conditions the record becomes 2; with one undefined condition it
// stays 0 while AutoMarking is off and becomes 2 once it is on; "France" passes the Equal
// condition and becomes 2, and "Spain" fails and drops from 2 to 0.
TEST_F(FilterComparisons, PostedRecordsAreMarkedByTheHook)
{
    search::TFilterList& filters = catalog.filters;
    filters.AttachTable(catalog.browse());
    catalog.add({.description = "no conditions", .mark = "0"});
    filters.AddCondition(column::country);
    catalog.add({.description = "only an undefined condition, marking off", .mark = "0"});
    filters.AutoMarking = true;
    catalog.add({.description = "only an undefined condition", .mark = "0"});
    filters.SetCondition(*filters.Condition(0), "France", {}, TFilter::TextKind, TFilter::Equal);
    catalog.add({.description = "passes", .country = "France", .mark = "0"});
    catalog.add({.description = "fails", .country = "Spain", .mark = "2"});
    EXPECT_EQ(catalog.marksOf(column::description),
              QStringList({"no conditions=2", "only an undefined condition, marking off=0",
                           "only an undefined condition=2", "passes=2", "fails=0"}));
}

// Saves three conditions: an undefined one on country, a OneOf on cost and a date Between. They
// are loaded into a separate list and compared field by field.
TEST_F(FilterComparisons, FilesKeepEveryConditionAndDamageEmptiesTheList)
{
    search::TFilterList& filters = catalog.filters;
    filters.AddCondition(column::country);
    TFilter& cost = *filters.Condition(filters.AddCondition(column::cost));
    cost.Values = {"5", "7"};
    filters.SetCondition(cost, "", "", TFilter::FloatKind, TFilter::OneOf);
    filters.SetCondition(*filters.Condition(filters.AddCondition(column::issued)), "01/01/1990", "12/31/1999",
                         TFilter::DateKind, TFilter::Between);
    const QString path = catalog.file("tml1.flt");
    ASSERT_TRUE(filters.SaveToFile(path));

    search::TFilterList read;
    ASSERT_TRUE(read.LoadFromFile(path));
    ASSERT_EQ(read.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TFilter& a = *filters.Condition(i);
        const TFilter& b = *read.Condition(i);
        // std::tie builds tuples of references, so one EXPECT_EQ compares all seven stored fields
        // at once.
        EXPECT_EQ(std::tie(a.FieldPos, a.FieldKind, a.Undefined, a.Operator, a.Value1, a.Value2, a.Values),
                  std::tie(b.FieldPos, b.FieldKind, b.Undefined, b.Operator, b.Value1, b.Value2, b.Values));
    }
    // HasDates is not among the compared fields; it is true again after loading, so loading
    // recomputes it from the stored values.
    EXPECT_TRUE(read.Condition(2)->HasDates) << "derived values are read ahead again";
    // List begin, then the four raw bytes of the first condition.
    EXPECT_EQ(catalog.read(path).mid(1, 4), QByteArray("\x03\x01\x01\x02", 4));

    // Failing to open the file returns false and leaves the three loaded conditions in place.
    EXPECT_FALSE(read.LoadFromFile(catalog.file("missing.flt")));
    EXPECT_EQ(read.Count(), 3) << "an unopenable file leaves the list";
    const QByteArray whole = catalog.read(path);
    QFile cut(catalog.file("cut.flt"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Drops the last three bytes, so the final condition is incomplete.
    cut.write(whole.left(whole.size() - 3));
    cut.close();
    EXPECT_FALSE(read.LoadFromFile(cut.fileName()));
    // A damaged file empties the list, unlike a missing one.
    EXPECT_EQ(read.Count(), 0);
}

// Two full batches plus 10 records: progress is reported after each batch and once at the end, so
// done runs BatchRecords, 2 × BatchRecords, records, and all is records each time.
TEST_F(FilterComparisons, ApplyFilterMarksEveryRecordAndReportsProgress)
{
    const int records = 2 * search::MarkWalk::BatchRecords + 10;
    catalog.addNumbered(records);
    search::TFilterList& filters = catalog.filters;
    filters.AttachTable(catalog.browse());
    filters.SetCondition(*filters.Condition(filters.AddCondition(column::cost)), "90", {}, TFilter::FloatKind,
                         TFilter::Greater);
    QList<int> steps;
    int total = 0;
    filters.ApplyFilter([&](int done, int all) {
        steps.append(done);
        total = all;
    });
    EXPECT_EQ(total, records);
    EXPECT_EQ(steps,
              QList<int>({search::MarkWalk::BatchRecords, 2 * search::MarkWalk::BatchRecords, records}));
    // ApplyFilter leaves AutoMarking on and clears the table's active tag.
    EXPECT_TRUE(filters.AutoMarking);
    EXPECT_TRUE(catalog.browse().activeTag().empty());
    int passed = 0;
    for (const QString& value : catalog.marksOf(column::cost))
        passed += value.endsWith("=2");
    EXPECT_EQ(passed, records - 90);

    // showScope counts what each view shows: passing records for the normal filter and the 90
    // failing ones for the reversed filter.
    EXPECT_EQ(catalog.showScope(store::FilterScope::NormalFilter), records - 90);
    EXPECT_EQ(catalog.showScope(store::FilterScope::ReversedFilter), 90);
}

// A second table opened on the same data file holds record 1 in edit while the filter is applied
// again.
TEST_F(FilterComparisons, ARecordAnotherUserHoldsKeepsItsMark)
{
    catalog.addNumbered(100);
    search::TFilterList& filters = catalog.filters;
    filters.AttachTable(catalog.browse());
    const auto applyCostAbove = [&filters](const QString& cost) {
        filters.Clear();
        filters.SetCondition(*filters.Condition(filters.AddCondition(column::cost)), cost, {},
                             TFilter::FloatKind, TFilter::Greater);
        filters.ApplyFilter();
    };
    // Cost above 0: the first apply is expected to mark record 1 as passing, so that is the mark
    // it keeps while held.
    applyCostAbove("0");
    dbase::Table holder;
    holder.open(store::localPath(catalog.session.folders.database), "data.dbf");
    ASSERT_TRUE(holder.gotoBookmark(1));
    holder.edit();
    applyCostAbove("90");
    holder.cancel();
    const QStringList marks = catalog.marksOf(column::cost);
    EXPECT_TRUE(marks.first().endsWith("=2")) << "held while the filter was applied";
    EXPECT_TRUE(marks.at(1).endsWith("=0"));
    // Ten records pass cost above 90, and the held record 1 keeps its old mark, so 11 marks are 2.
    EXPECT_EQ(marks.filter(QRegularExpression("=2$")).size(), 11);
    applyCostAbove("90");
    // Once the hold is cancelled, the same filter does rewrite record 1, to 0.
    EXPECT_TRUE(catalog.marksOf(column::cost).first().endsWith("=0"));
}

// Templates keep named copies of the filter bound by setContent, stored as .flt files under the
// settings folder.
TEST_F(FilterComparisons, TemplatesSaveAndLoadTheFilter)
{
    store::TFilterTemplateList templates(catalog.session.folders.settings);
    templates.setContent(&catalog.filters);
    catalog.filters.SetCondition(*catalog.filters.Condition(catalog.filters.AddCondition(column::country)),
                                 "Italy", {}, TFilter::TextKind, TFilter::Equal);
    ASSERT_TRUE(templates.Add("Italian"));
    catalog.filters.Clear();
    catalog.filters.AddCondition(column::cost);
    // Loading replaces the cost condition added after Clear, so only the saved country condition
    // remains, with its value upper-cased.
    ASSERT_TRUE(templates.LoadByName("Italian"));
    ASSERT_EQ(catalog.filters.Count(), 1);
    EXPECT_EQ(catalog.filters.Condition(0)->Value1, "ITALY");
    EXPECT_TRUE(templates.Items(0).FileName.endsWith(".flt"));
}

} // namespace
