/*
 * Tests for the search tool windows and their placement. Most tests fill a WindowCatalog with
 * records and build a find, replace, filter or condition window over its browse table, field list
 * and filters. They drive the windows by clicking and typing, and they check three things: the
 * prompts that ScriptedPrompts collects as "kind: text", the order in which hooks are called, and
 * the record marks that marksOf reads back. A dialog that a click opens modally is answered by a
 * callback passed to onNextModal before the click. LocaleInForce and defineAndApply help the
 * filter tests.
 */
#include "editors/TDateEdit.h"
#include "ModalWatcher.h"
#include "NextModal.h"
#include "search/FindSearch.h"
#include "search/ReplaceRun.h"
#include "search/TFieldFilterDlg.h"
#include "search/TFilterDlg.h"
#include "search/TFindDlg.h"
#include "search/TLoadFiltersDlg.h"
#include "search/TReplaceDlg.h"
#include "SearchCatalog.h"
#include "security/ActivityLog.h"
#include "store/ContentTemplateLists.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Builds 28 captions, "Field 1" through "Field 28", which searchableFields pairs with the browse
// table's columns.
QStringList captions()
{
    QStringList names;
    for (int i = 1; i <= 28; ++i)
        names.append(QStringLiteral("Field %1").arg(i));
    return names;
}

// A catalog with the windows' field list.
struct WindowCatalog : SearchCatalog
{
    // Built once for each catalog; the windows get this list and entryOf indexes into it, so both
    // see the same order.
    QList<search::SearchField> fields = search::searchableFields(captions(), browse());
    // Finds the position of a column in the field list by a linear scan, or -1 when the column is
    // not among the searchable fields.
    int entryOf(int column) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).column == column)
                return i;
        return -1;
    }
};

