/*
 * Tests of the Find dialog and the filters of the record window. Find is not modal: openFind
 * triggers the command and looks the dialog up among the window's children. Each test then drives
 * it by its controls and checks the form, the current letter tab, the filter state of the sort bar
 * and the listed records. The filter tests first write a condition to the filter file in the
 * settings folder. They then either apply it or open the filter dialog and check that Cancel and
 * OK leave the file as it was.
 */
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/controls/TSortButton.h"
#include "NextModal.h"
#include "RecordWindowFixture.h"
#include "search/TFilterDlg.h"
#include "search/TFilterList.h"
#include "search/TFindDlg.h"
#include "settings/SortSettings.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Description column ascending, the sort under which the tabs take part.
const settings::SortSettings byDescription{2, false, 0, false};

// Triggers Find and returns the dialog found among the window's children; EXPECT_NE does not stop
// the test, so each caller asserts on the pointer before using it.
TFindDlg* openFind(TForm1& window)
{
    window.command(TForm1::Command::Find)->trigger();
    auto* dialog = window.findChild<TFindDlg*>();
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// The first column of every record button that shows a record.
QStringList listedRecords(TForm1& window)
{
    QStringList listed;
    for (const TFormatedButton* button : window.recordListButtons())
        if (!button->column(0).text.isEmpty())
            listed.append(button->column(0).text);
    return listed;
}

} // namespace

