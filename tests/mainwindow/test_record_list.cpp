/*
 * Tests of the record list, the column of record buttons beside the form. They cover paging by the
 * window's page size, letter tabs that count and range the records by first letter under a
 * description sort, and moving across letters with the page and record commands. They also cover
 * the row popup's copy, paste and delete, clicks made after an edit has reordered the sort, the
 * return from the table view, and a sort change that fails. Each test seeds descriptions and opens
 * the window, and most then apply a sort by description. The list is read back through the shown
 * and page helpers, which both yield one text per button.
 */
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/controls/TSortButton.h"
#include "RecordWindowFixture.h"
#include "settings/SortSettings.h"
#include "store/TIndex.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTimer>

namespace {

// The description column ascending: a text sort, so the letter tabs take part.
const settings::SortSettings byDescription{2, false, 0, false};

// Builds count texts of the form "prefix NN", numbered from 1 and padded to two digits, so
// numbered("Stamp", 3) gives "Stamp 01", "Stamp 02", "Stamp 03". The padding keeps text order the
// same as number order, with "Stamp 10" after "Stamp 09". A count below 1 gives an empty list.
QStringList numbered(const QString& prefix, int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts.append(QStringLiteral("%1 %2").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
    return texts;
}

} // namespace

// Adds list helpers to the record window tests; shown and page both return one entry per button,
// so whole pages can be compared with a single EXPECT_EQ.
class RecordListTest : public RecordWindowTest
{
protected:
    // The window's height is found that gives the record list exactly this many buttons.
    void setPageSize(TForm1& window, int size)
    {
        // Grows the height one pixel at a time from the smallest allowed height until the page
        // size matches, giving up at 2000; the assertion that follows fails if no height in that
        // range gives the size.
        for (int height = TForm1::minimumWindowHeight; height < 2000 && window.pageSize() != size; ++height)
            window.resize(window.width(), height);
        ASSERT_EQ(window.pageSize(), size);
    }

    // The first column of every record button, empty ones included.
    QStringList shown(const TForm1& window) const
    {
        QStringList texts;
        for (const TFormatedButton* button : window.recordListButtons())
            texts.append(button->columnCount() > 0 ? button->column(0).text : QString());
        return texts;
    }