// No record form is given, so only the record window matters. For a 300x400 tool on a 1920x1080
// screen: a window ending at x=800 leaves room on its right, giving (800,100). A window ending at
// x=1700 would push the tool to 2000, so it is shifted to 1920-300=1620. A window from 1200 to
// 1900 takes the tool on its left at 1200-300=900. A window from 100 to 1900 leaves 100 on the
// left, under 300, so the tool goes to x=0. A top of y=900 would end at 1300, so it becomes
// 1080-400=680.
TEST(ToolWindows, PlacedBesideTheRecordWindow)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize tool(300, 400);
    struct Case
    {
        const char* name;
        QRect record;
        QPoint expected;
    } cases[] = {
        {"right of a window on the left", {0, 100, 800, 600}, {800, 100}},
        {"shifted left to stay on the screen", {0, 50, 1700, 600}, {1620, 50}},
        {"left of a window on the right", {1200, 100, 700, 600}, {900, 100}},
        {"at the screen's edge when there is no room on the left", {100, 100, 1800, 600}, {0, 100}},
        {"kept on the screen at the bottom", {0, 900, 800, 600}, {800, 680}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(search::besideRecordWindow(tool, test.record, QRect(), screen), test.expected) << test.name;
}

// The record window fills the 1024x768 screen, so the tool is placed around the record form
// instead. A form at 600 puts a 300-wide tool at 600-300=300. A form ending at 450 takes it on its
// right. A form whose bottom is at 40+500=540 takes a 200-high tool below it, and that tool ends
// at 740, within 768.
TEST(ToolWindows, OverAWindowWithoutRoomBesideItTheRecordFormStaysVisible)
{
    const QRect screen(0, 0, 1024, 768);
    const QRect maximized(0, 0, 1024, 768);
    struct Case
    {
        const char* name;
        QSize tool;
        QRect form;
        QPoint expected;
    } cases[] = {
        {"left of the form, over the list", {300, 400}, {600, 40, 420, 660}, {300, 0}},
        {"right of a form on the left", {300, 400}, {30, 40, 420, 660}, {450, 0}},
        {"below a form that leaves room", {300, 200}, {10, 40, 1000, 500}, {10, 540}},
        {"nowhere clear: over the window, kept on the screen", {700, 400}, {600, 40, 420, 660}, {324, 0}},
    };
    // In the fourth case a 700-wide tool fits on neither side of the form, and 400 does not fit
    // below a form ending at 700, so it is placed over the window at x=1024-700=324. In the last
    // check a 700-wide window leaves 324 pixels on its right, so the tool is placed at (700,0)
    // whatever the form is.
    for (const Case& test : cases)
        EXPECT_EQ(search::besideRecordWindow(test.tool, maximized, test.form, screen), test.expected)
            << test.name;
    // With room beside the window the form is no matter.
    EXPECT_EQ(search::besideRecordWindow({300, 400}, {0, 0, 700, 700}, {400, 0, 300, 700}, screen),
              QPoint(700, 0));
}

TEST(FindWindow, MessagesButtonsAndHooks)
{
    WindowCatalog catalog;
    for (const char* text : {"Penny red", "Plain", "Red cross", "Big red"})
        catalog.add({.description = text});
    ScriptedPrompts prompts;
    QStringList calls;
    // Created on the heap because a successful close frees the window, as the last check of the
    // test expects.
    auto* window = new TFindDlg(
        catalog.browse(), catalog.fields, &catalog.filters, [] { return 0; }, prompts);
    search::FindHooks hooks;
    // Each hook appends to calls, so the test can check the order in which the window calls them;
    // ShowFound reads the record and field of the current match.
    hooks.FindStart = [&](bool forward) {
        calls.append(forward ? "start forward" : "start backward");
        return true;
    };
    hooks.ShowFound = [&] {
        calls.append(QStringLiteral("found %1:%2")
                         .arg(window->search().RecordCounter)
                         .arg(window->search().CurrentField));
    };
    hooks.NotFound = [&] { calls.append("not found"); };
    hooks.BeforeNonStop = [&] {
        calls.append("before non-stop");
        return true;
    };
    hooks.AfterNonStop = [&] {
        calls.append(QStringLiteral("after non-stop %1").arg(window->search().FoundCount));
    };
    window->setHooks(hooks);
    window->show();

    // An empty text only gives a prompt; no hook is called, because calls starts with the later
    // search.
    window->TextBox->setEditText("");
    window->FindBtn->click();
    EXPECT_EQ(prompts.messages, QStringList({"information: You have to enter Text!"}));

    // "red" first matches "Penny red" in record 0, so the counter shows 1, and Prev stays off at
    // the first match.
    window->TextBox->setEditText("red");
    window->FindBtn->click();
    EXPECT_TRUE(window->NextBtn->isEnabled());
    EXPECT_FALSE(window->PrevBtn->isEnabled());
    EXPECT_FALSE(window->StopBtn->isEnabled());
    EXPECT_EQ(window->CounterLabel->text(), "1");
    window->NextBtn->click();
    EXPECT_TRUE(window->PrevBtn->isEnabled());
    // Changing the text, even by a trailing space, disables Next, so the next search starts over.
    window->TextBox->setEditText("red ");
    EXPECT_FALSE(window->NextBtn->isEnabled()) << "a changed text starts over";

    // A text that is not found gives a prompt and is still put at the top of the history.
    window->TextBox->setEditText("blue");
    window->FindBtn->click();
    EXPECT_EQ(prompts.messages.last(), "information: Text Not Found!");
    EXPECT_FALSE(window->NextBtn->isEnabled());
    EXPECT_EQ(window->TextBox->itemText(0), "blue");
    EXPECT_EQ(window->TextBox->itemText(1), "red") << "the history, most recent first";

    // The +1 skips one entry that the find window's list holds before the catalog's fields.
    window->FieldList->setCurrentIndex(catalog.entryOf(column::description) + 1);
    EXPECT_FALSE(window->SkipMemos->isEnabled());
    // Checking non-stop mode forces a search from the beginning and disables the start-from
    // choice.
    window->NonStopMode->setChecked(true);
    EXPECT_TRUE(window->FromBeginning->isChecked());
    EXPECT_FALSE(window->StartFrom->isEnabled());
    window->TextBox->setEditText("red");
    // Three records hold "red" regardless of case: "Penny red", "Red cross" and "Big red"; "Plain"
    // does not.
    window->FindBtn->click();
    EXPECT_EQ(
        prompts.messages.last(),
        "information: 3 Record(s) Found!\nTo return later to All-Record-Display set Filter to All Records.");
    // The Find and Next of "red" give record 0 and then record 2, both in field 2, and "Plain" is
    // skipped. The "blue" search starts and finds nothing. The non-stop run calls only its own two
    // hooks, which report 3 found.
    EXPECT_EQ(calls, QStringList({"start forward", "found 0:2", "found 2:2", "start forward", "not found",
                                  "before non-stop", "after non-stop 3"}));
    // The non-stop run leaves the three found records as the ones the normal-filter scope shows.
    EXPECT_EQ(catalog.showScope(store::FilterScope::NormalFilter), 3);
    EXPECT_TRUE(window->close()); // and frees itself
}

// Checks that the replace modes follow the kind of field, that the run needs a Yes, and that a
// finished run writes a log entry.
TEST(ReplaceWindow, ChoicesFollowTheFieldAndARunIsLogged)
{
    WindowCatalog catalog;
    // Only the first two records get mark "2"; the before hook sets scope 1, and the run then
    // replaces only those two.
    for (int i = 0; i < 5; ++i)
        catalog.add({.description = "Stamp", .mark = i < 2 ? "2" : "0"});
    ScriptedPrompts prompts;
    security::ActivityLog log(catalog.file("log.dat"));
    TReplaceDlg window(
        catalog.browse(), catalog.fields, &catalog.filters, &log, [] { return QStringLiteral("Main"); },
        prompts);
    QStringList calls;
    // The before hook picks the scope through its reference argument and moves to the first record
    // before the run; the after hook only records that it was called.
    window.setHooks({[&](int& scope) {
                         calls.append("before");
                         scope = 1;
                         catalog.browse().first();
                         return true;
                     },
                     [&] { calls.append("after"); }});
    window.show();

    // A date field has no substrings, so checking that mode falls back to the first mode and shows
    // the date editor.
    window.FieldList->setCurrentIndex(catalog.entryOf(column::issued));
    window.Modes.at(search::ReplaceRequest::Substring)->setChecked(true);
    EXPECT_TRUE(window.Modes.first()->isChecked()) << "no substrings in a date";
    EXPECT_TRUE(window.DateEdit->isVisibleTo(&window));
    EXPECT_FALSE(window.ReplaceBtn->isEnabled()) << "a blank date is no value";

    // Auto-increment relabels the second box "Start From:" and hides the one-line text box.
    window.FieldList->setCurrentIndex(catalog.entryOf(column::description));
    window.Modes.at(search::ReplaceRequest::AutoIncrement)->setChecked(true);
    EXPECT_EQ(window.SecondLabel->text(), "Start From:");
    EXPECT_FALSE(window.OneLineEdit->isVisibleTo(&window));
    EXPECT_TRUE(window.ReplaceBtn->isEnabled());
    window.Modes.at(search::ReplaceRequest::Substring)->setChecked(true);
    EXPECT_EQ(window.SecondLabel->text(), "Substring To Replace:");
    // "STAMP" matches "Stamp", so the substring match ignores case.
    window.SecondEdit->setText("STAMP");
    window.OneLineEdit->setText("Cover");

    // answerYes starts false, so the confirmation is answered No and neither hook runs.
    window.ReplaceBtn->click();
    EXPECT_TRUE(calls.isEmpty()) << "answered No";
    prompts.answerYes = true;
    // With a Yes, both hooks run around the run. The two records marked "2" become "Cover", and
    // the three marked "0" keep "Stamp".
    window.ReplaceBtn->click();
    EXPECT_EQ(calls, QStringList({"before", "after"}));
    EXPECT_EQ(prompts.messages.last(),
              "information: 2 records were Replaced.\n0 records failed the Replace.");
    // The log entry takes its database file from the provider passed to the window, which returns
    // "Main".
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().first().DatabaseFile, "Main");
    EXPECT_EQ(log.entries().first().Description, "2 Records Replaced.");
    EXPECT_EQ(catalog.marksOf(column::description),
              QStringList({"Cover=2", "Cover=2", "Stamp=0", "Stamp=0", "Stamp=0"}));

    // The marked records now read "Cover", so the substring finds nothing and a different prompt
    // follows.
    window.ReplaceBtn->click(); // "Cover" holds no "STAMP"
    EXPECT_EQ(prompts.messages.last(), "information: No records were replaced!");
    // The window lives on the stack, so Close must only hide it.
    window.CloseBtn->click();
    EXPECT_FALSE(window.isVisible()) << "closing only hides";
}