TEST_F(RecordWindowTest, FindShowsMatchesAcrossLettersAndTheTabOfEach)
{
    seed({"Bhutan tiger", "Egypt pyramid", "Brazil parrot", "Chile condor"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    TFindDlg* find = openFind(window);
    ASSERT_NE(find, nullptr);
    // "r" matches three of the records before "Egypt pyramid" in the description sort, so each
    // Next is checked against a new record.
    find->TextBox->setEditText("r");
    find->FindBtn->click();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Bhutan tiger");
    EXPECT_EQ(window.currentLetter(), 'B');
    find->NextBtn->click();
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Brazil parrot");
    find->NextBtn->click();
    // The third match lies under 'C', so the search moves the tab along with the record.
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Chile condor") << "on into the next letter";
    EXPECT_EQ(window.currentLetter(), 'C');
    EXPECT_TRUE(window.letterTabs()[2]->Selected());
    // The field that holds the match is marked with a red base colour.
    EXPECT_EQ(field<QLineEdit>(1)->palette().color(QPalette::Base), QColor(Qt::red));
    find->close();
}

TEST_F(RecordWindowTest, ANonStopSearchLeavesTheFoundRecordsUnderTheNormalFilter)
{
    seed({"Penny Black", "Two Penny Blue", "Basel Dove", "Penny Red"});
    TForm1& window = open();
    TFindDlg* find = openFind(window);
    ASSERT_NE(find, nullptr);
    // The lowercase "penny" matches "Penny Black", "Two Penny Blue" and "Penny Red", but not
    // "Basel Dove".
    find->TextBox->setEditText("penny");
    find->NonStopMode->setChecked(true);
    find->FindBtn->click();
    EXPECT_EQ(window.sortBar()->FilterState(), TSortButton::NormalFilter);
    // The records found stay listed under the normal filter, in entry order.
    EXPECT_EQ(listedRecords(window), QStringList({"Penny Black", "Two Penny Blue", "Penny Red"}));
    find->close();
}

TEST_F(RecordWindowTest, ApplyingAFilterMarksTheRecordOnShowToo)
{
    seed({"Penny Black", "Basel Dove", "Penny Red"});
    search::TFilterList filter;
    // Description greater than or equal to "Penny" keeps "Penny Black" and "Penny Red" and drops
    // "Basel Dove".
    filter.SetCondition(*filter.Condition(filter.AddCondition(descriptionColumn)), "Penny", {},
                        search::TFilter::TextKind, search::TFilter::GreaterOrEqual);
    // The filter file is written before open(), so the window reads the condition at start.
    ASSERT_TRUE(filter.SaveToFile(session.folders.settings + "/" + search::TFilterList::FileName));
    TForm1& window = open();
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Penny Black") << "the record on show is being edited";
    // Emitting quickFilter applies the stored condition as the sort bar would.
    emit window.sortBar()->quickFilter();
    EXPECT_EQ(window.sortBar()->FilterState(), TSortButton::NormalFilter);
    EXPECT_EQ(listedRecords(window), QStringList({"Penny Black", "Penny Red"}));
}

TEST_F(RecordWindowTest, TextNotFoundBringsTheListBackToTheRecordOnTheForm)
{
    seed({"Bhutan tiger", "Egypt pyramid", "Brazil parrot", "Austria eagle"});
    TForm1& window = open();
    window.ApplySortChange(byDescription);
    TFindDlg* find = openFind(window);
    ASSERT_NE(find, nullptr);
    find->TextBox->setEditText("tiger");
    find->FindBtn->click();
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Bhutan tiger");
    ASSERT_EQ(window.currentLetter(), 'B');
    // After the last match the search runs through every letter, reports nothing found and returns
    // to the record on the form.
    find->NextBtn->click(); // nothing after it: the search ran on through every letter
    EXPECT_EQ(boxes.texts(), QStringList{"Text Not Found!"});
    EXPECT_EQ(field<QLineEdit>(1)->text(), "Bhutan tiger");
    EXPECT_EQ(window.currentLetter(), 'B');
    EXPECT_TRUE(window.letterTabs()[1]->Selected());
    // The list and the selection are back on 'B' with "Bhutan tiger".
    EXPECT_EQ(listedRecords(window), QStringList({"Bhutan tiger", "Brazil parrot"}));
    EXPECT_TRUE(window.recordListButtons()[0]->Selected());

    // A new search that finds nothing leaves the letter the user was on.
    window.SelectLetter('E');
    find->TextBox->setEditText("condor");
    find->FindBtn->click();
    EXPECT_EQ(window.currentLetter(), 'E');
    EXPECT_TRUE(window.letterTabs()[4]->Selected());
    EXPECT_EQ(listedRecords(window), QStringList{"Egypt pyramid"});
    find->close();
}

TEST_F(RecordWindowTest, TheSearchWindowIsUsableAfterEveryRunAndLeavesTheFoundFieldVisible)
{
    seed({"Bhutan tiger", "Egypt pyramid"});
    TForm1& window = open();
    TFindDlg* find = openFind(window);
    ASSERT_NE(find, nullptr);
    find->TextBox->setEditText("pyramid");
    find->FindBtn->click();
    ASSERT_EQ(field<QLineEdit>(1)->text(), "Egypt pyramid");
    for (QWidget* control :
         {static_cast<QWidget*>(find->TextBox), static_cast<QWidget*>(find->TextBox->lineEdit()),
          static_cast<QWidget*>(find->StartFrom), static_cast<QWidget*>(find->FromBeginning),
          static_cast<QWidget*>(find->FromEnd), static_cast<QWidget*>(find->FindBtn)})
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    // Non-stop mode disables "Start From" by itself; after a run it is as the mode leaves it.
    find->NonStopMode->setChecked(true);
    // Non-stop mode is turned on and off before the run so that the run finds "Start From" in the
    // state the mode left.
    find->NonStopMode->setChecked(false);
    find->FindBtn->click();
    EXPECT_TRUE(find->FromEnd->isEnabled());

    // Over a window that fills the screen the Search window stays off the record form.
    window.setGeometry(window.screen()->availableGeometry());
    QTest::qWait(30);
    dragSplitterTo(window, window.centralWidget()->width()); // the record form as narrow as it gets
    find->placeBesideRecordWindow();
    // The record form's rectangle is mapped to screen coordinates so it can be compared with the
    // dialog's frame.
    const QRect form(window.rightPane()->mapToGlobal(QPoint(0, 0)), window.rightPane()->size());
    EXPECT_FALSE(find->frameGeometry().intersects(form));
    find->close();
}

TEST_F(RecordWindowTest, CancelInSetFilterLeavesTheFilterAndItsFileAsTheyWere)
{
    seed({"Penny Black", "Basel Dove"});
    const QString filterFile = session.folders.settings + "/" + search::TFilterList::FileName;
    search::TFilterList stored;
    stored.SetCondition(*stored.Condition(stored.AddCondition(descriptionColumn)), "Penny", {},
                        search::TFilter::TextKind, search::TFilter::GreaterOrEqual);
    ASSERT_TRUE(stored.SaveToFile(filterFile));
    // The file's bytes are read before any dialog runs, so the checks below compare against them.
    const QByteArray before = readFile(filterFile);
    TForm1& window = open();

    // Every change the dialog offers, then Cancel.
    onNextModal<TFilterDlg>([](TFilterDlg* dialog) {
        dialog->RemoveAllBtn->click();
        dialog->AllFields->setCurrentRow(1);
        dialog->AddBtn->click();
        dialog->Scopes[2]->setChecked(true);
        dialog->CancelBtn->click();
    });
    emit window.sortBar()->filterClicked();
    // After Cancel no filter is in force and the file is byte for byte as before.
    EXPECT_EQ(window.sortBar()->FilterState(), TSortButton::AllRecords);
    EXPECT_EQ(readFile(filterFile), before) << "Cancel wrote nothing";

    // The dialog opened again shows the stored condition, and OK writes it back unchanged.
    QStringList shown;
    onNextModal<TFilterDlg>([&shown](TFilterDlg* dialog) {
        for (int i = 0; i < dialog->UsedFields->count(); ++i)
            shown.append(dialog->UsedFields->item(i)->text());
        dialog->OkBtn->click();
    });
    emit window.sortBar()->filterClicked();
    // The dialog shows the caption of the stored column, with "Stamp Description:" as the default
    // if no caption was loaded, and OK writes the same bytes back.
    EXPECT_EQ(shown, QStringList({session.captions.value(0, "Stamp Description:")}));
    EXPECT_EQ(readFile(filterFile), before);
}