    // Takes size texts from all starting at from and pads them with empty texts to the page size,
    // as shown() reports a part-filled page; with 25 texts, page(all, 20, 10) gives "Stamp 21" to
    // "Stamp 25" and five empty texts.
    QStringList page(const QStringList& all, int from, int size) const
    {
        QStringList texts = all.mid(from, size);
        while (texts.size() < size)
            texts.append(QString());
        return texts;
    }
};

TEST_F(RecordListTest, PagingWithoutLetterTabs)
{
    const QStringList all = numbered("Stamp", 25);
    seed(all);
    TForm1& window = open();
    setPageSize(window, 10);
    // With no sort applied the order is the entry order, so no tabs are built and paging runs over
    // all 25 records.
    EXPECT_FALSE(window.LetterTabsActive()) << "entry order has no letters";
    EXPECT_EQ(shown(window), page(all, 0, 10));
    // On the first page First is off while PageDown is on, because 15 records remain beyond the 10
    // shown.
    EXPECT_FALSE(window.command(TForm1::Command::First)->isEnabled());
    EXPECT_TRUE(window.command(TForm1::Command::PageDown)->isEnabled());

    window.LastPage();
    // The last page starts at 20, the last multiple of the page size below the 25 records.
    EXPECT_EQ(window.pageOffset(), 20);
    EXPECT_EQ(shown(window), page(all, 20, 10)) << "records 21 to 25, the rest empty";
    EXPECT_FALSE(window.command(TForm1::Command::PageDown)->isEnabled());
    EXPECT_FALSE(window.command(TForm1::Command::Last)->isEnabled());
    // NextPage on the last page leaves the offset where it is rather than showing a page with no
    // records.
    window.NextPage();
    EXPECT_EQ(window.pageOffset(), 20);
    window.PriorPage();
    EXPECT_EQ(window.pageOffset(), 10);
    window.FirstPage();
    EXPECT_EQ(window.pageOffset(), 0);

    // A click shows the record of its button, which stays down.
    window.recordListButtons()[3]->Click();
    // Button index 3 on the first page is the fourth record, so position counts from 1.
    EXPECT_EQ(window.position(), 4);
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Stamp 04");
    EXPECT_TRUE(window.recordListButtons()[3]->Selected());
}

// Ten records fill one page of ten exactly, so neither NextPage nor LastPage may move to offset
// 10, where no record is left.
TEST_F(RecordListTest, TenRecordsOnAPageOfTenStayOnTheFirstPage)
{
    seed(numbered("Stamp", 10));
    TForm1& window = open();
    setPageSize(window, 10);
    window.NextPage();
    EXPECT_EQ(window.pageOffset(), 0);
    window.LastPage();
    EXPECT_EQ(window.pageOffset(), 0);
}

TEST_F(RecordListTest, LetterTabsCountTheRecordsAndPageOnToTheNextLetter)
{
    QStringList all = numbered("Cameroon", 12);
    all += {"Bhutan", "Brazil", "Egypt", "austria"};
    seed(all);
    TForm1& window = open();
    setPageSize(window, 10);
    // Sorting on the description turns the tabs on and starts on 'A', the first tab.
    window.ApplySortChange(byDescription);
    ASSERT_TRUE(window.LetterTabsActive());
    EXPECT_EQ(window.currentLetter(), 'A');
    // Counts are taken per tab: 12 for 'C', 0 for 'D' with no record, and "austria" under 'A'.
    EXPECT_EQ(window.letterCount('A'), 1) << "lower case counts under its capital";
    EXPECT_EQ(window.letterCount('B'), 2);
    EXPECT_EQ(window.letterCount('C'), 12);
    EXPECT_EQ(window.letterCount('D'), 0);
    EXPECT_EQ(window.letterCount('E'), 1);
    EXPECT_EQ(shown(window), page({"austria"}, 0, 10));

    window.SelectLetter('C');
    // 'C' holds 12 records, so its second page starts at offset 10 and shows "Cameroon 11" and
    // "Cameroon 12" above eight empty buttons.
    window.NextPage();
    EXPECT_EQ(window.pageOffset(), 10);
    EXPECT_EQ(shown(window), page(all.mid(10, 2), 0, 10));
    // On the last page of "C", PgDn selects "D" though it is empty.
    window.NextPage();
    EXPECT_EQ(window.currentLetter(), 'D');
    EXPECT_EQ(window.pageOffset(), 0);
    EXPECT_EQ(shown(window), page({}, 0, 10));
    // Tabs are indexed from 'A' at 0, so index 3 is 'D'.
    EXPECT_TRUE(window.letterTabs()[3]->Selected());
    // PgUp on the first page of "D" shows the last page of "C".
    window.PriorPage();
    EXPECT_EQ(window.currentLetter(), 'C');
    EXPECT_EQ(window.pageOffset(), 10);
}

TEST_F(RecordListTest, NextOnTheLastRecordOfALetterShowsTheNextLettersFirstWhileTheTabStays)
{
    seed({"Bhutan", "Brazil", "Egypt", "Eritrea", "austria"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    window.SelectLetter('B');
    // Under 'B' the buttons hold "Bhutan" and "Brazil", so index 1 is the last record of the
    // letter.
    window.recordListButtons()[1]->Click();
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Brazil");
    // Next stays on at the last record of a tab because later letters still hold records.
    EXPECT_TRUE(window.command(TForm1::Command::Next)->isEnabled());

    window.NextRecord();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Egypt") << "the empty C and D are skipped";
    EXPECT_EQ(window.currentLetter(), 'B');
    EXPECT_TRUE(window.letterTabs()[1]->Selected());
    // Position now gives 1 for "Egypt" though the tab still shows 'B'.
    EXPECT_EQ(window.position(), 1);
    window.NextRecord();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Eritrea");
    EXPECT_FALSE(window.command(TForm1::Command::Next)->isEnabled()) << "nothing after E";

    // Four steps back from "Eritrea" pass "Egypt", "Brazil" and "Bhutan" to "austria", the first
    // record of the sort, where Previous turns off.
    window.PreviousRecord();
    window.PreviousRecord();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Brazil");
    window.PreviousRecord();
    window.PreviousRecord();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "austria");
    EXPECT_FALSE(window.command(TForm1::Command::Previous)->isEnabled());
}

TEST_F(RecordListTest, AnEditThatChangesTheFirstLetterMovesTheCountAndTheSortIsKept)
{
    seed({"Bhutan", "Brazil", "Egypt"});
    {
        TForm1& window = open();
        window.ApplySortChange(byDescription);
        window.SelectLetter('B');
        window.recordListButtons()[0]->Click();
        // The edit is saved by the move to the next record; "Bhutan" becoming "Chile" takes one
        // from 'B' and adds one to 'C'.
        field<QLineEdit>(1)->setText("Chile");
        window.NextRecord();
        EXPECT_EQ(window.letterCount('B'), 1);
        EXPECT_EQ(window.letterCount('C'), 1);
        // The window is closed inside the block so that the open() below builds a new one from the
        // stored files.
        closeWindow();
    }
    // The sort settings file brings the same order back.
    TForm1& window = open();
    EXPECT_EQ(window.sortOrder().sortSettings(), byDescription);
    EXPECT_EQ(window.letterCount('C'), 1);
    // The stored table keeps entry order, so "Chile" takes the place of "Bhutan" rather than
    // moving.
    EXPECT_EQ(storedDescriptions(), QStringList({"Chile", "Brazil", "Egypt"}));
}

TEST_F(RecordListTest, EntryOrderDescendingListsTheNewestFirst)
{
    seed({"Oldest", "Middle", "Newest"});
    TForm1& window = open();
    // Column 0 with the second field true is entry order descending, so the last seeded record
    // comes first.
    window.ApplySortChange(settings::SortSettings{0, true, 0, false});
    EXPECT_EQ(shown(window).mid(0, 3), QStringList({"Newest", "Middle", "Oldest"}));
}

TEST_F(RecordListTest, TheRecordPopupCopiesPastesAndDeletesTheRowItWasOpenedOn)
{
    session.database.recordDeleteMode = 1;
    seed({"Alpha", "Beta", "Gamma"});
    TForm1& window = open();
    // The window opens on record 1, "Alpha", which the delete below must leave on the form.
    ASSERT_EQ(window.position(), 1);
    // The popup answer is queued before the context menu signal is emitted, because the popup runs
    // modally and must find its answer already in place.
    auto popupOn = [&](int row, const QString& item) {
        chooseFromNextPopup(item);
        emit window.recordListButtons()[row]->customContextMenuRequested(QPoint(5, 5));
    };
    // Row 2 holds "Gamma", the third record, and copying it sets the copy buffer flag.
    popupOn(2, "&Copy");
    EXPECT_TRUE(session.copyBufferHoldsRecord);
    // Pasting onto row 1 writes "Gamma" over "Beta" in place instead of inserting a row.
    popupOn(1, "&Paste");
    EXPECT_EQ(storedDescriptions(), QStringList({"Alpha", "Gamma", "Gamma"}));
    // Row 3 is the first empty button after the three records, so pasting there appends a fourth
    // record.
    popupOn(3, "&Paste");
    EXPECT_EQ(storedDescriptions(), QStringList({"Alpha", "Gamma", "Gamma", "Gamma"}))
        << "past the end: a new row";
    // Row 1 now holds the pasted "Gamma", which is deleted, leaving three records.
    popupOn(1, "&Delete");
    EXPECT_EQ(storedDescriptions(), QStringList({"Alpha", "Gamma", "Gamma"}));
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Alpha") << "the shown record stays";
    EXPECT_EQ(shown(window).mid(0, 3), QStringList({"Alpha", "Gamma", "Gamma"}));
    popupOn(5, "&Delete");
    // This message is the only text in boxes, so none of the earlier popup actions showed a
    // message box.
    EXPECT_EQ(boxes.texts(), QStringList({"Empty Record cannot be Deleted."}));
}

TEST_F(RecordListTest, AClickAfterAnEditOfTheSortFieldShowsTheRecordOfTheButton)
{
    // With this setting the description sort builds no tabs, so a single list spans every letter
    // and the rows can shift across the whole sort.
    session.database.letterTabs = 1; // one list for all letters
    seed({"Alpha", "Bravo", "Charlie", "Delta"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    ASSERT_FALSE(window.LetterTabsActive());
    ASSERT_EQ(shown(window).mid(0, 4), QStringList({"Alpha", "Bravo", "Charlie", "Delta"}));
    // Alpha becomes Echo and sorts last: the rows after it move up by one as it is saved.
    field<QLineEdit>(1)->setText("Echo");
    // At the click, index 2 shows "Charlie"; saving "Echo" moves it to the end and "Charlie" rises
    // to index 1. The form shows the record the button held when clicked, and the selection
    // follows that record to its new row.
    window.recordListButtons()[2]->Click();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Charlie");
    EXPECT_EQ(shown(window).mid(0, 4), QStringList({"Bravo", "Charlie", "Delta", "Echo"}));
    EXPECT_TRUE(window.recordListButtons()[1]->Selected());
    EXPECT_EQ(window.position(), 2);
    // Charlie becomes Able and sorts first: the rows before it move down by one.
    field<QLineEdit>(1)->setText("Able");
    // "Able" sorts first, pushing "Bravo" from index 0 to 1; the form shows "Bravo", which is now
    // selected at index 1 and position 2.
    window.recordListButtons()[0]->Click(); // Bravo
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Bravo");
    EXPECT_TRUE(window.recordListButtons()[1]->Selected());
    EXPECT_EQ(window.position(), 2);
}

TEST_F(RecordListTest, AClickAfterAnEditThatMovesTheRecordToAnotherLetterShowsTheRecordOfTheButton)
{
    seed({"Bhutan", "Brazil", "Egypt"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    window.SelectLetter('B');
    window.recordListButtons()[0]->Click();
    field<QLineEdit>(1)->setText("Eritrea"); // leaves "B" as it is saved
    window.recordListButtons()[1]->Click();  // Brazil, the last of "B"
    // The click loads the stored "Brazil" rather than opening a blank record, even though "Brazil"
    // has moved up to index 0 when the save takes "Eritrea" out of 'B'.
    EXPECT_FALSE(window.isNewRecord());
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Brazil");
    EXPECT_TRUE(window.recordListButtons()[0]->Selected());
    EXPECT_EQ(window.letterCount('B'), 1);
}

TEST_F(RecordListTest, ALetterTabShowsItsRecordsWithoutOneLookingSelected)
{
    seed({"Bhutan", "Brazil", "Egypt", "austria"});
    TForm1& window = open();
    // The window is made active first, since keyboard focus, which the loop below checks, is only
    // given within an active window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.ApplySortChange(byDescription);
    window.SelectLetter('B');
    window.recordListButtons()[1]->Click();
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Brazil");
    // Focus is put on the selected button before the tab changes, so that the check below shows
    // the tab change takes it away.
    window.recordListButtons()[1]->setFocus();
    window.letterTabs()[4]->Click(); // "E"
    EXPECT_EQ(shown(window).mid(0, 1), QStringList{"Egypt"});
    // The form still shows "Brazil", which is not under 'E', so no button in the 'E' list may look
    // selected.
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Brazil") << "the form keeps its record";
    for (const TFormatedButton* button : window.recordListButtons()) {
        EXPECT_FALSE(button->Selected());
        EXPECT_FALSE(button->hasFocus()) << "a focused button looks selected";
    }
    window.letterTabs()[1]->Click(); // back to "B"
    // Going back to 'B' selects the button of the record on the form again.
    EXPECT_TRUE(window.recordListButtons()[1]->Selected());
}

TEST_F(RecordListTest, AfterTheTableViewTheListShowsTheTableAsItIs)
{
    seed({"Bhutan", "Brazil", "Egypt"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    window.SelectLetter('B');
    ASSERT_EQ(shown(window).mid(0, 3), QStringList({"Bhutan", "Brazil", ""}));
    // As the table view changes the table: a new row, a changed one.
    window.RunInPlaceOfWindow([](dbase::Table& browse) {
        // The lambda works on the table handed over in place of the window; it adds "Belize" and
        // then renames "Brazil" to "Burundi".
        browse.append();
        store::setColumnText(browse, descriptionColumn, "Belize");
        browse.post();
        // The range is cancelled before the walk from first(), so the scan for "Brazil" is not
        // limited by any range on the table.
        browse.cancelRange();
        browse.first();
        while (!browse.eof() && store::columnText(browse, descriptionColumn) != "Brazil")
            browse.next();
        browse.edit();
        store::setColumnText(browse, descriptionColumn, "Burundi");
        browse.post();
    });
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.currentLetter(), 'B');
    // After the table view the list is read again from the table: it holds three 'B' records in
    // sort order, the form shows "Belize" and the first button is selected.
    EXPECT_EQ(shown(window).mid(0, 4), QStringList({"Belize", "Bhutan", "Burundi", ""}));
    EXPECT_EQ(window.letterCount('B'), 3);
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Belize");
    EXPECT_TRUE(window.recordListButtons()[0]->Selected());
}

TEST_F(RecordListTest, AFailedSortChangeKeepsTheListOnTheLetterOfTheOrderInForce)
{
    seed({"Bhutan", "Brazil", "Egypt", "austria", "Aland"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    ASSERT_EQ(window.letterCount('A'), 2);
    // Another user has the table open: no new index can be made.
    QProcess locker;
    // A helper process opens the table in the database folder and reports "locked" on one line;
    // the test waits for that line so the lock is held before the sort change.
    locker.start(QStringLiteral(RECORD_LOCKER), {session.folders.database, "data.dbf", "2"});
    ASSERT_TRUE(locker.waitForStarted(10000));
    ASSERT_TRUE(locker.waitForReadyRead(10000));
    ASSERT_EQ(locker.readLine().trimmed(), "locked");

    window.SelectLetter('E');
    // The sort change fails with one message box; the old sort stays in force and the list is back
    // on 'A' with only its range shown, not on the 'E' chosen just before.
    window.ApplySortChange(settings::SortSettings{2, true, 0, false}); // by description, descending
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith("Unable to create Index!"));
    EXPECT_EQ(window.sortOrder().sortSettings(), byDescription);
    EXPECT_TRUE(window.LetterTabsActive());
    EXPECT_EQ(window.currentLetter(), 'A');
    EXPECT_TRUE(window.letterTabs()[0]->Selected());
    EXPECT_EQ(shown(window).mid(0, 3), QStringList({"Aland", "austria", ""})) << "the range of A alone";
    EXPECT_EQ(window.letterCount('A'), 2);
    EXPECT_EQ(window.sortBar()->FilterState(), TSortButton::AllRecords);

    // Closing the helper's input comes before waiting up to 10 seconds for it to exit.
    locker.closeWriteChannel();
    EXPECT_TRUE(locker.waitForFinished(10000));
}