// Checks that values the field cannot take give an error before the confirmation, so no hook runs
// and no record changes.
TEST(ReplaceWindow, AValueTheFieldCannotHoldStopsTheRunBeforeAnyRecordChanges)
{
    WindowCatalog catalog;
    for (int year : {1990, 1991})
        catalog.add({.description = "Stamp", .issued = QDate(year, 5, 6)});
    ScriptedPrompts prompts;
    prompts.answerYes = true;
    TReplaceDlg window(catalog.browse(), catalog.fields, &catalog.filters, nullptr, {}, prompts);
    int runs = 0;
    window.setHooks({[&](int& scope) {
                         ++runs;
                         scope = 0;
                         catalog.browse().first();
                         return true;
                     },
                     [] {}});
    window.show();
    window.FromFirst->setChecked(true);
    const QStringList before = catalog.marksOf(column::issued);

    window.FieldList->setCurrentIndex(catalog.entryOf(column::issued));
    // The typed digits fill the date mask as 13/45/2000, which is no real date, yet the Replace
    // button stays enabled.
    QTest::keyClicks(window.DateEdit, "13452000");
    ASSERT_EQ(window.DateEdit->dateText(), "13/45/2000");
    ASSERT_TRUE(window.ReplaceBtn->isEnabled());
    window.ReplaceBtn->click();
    // The only prompt is the error; the Yes answer set up earlier is never asked for.
    EXPECT_EQ(prompts.messages, QStringList({"error: Invalid Date!"})) << "not even asked";
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(catalog.marksOf(column::issued), before) << "no record took today's date";

    window.FieldList->setCurrentIndex(catalog.entryOf(column::description));
    prompts.messages.clear();
    // 101 characters is one more than the field holds. "Ωmega" starts with a character outside the
    // Latin-1 range, and the error must name it.
    for (const QString& text : {QString(101, QLatin1Char('x')), QStringLiteral("Ωmega")}) {
        window.OneLineEdit->setText(text);
        window.ReplaceBtn->click();
    }
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages[0].startsWith("error: This field holds at most 100 characters"));
    EXPECT_TRUE(prompts.messages[1].contains("Ω")) << prompts.messages[1].toStdString();
    EXPECT_EQ(runs, 0);
    // Both records keep their description, so neither rejected value reached a record.
    EXPECT_EQ(catalog.marksOf(column::description), QStringList({"Stamp=2", "Stamp=2"}));
}

// Runs a ReplaceRun directly. "stamp" matches both records. In the first, "Stamp" becomes 90 x's,
// which fits. In the second, replacing 5 of its 25 characters with 90 gives 110, more than the 100
// the field holds, so that record fails and keeps its text.
TEST(ReplaceWindow, ARecordWhoseNewTextWouldNotFitFailsAndKeepsItsText)
{
    WindowCatalog catalog;
    catalog.add({.description = "Stamp"});
    catalog.add({.description = "Stamp" + QString(20, QLatin1Char('y'))});
    const search::ReplaceRequest request{.column = column::description,
                                         .mode = search::ReplaceRequest::Substring,
                                         .substring = "stamp",
                                         .text = QString(90, QLatin1Char('x')),
                                         .fromFirstRecord = true};
    search::ReplaceRun run(catalog.browse(), &catalog.filters);
    // Puts the browse table on its first record before the run, as the before hooks do in the
    // window tests.
    catalog.browse().first();
    // One failed record does not stop the run; it is counted and the run still completes.
    EXPECT_EQ(run.Run(request), search::ReplaceRun::Outcome::Completed);
    EXPECT_EQ(run.ReplacedCount, 1);
    EXPECT_EQ(run.FailedCount, 1);
    EXPECT_EQ(
        catalog.marksOf(column::description),
        QStringList({QString(90, QLatin1Char('x')) + "=2", "Stamp" + QString(20, QLatin1Char('y')) + "=2"}));
}

// A fixture with a template list stored in the session's settings folder and a dialog context over
// the catalog's fields. The context's lambdas give a date format of 0, which one test overrides,
// and an empty list for every column.
struct FilterDialogs : testing::Test
{
    WindowCatalog catalog;
    ScriptedPrompts prompts;
    store::TFilterTemplateList templates{catalog.session.folders.settings};
    FilterDialogContext context{catalog.fields,
                                catalog.session.folders.settings,
                                [] { return 0; },
                                {},
                                [](int) { return QStringList(); }};

    // Binds the templates to the catalog's filters, so saving and loading templates read and write
    // those conditions.
    FilterDialogs() { templates.setContent(&catalog.filters); }
};

TEST_F(FilterDialogs, ConditionsAreAddedEditedAndSavedAsTemplates)
{
    TFilterDlg dialog(catalog.filters, templates, 0, context, prompts);
    // 25 of the 28 fields are offered, since the memo and picture fields are left out.
    EXPECT_EQ(dialog.AllFields->count(), 25) << "no memo, no pictures";
    dialog.AllFields->setCurrentRow(catalog.entryOf(column::cost));
    // A second Add of the same field is ignored, so there is only one condition for each field.
    dialog.AddBtn->click();
    dialog.AddBtn->click();
    ASSERT_EQ(catalog.filters.Count(), 1) << "one condition per field";
    EXPECT_FALSE(dialog.ApplyBtn->isEnabled()) << "an undefined condition cannot be applied";

    // Registered before the Edit click that opens the condition dialog modally. The first OK, with
    // Between and only Value1 filled, gives an error and keeps the dialog open; the second OK is
    // accepted.
    onNextModal<TFieldFilterDlg>([](TFieldFilterDlg* conditions) {
        conditions->Operators.at(search::TFilter::Between)->setChecked(true);
        conditions->Value1->setText("10");
        conditions->OkBtn->click(); // the second value is missing
        conditions->Value2->setText("1234.5");
        conditions->OkBtn->click();
    });
    dialog.EditBtn->click();
    EXPECT_EQ(prompts.messages, QStringList({"error: The Field expression cannot be Empty!"}));
    const search::TFilter& condition = *catalog.filters.Condition(0);
    EXPECT_FALSE(condition.Undefined);
    EXPECT_EQ(condition.FieldKind, search::TFilter::FloatKind);
    // The stored values are rewritten with two decimals and digit grouping, so "1234.5" becomes
    // "1,234.50".
    EXPECT_EQ(condition.Value1, "10.00");
    EXPECT_EQ(condition.Value2, "1,234.50");
    EXPECT_TRUE(condition.HasNumbers);
    EXPECT_TRUE(dialog.ApplyBtn->isEnabled());
    EXPECT_FALSE(dialog.UsedFields->item(0)->icon().isNull()) << "a defined condition is checked";

    // Both saves use the name "Dear". The second gives the duplicate-name error and leaves one
    // template.
    onNextModal<QInputDialog>([](QInputDialog* input) {
        input->setTextValue("Dear");
        input->accept();
    });
    dialog.SaveBtn->click();
    onNextModal<QInputDialog>([](QInputDialog* input) {
        input->setTextValue("Dear");
        input->accept();
    });
    dialog.SaveBtn->click();
    EXPECT_EQ(prompts.messages.last(), "error: Duplicate name - Template Not Saved!");
    ASSERT_EQ(templates.Count(), 1);

    // Remove All clears the conditions, and Edit is disabled with nothing left to edit.
    dialog.RemoveAllBtn->click();
    EXPECT_EQ(dialog.UsedFields->count(), 0);
    EXPECT_FALSE(dialog.EditBtn->isEnabled());
    // The chooser's OK loads the only saved template, which brings back the Between condition.
    onNextModal<TLoadFiltersDlg>([](TLoadFiltersDlg* chooser) {
        EXPECT_EQ(chooser->windowTitle(), "Load Filter Template");
        chooser->OkButton->click();
    });
    dialog.LoadBtn->click();
    ASSERT_EQ(catalog.filters.Count(), 1);
    EXPECT_EQ(catalog.filters.Condition(0)->Value2, "1,234.50");
    EXPECT_EQ(dialog.UsedFields->count(), 1);
}

// Checks the one-of list editing and how the dialog's result maps to the scope the filter should
// take.
TEST_F(FilterDialogs, OneOfListsAndTheScopeAfterClosing)
{
    catalog.filters.AddCondition(column::country);
    // An empty list is rejected. The blank line is dropped from "France, , Italy, Spain". Remove,
    // offered only while the list has the focus, removes the line at the caret, which is "Spain"
    // at the end, leaving France and Italy.
    onNextModal<TFieldFilterDlg>([](TFieldFilterDlg* conditions) {
        conditions->Operators.at(search::TFilter::OneOf)->setChecked(true);
        EXPECT_FALSE(conditions->Value1->isVisibleTo(conditions));
        conditions->OkBtn->click(); // an empty list
        conditions->ValueList->setPlainText("France\n\nItaly\nSpain");
        QTextCursor caret = conditions->ValueList->textCursor();
        caret.movePosition(QTextCursor::End);
        conditions->ValueList->setTextCursor(caret);
        EXPECT_FALSE(conditions->RemoveBtn->isEnabled());
        conditions->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(conditions));
        conditions->ValueList->setFocus();
        EXPECT_TRUE(conditions->RemoveBtn->isEnabled()) << "offered while the list has the focus";
        conditions->RemoveBtn->click();
        conditions->OkBtn->click();
    });
    // The dialog is opened with scope index 2, so the third scope button starts checked.
    TFilterDlg dialog(catalog.filters, templates, 2, context, prompts);
    EXPECT_TRUE(dialog.Scopes.at(2)->isChecked());
    dialog.EditBtn->click();
    EXPECT_EQ(catalog.filters.Condition(0)->Values, QStringList({"France", "Italy"}));
    EXPECT_EQ(prompts.messages, QStringList({"error: The Field expression cannot be Empty!"}));

    // The cases trace scopeAfter. Apply gives scope 1 whatever was chosen. ScopeOnly gives the
    // chosen scope if it differs from the current one, and nothing if they are the same. A
    // rejected dialog gives nothing.
    struct Case
    {
        int result, current, chosen;
        std::optional<int> scope;
    } cases[] = {{TFilterDlg::Apply, 2, 0, 1},
                 {TFilterDlg::ScopeOnly, 0, 2, 2},
                 {TFilterDlg::ScopeOnly, 1, 1, {}},
                 {QDialog::Rejected, 0, 2, {}}};
    for (const Case& test : cases)
        EXPECT_EQ(TFilterDlg::scopeAfter(test.result, test.current, test.chosen), test.scope);
}

// Sets the program's locale for as long as it lives.
class LocaleInForce
{
public:
    // m_before is default-constructed before this body runs, so it captures the default locale in
    // force before the change.
    explicit LocaleInForce(QLocale::Language language, QLocale::Territory territory)
    {
        QLocale::setDefault(QLocale(language, territory));
    }
    // Restores the captured locale; copying is deleted so that the restore runs only once.
    ~LocaleInForce() { QLocale::setDefault(m_before); }
    LocaleInForce(const LocaleInForce&) = delete;
    LocaleInForce& operator=(const LocaleInForce&) = delete;

private:
    QLocale m_before;
};

// Defines the only condition of the filter through the conditions dialog, typing value into its first box,
// and marks every record.
void defineAndApply(FilterDialogs& test, int column, int op, const QString& value)
{
    // Clearing first makes the new condition the only one, at the index that AddCondition returns.
    test.catalog.filters.Clear();
    search::TFilter& condition = *test.catalog.filters.Condition(test.catalog.filters.AddCondition(column));
    const search::SearchField& field = test.catalog.fields.at(test.catalog.entryOf(column));
    onNextModal<TFieldFilterDlg>([op, value](TFieldFilterDlg* conditions) {
        conditions->Operators.at(op)->setChecked(true);
        // A date field's first box is a date editor, which takes its text through setDateText
        // rather than setText.
        if (auto* date = qobject_cast<TDateEdit*>(conditions->Value1))
            date->setDateText(value);
        else
            conditions->Value1->setText(value);
        conditions->OkBtn->click();
    });
    // exec shows the dialog modally, and the callback registered above fills it and clicks OK.
    TFieldFilterDlg(condition, test.catalog.filters, field, test.context, test.prompts).exec();
    // The filter is attached to the browse table and applied, which marks the records: a record
    // that matches shows "=2", and one that does not shows "=0".
    test.catalog.filters.AttachTable(test.catalog.browse());
    test.catalog.filters.ApplyFilter();
}

TEST_F(FilterDialogs, ConditionsReadTheirValuesTheWayTheBoxesWriteThem)
{
    for (double cost : {5.0, 10.0, 1000.0})
        catalog.add({.description = QString::number(cost), .cost = cost});
    {
        // A German money box writes "10,00"; the condition means ten, not a thousand.
        const LocaleInForce german(QLocale::German, QLocale::Germany);
        // Under a German locale "10,00" is stored as typed and read as ten: 5 is unmarked, while
        // 10 and 1000 are marked. "1.000,00" is read as a thousand, so Less leaves only 1000
        // unmarked.
        defineAndApply(*this, column::cost, search::TFilter::GreaterOrEqual, "10,00");
        EXPECT_EQ(catalog.filters.Condition(0)->Value1, "10,00");
        EXPECT_EQ(catalog.marksOf(column::description), QStringList({"5=0", "10=2", "1000=2"}));
        defineAndApply(*this, column::cost, search::TFilter::Less, "1.000,00");
        EXPECT_EQ(catalog.marksOf(column::description), QStringList({"5=2", "10=2", "1000=0"}));
    }
    // The German locale has been restored by now, and the American form "1,000.00" gives the same
    // marks.
    const LocaleInForce american(QLocale::English, QLocale::UnitedStates);
    defineAndApply(*this, column::cost, search::TFilter::Less, "1,000.00");
    EXPECT_EQ(catalog.marksOf(column::description), QStringList({"5=2", "10=2", "1000=0"}));
}

TEST_F(FilterDialogs, ConditionValuesTakeOnlyWhatTheFilterFileHolds)
{
    // Collects the texts of the message boxes that the dialog opens.
    ModalWatcher boxes;
    search::TFilter& condition =
        *catalog.filters.Condition(catalog.filters.AddCondition(column::description));
    TFieldFilterDlg dialog(condition, catalog.filters,
                           catalog.fields.at(catalog.entryOf(column::description)), context, prompts);
    // Text pasted into either value box that the filter file cannot hold is refused, so both boxes
    // stay empty.
    QApplication::clipboard()->setText("Ωmega");
    QTest::keyClick(dialog.Value1, Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText("Москва");
    dialog.ValueList->paste();
    EXPECT_TRUE(dialog.Value1->text().isEmpty());
    EXPECT_TRUE(dialog.ValueList->toPlainText().isEmpty());
    // Each refused paste opens one message box, so the test waits up to 2000 ms for two texts and
    // prints them if the count differs.
    EXPECT_TRUE(QTest::qWaitFor([&boxes] { return boxes.texts().size() == 2; }, 2000))
        << boxes.texts().join("|").toStdString();
}

TEST_F(FilterDialogs, AYearOnlyDateConditionMeansThatYear)
{
    for (int year : {1985, 1990, 1995})
        catalog.add({.description = QString::number(year), .issued = QDate(year, 6, 1)});
    // Format 3 is set both for the catalog and for the dialog context, so the dialog and the
    // filter use the same date format.
    catalog.dateFormat = 3;
    context.dateFormat = [] { return 3; };
    // With the records dated the first of June 1985, 1990 and 1995, "before 1991" marks 1985 and
    // 1990.
    defineAndApply(*this, column::issued, search::TFilter::Less, "1991");
    EXPECT_EQ(catalog.filters.Condition(0)->Value1, "1991");
    EXPECT_EQ(catalog.marksOf(column::description), QStringList({"1985=2", "1990=2", "1995=0"}));
    // "After 1990" marks 1990 as well, so the expectations fit a year read as its first day.
    defineAndApply(*this, column::issued, search::TFilter::Greater, "1990");
    EXPECT_EQ(catalog.marksOf(column::description), QStringList({"1985=0", "1990=2", "1995=2"}));
}

} // namespace

namespace {

// Checks that a close asked for during a non-stop run is refused, stops the run, and that a later
// close frees the window.
TEST(FindWindow, ClosingDuringANonStopSearchStopsItFirst)
{
    WindowCatalog catalog;
    // 3000 records keep the non-stop run going long enough for the queued close to arrive while it
    // runs.
    for (int i = 0; i < 3000; ++i)
        catalog.add({.description = "red", .mark = "0"});
    ScriptedPrompts prompts;
    QPointer<TFindDlg> window = new TFindDlg(
        catalog.browse(), catalog.fields, nullptr, [] { return 0; }, prompts);
    window->show();
    window->NonStopMode->setChecked(true);
    window->TextBox->setEditText("red");
    bool closedDuringRun = false;
    // The window is the context object, so the single shot is dropped if the window is destroyed
    // first. It fires once the run processes events, and a refused close sets the flag.
    QTimer::singleShot(0, window, [&] { closedDuringRun = !window->close(); });
    window->FindBtn->click();
    EXPECT_TRUE(closedDuringRun) << "the window waits for the run";
    ASSERT_FALSE(window.isNull());
    // The stopped run reports nothing found and gives no prompt.
    EXPECT_EQ(window->search().FoundCount, 0) << "the close stopped the run";
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(window->close());
    // The window frees itself by deferred delete, so the posted deletions must be processed before
    // the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace

namespace {

// Applies a filter through ApplyFilterWithProgress with no parent window, first without any
// condition and then with one condition.
TEST(FilterWindow, ApplyingUnderTheProgressWindowMarksEveryRecord)
{
    SearchCatalog catalog;
    catalog.addNumbered(100);
    catalog.filters.AttachTable(catalog.browse());
    ApplyFilterWithProgress(catalog.filters, nullptr);
    // With no condition, applying leaves automatic marking off.
    EXPECT_FALSE(catalog.filters.AutoMarking) << "nothing happens without conditions";
    // The condition is cost at most 50, read as a floating-point value, and 50 of the 100 numbered
    // records are expected to match it.
    catalog.filters.SetCondition(*catalog.filters.Condition(catalog.filters.AddCondition(column::cost)), "50",
                                 {}, search::TFilter::FloatKind, search::TFilter::LessOrEqual);
    ApplyFilterWithProgress(catalog.filters, nullptr);
    EXPECT_TRUE(catalog.filters.AutoMarking);
    EXPECT_EQ(catalog.showScope(store::FilterScope::NormalFilter), 50);
    // No override cursor is left set after the progress window is gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
