/*
 * Tests the dialog that edits the lookup lists behind three form fields of a record table. Each
 * test builds a ListsAndRecords folder, writes the list files it needs, and constructs a TListDlg
 * from the session and the three entries. List contents are checked both through the grid's model
 * and by reading the files back. Modal boxes are answered in advance: ModalWatcher collects
 * message texts and gives the yes/no answer, and InputAnswer handles the next input box; both must
 * exist before the click that raises the box. The grid shows key order and the files record order,
 * so file contents are sorted before comparison.
 */
#include "../editors/EditorTestSupport.h"
#include "../editors/ListFolder.h"
#include "../store/TablePeer.h"
#include "mainwindow/dialogs/RecordTableModel.h"
#include "mainwindow/dialogs/TListDlg.h"
#include "ModalWatcher.h"

#include <algorithm>
#include <map>
#include <optional>
#include <QGroupBox>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <vector>

namespace {

// List file names shared by the entries and by the tests that write, open, lock or pack the lists.
const QString list1 = QStringLiteral("list1.dbf");
const QString list2 = QStringLiteral("list2.dbf");
const QString list3 = QStringLiteral("list3.dbf");

// The lists of three lookup fields and a record table "data.dbf" from the program folder's template.
struct ListsAndRecords : ListFolder
{
    // Field numbers of the record form used as lookup fields; appendRecord passes field + 1 as the
    // column, so country is written to column 3.
    static constexpr int country = 2;
    static constexpr int condition = 5;
    static constexpr int type = 15;

    ListsAndRecords()
    {
        // Each fixture starts from its own copy of the template's data.dbf, so appended records go
        // to this copy and not to the template.
        dbase::copyTable(store::localPath(program.path()), "data.dbf", store::localPath(database.path()),
                         "data.dbf", false);
        // Names the copy as the session's record table; the missing-table test overwrites this to
        // make Update Lists fail.
        session.tableFileName = QStringLiteral("data.dbf");
    }

    static QList<lookup::ListEntry> entries()
    {
        // Order matters: entry 0 (Country, list1) is the one shown first and the one Update Lists
        // returns to; the third value is the field read from each record.
        return {{"Country:", list1, country}, {"Condition:", list2, condition}, {"Type:", list3, type}};
    }

    // One record with these values of its form fields.
    void appendRecord(const std::map<int, QString>& fields) const
    {
        // A fresh handle per call: the record is appended and posted before the dialog is built,
        // so Update Lists sees it.
        dbase::Table records;
        records.open(store::localPath(database.path()), "data.dbf");
        records.append();
        // Fields not named stay empty, which is how the update tests leave Type blank and expect
        // list3 to stay empty.
        for (const auto& [field, value] : fields)
            store::setColumnText(records, field + 1, value);
        records.post();
    }

    // The physical records of a list in use: deleted ones still count until the list is packed.
    int physicalRecords(const QString& name) const
    {
        dbase::Table list;
        list.open(store::localPath(database.path()), store::localPath(name));
        // The highest bookmark shows gaps left by deletions: with Mint (record 1) deleted and Used
        // (record 2) left, it is 2, and after packing Used becomes record 1, so it drops to 1. An
        // empty list gives 0.
        dbase::Table::Bookmark highest = 0;
        for (list.first(); !list.eof(); list.next())
            highest = std::max(highest, list.bookmark());
        return static_cast<int>(highest);
    }
};

QStringList sorted(QStringList values)
{
    // QString's operator< compares code units, so upper case sorts before lower ("CANADA" <
    // "Canada" < "canada") and a leading blank sorts first, the same order the grid is expected to
    // show.
    std::sort(values.begin(), values.end());
    return values;
}

// What the grid shows, top to bottom.
QStringList gridValues(const TListDlg& dialog)
{
    QStringList values;
    // There is no model when the selected list could not be opened; the grid then counts as empty.
    if (const RecordTableModel* model = dialog.model()) {
        for (int row = 0; row < model->rowCount(); ++row)
            values.append(model->data(model->index(row, 0), Qt::DisplayRole).toString());
    }
    return values;
}

int gridRow(const TListDlg& dialog)
{
    // -1 means no current row, as in an empty list.
    return dialog.DBGrid1->currentIndex().isValid() ? dialog.DBGrid1->currentIndex().row() : -1;
}

void setGridRow(TListDlg& dialog, int row)
{
    // Precondition: a list is open, since model() is used directly. Rows are in key order, so row
    // 1 of the list Canada, Cameroon is Canada.
    dialog.DBGrid1->setCurrentIndex(dialog.model()->index(row, 0));
}

// The dialog shown and active, as the user has it.
void show(TListDlg& dialog)
{
    dialog.show();
    dialog.activateWindow();
    // Fails the test if the window system never activates the dialog; the button cases check which
    // widget holds the focus afterwards.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Answers the next input box, noting "caption|prompt|default"; without an answer it is cancelled.
class InputAnswer
{
public:
    // The callback records what was asked before answering, so asked() stays empty when no input
    // box appeared; an empty optional rejects the box as a cancel.
    explicit InputAnswer(std::optional<QString> answer)
        : m_modal([this, answer](QInputDialog* input) {
              m_asked = input->windowTitle() + '|' + input->labelText() + '|' + input->textValue();
              if (answer) {
                  input->setTextValue(*answer);
                  input->accept();
              } else {
                  input->reject();
              }
          })
    {}
    const QString& asked() const { return m_asked; }

private:
    // Declared before m_modal, so it is constructed before the callback that writes it is armed
    // and destroyed after it.
    QString m_asked;
    OnNextModal<QInputDialog> m_modal;
};

TEST(ListDialog, OneEntryPerLookupFieldAndTheFirstListInKeyOrder)
{
    ListsAndRecords folder;
    // Written out of key order to show that the grid sorts by the list's key and not by record
    // order.
    folder.write(list1, {QStringLiteral("Chile"), QStringLiteral("Canada"), QStringLiteral("Cameroon")});
    folder.write(list2, {QStringLiteral("Used"), QStringLiteral("Mint")});
    folder.write(list3, {});
    // Built without show(): construction alone selects entry 0 and fills the grid.
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    EXPECT_EQ(dialog.windowTitle(), "Edit Lists");
    EXPECT_EQ(dialog.property("helpContext").toInt(), 65);
    EXPECT_EQ(dialog.RadioGroup1->title(), "Lists");
    QStringList captions;
    for (const QRadioButton* radio : dialog.RadioGroup1->findChildren<QRadioButton*>())
        captions.append(radio->text());
    EXPECT_EQ(captions, QStringList({"Country:", "Condition:", "Type:"}));
    EXPECT_EQ(dialog.selectedEntry(), 0);
    EXPECT_EQ(gridValues(dialog), QStringList({"Cameroon", "Canada", "Chile"}));
    EXPECT_TRUE(dialog.model()->isReadOnly());
    EXPECT_EQ(gridRow(dialog), 0);

    // Choosing a radio button switches the entry and reloads the grid from that entry's list.
    dialog.RadioGroup1->findChildren<QRadioButton*>()[1]->click();
    EXPECT_EQ(dialog.selectedEntry(), 1);
    EXPECT_EQ(gridValues(dialog), QStringList({"Mint", "Used"}));
    // selectEntry is the programmatic form of the same switch; an empty list gives an empty grid.
    dialog.selectEntry(2);
    EXPECT_TRUE(gridValues(dialog).isEmpty());
}

TEST(ListDialog, AListThatCannotBeOpenedIsReported)
{
    ListsAndRecords folder;
    // list2 is never written, so choosing the second entry fails to open it.
    folder.write(list1, {QStringLiteral("Canada")});
    ModalWatcher watcher;
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    dialog.selectEntry(1);
    EXPECT_EQ(watcher.texts(), QStringList{"Cannot open the file: list2.dbf"});
    EXPECT_EQ(dialog.model(), nullptr);
    // Nothing can be added to a list that is not open.
    const InputAnswer answer(QStringLiteral("Mint"));
    dialog.NewBtn->click();
    // value(1) yields an empty string when there is no second text, so a missing report fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(watcher.texts().value(1), "Could not Add the Item!");
    // The failed add did not create the missing list file.
    EXPECT_FALSE(folder.exists(list2));
}

// --- New, Edit and Delete ---------------------------------------------------------------------------------

struct ButtonCase
{
    const char* name;
    QStringList list; // in record order
    const char* button;
    // Grid row set before the click, in key order; -1 leaves the grid without a current row.
    int row;
    std::optional<QString> input; // the input box's answer; none: cancelled
    bool yes;                     // the answer to the question
    const char* asked;            // the input box or the question
    QStringList listAfter;        // in key order
    // Message expected after the input box or question; an empty string means none.
    const char* error;
    // Current row expected after the click; -1 means none.
    int rowAfter;
};

class ListButtons : public ::testing::TestWithParam<ButtonCase>
{
};

TEST_P(ListButtons, EachChangesTheListAndGivesTheGridTheFocus)
{
    const ButtonCase& c = GetParam();
    ListsAndRecords folder;
    folder.write(list1, c.list);
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    show(dialog);
    // Rows are key-order rows, so in the list Canada, Cameroon row 0 is Cameroon.
    if (c.row >= 0)
        setGridRow(dialog, c.row);
    // Every yes/no box gets the case's answer; the input box is handled separately by InputAnswer.
    ModalWatcher watcher(c.yes ? QMessageBox::Yes : QMessageBox::No);
    const InputAnswer answer(c.input);
    dialog.findChild<QPushButton*>(QLatin1String(c.button))->click();

    QStringList asked = watcher.texts();
    // The input box's record goes first because it opens before any message; an empty record means
    // no input box appeared.
    if (!answer.asked().isEmpty())
        asked.prepend(answer.asked());
    QStringList expected{QString::fromLatin1(c.asked)};
    // Tests the first character, that is, whether an error text was given.
    if (*c.error)
        expected.append(QString::fromLatin1(c.error));
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(gridValues(dialog), c.listAfter);
    // The file is read in record order, so it is sorted before comparing it with the key-ordered
    // expectation.
    EXPECT_EQ(sorted(folder.values(list1)), c.listAfter);
    EXPECT_EQ(gridRow(dialog), c.rowAfter);
    EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
}

// Caption, prompt and default as InputAnswer records them; the New box has an empty default.
const char* const addBox = "Add New Item|New List Item:|";
const char* const deleteQuestion = "Are you sure you want to Delete this Item?";

// Row numbers are in key order. Adding Chile to Canada, Cameroon leaves the current row on the new
// item at row 2; editing row 0 (Cameroon) to Zaire moves it after Canada and the row follows to 1;
// deleting Canada at row 1 of Cameroon, Canada, Chile leaves row 1 on Chile, while deleting the
// last row moves back to row 0. On an empty list Edit and Delete still ask first and then report
// the failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListButtons,
    ::testing::Values(ButtonCase{"NewAddsAndShowsTheItem",
                                 {"Canada", "Cameroon"},
                                 "NewBtn",
                                 0,
                                 "Chile",
                                 false,
                                 addBox,
                                 {"Cameroon", "Canada", "Chile"},
                                 "",
                                 2},
                      ButtonCase{"NewCancelled",
                                 {"Canada", "Cameroon"},
                                 "NewBtn",
                                 1,
                                 {},
                                 false,
                                 addBox,
                                 {"Cameroon", "Canada"},
                                 "",
                                 1},
                      ButtonCase{
                          "NewIntoAnEmptyList", {}, "NewBtn", -1, "Mint", false, addBox, {"Mint"}, "", 0},
                      ButtonCase{"EditChangesTheCurrentItem",
                                 {"Canada", "Cameroon"},
                                 "EditBtn",
                                 1,
                                 "Kanada",
                                 false,
                                 "Edit Item|Modify List Item:|Canada",
                                 {"Cameroon", "Kanada"},
                                 "",
                                 1},
                      ButtonCase{"EditMovesTheItemInKeyOrder",
                                 {"Canada", "Cameroon"},
                                 "EditBtn",
                                 0,
                                 "Zaire",
                                 false,
                                 "Edit Item|Modify List Item:|Cameroon",
                                 {"Canada", "Zaire"},
                                 "",
                                 1},
                      ButtonCase{"EditCancelled",
                                 {"Canada", "Cameroon"},
                                 "EditBtn",
                                 0,
                                 {},
                                 false,
                                 "Edit Item|Modify List Item:|Cameroon",
                                 {"Cameroon", "Canada"},
                                 "",
                                 0},
                      ButtonCase{"EditInAnEmptyList",
                                 {},
                                 "EditBtn",
                                 -1,
                                 "Mint",
                                 false,
                                 "Edit Item|Modify List Item:|",
                                 {},
                                 "Could not Modify the Item!",
                                 -1},
                      ButtonCase{"DeleteAnsweredYes",
                                 {"Canada", "Cameroon", "Chile"},
                                 "DeleteBtn",
                                 1,
                                 {},
                                 true,
                                 deleteQuestion,
                                 {"Cameroon", "Chile"},
                                 "",
                                 1},
                      ButtonCase{"DeleteTheLastRow",
                                 {"Canada", "Cameroon"},
                                 "DeleteBtn",
                                 1,
                                 {},
                                 true,
                                 deleteQuestion,
                                 {"Cameroon"},
                                 "",
                                 0},
                      ButtonCase{"DeleteAnsweredNo",
                                 {"Canada", "Cameroon"},
                                 "DeleteBtn",
                                 0,
                                 {},
                                 false,
                                 deleteQuestion,
                                 {"Cameroon", "Canada"},
                                 "",
                                 0},
                      ButtonCase{"DeleteInAnEmptyList",
                                 {},
                                 "DeleteBtn",
                                 -1,
                                 {},
                                 true,
                                 deleteQuestion,
                                 {},
                                 "Could not Delete the Item!",
                                 -1}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// One button of the locked-record test and the failure text it must give.
struct LockedCase
{
    const char* button;
    const char* error;
};

TEST(ListDialog, AnItemAnotherUserHoldsCannotBeChangedOrDeleted)
{
    for (const LockedCase& c : {LockedCase{"EditBtn", "Could not Modify the Item!"},
                                LockedCase{"DeleteBtn", "Could not Delete the Item!"}}) {
        SCOPED_TRACE(c.button);
        ListsAndRecords folder;
        folder.write(list1, {QStringLiteral("Canada"), QStringLiteral("Cameroon")});
        TListDlg dialog(folder.session, ListsAndRecords::entries());
        setGridRow(dialog, 1); // Canada, record 1
        // Another handle holds the lock on record 1 for the rest of the loop body, so the dialog's
        // edit or delete of that record fails.
        const TablePeer peer = TablePeer::holdingRecordLock(folder.database.path(), list1, 1);
        ASSERT_TRUE(peer.ready());
        // Both answers are armed for either button: Edit uses the input box, Delete the yes/no
        // question.
        ModalWatcher watcher(QMessageBox::Yes);
        const InputAnswer answer(QStringLiteral("Kanada"));
        dialog.findChild<QPushButton*>(QLatin1String(c.button))->click();
        // The last text is the failure, whatever was asked before it.
        EXPECT_EQ(watcher.texts().last(), c.error);
        // The item is unchanged and the current row stays put.
        EXPECT_EQ(gridValues(dialog), QStringList({"Cameroon", "Canada"}));
        EXPECT_EQ(gridRow(dialog), 1);
    }
}

// --- Update Lists -----------------------------------------------------------------------------------------

struct UpdateCase
{
    const char* name;
    std::vector<const char*> countries; // one record each
    // list1 contents before the update.
    QStringList before;
    QStringList after; // in key order
};

class UpdateLists : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(UpdateLists, TheRecordsValuesMissingUnderExactComparisonAreAddedOnce)
{
    const UpdateCase& c = GetParam();
    ListsAndRecords folder;
    folder.write(list1, c.before);
    // Empty lists for the other entries, so they can be opened and filled.
    folder.write(list2, {});
    folder.write(list3, {});
    for (const char* country : c.countries)
        folder.appendRecord({{ListsAndRecords::country, country}, {ListsAndRecords::condition, "Mint"}});
    ModalWatcher watcher;
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    // Starting on the third entry shows that the update returns to entry 0.
    dialog.selectEntry(2);
    // Two runs: the second must add nothing, so values already in the list are not repeated.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        dialog.UpdateBtn->click();
        EXPECT_EQ(sorted(folder.values(list1)), c.after);
        EXPECT_EQ(folder.values(list2), c.countries.empty() ? QStringList() : QStringList{"Mint"});
        EXPECT_TRUE(folder.values(list3).isEmpty());
        EXPECT_EQ(dialog.selectedEntry(), 0);
        EXPECT_EQ(gridValues(dialog), c.after);
    }
    // No failure messages in either run.
    EXPECT_TRUE(watcher.texts().isEmpty());
}

// Country values against list1: SkipsEmptyValuesAndRepeats adds Chile once and neither the blank
// nor Canada, which is already listed; ComparesLetterCase keeps Canada and adds canada and CANADA;
// LeadingBlanksCount adds " Peru" next to Peru; WithoutRecords leaves the list as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateLists,
    ::testing::Values(
        UpdateCase{
            "SkipsEmptyValuesAndRepeats", {"Chile", "", "Chile", "Canada"}, {"Canada"}, {"Canada", "Chile"}},
        UpdateCase{
            "ComparesLetterCase", {"canada", "CANADA", "Canada"}, {"Canada"}, {"CANADA", "Canada", "canada"}},
        UpdateCase{"FillsAnEmptyList", {"Peru", "Chile"}, {}, {"Chile", "Peru"}},
        UpdateCase{"LeadingBlanksCount", {" Peru", "Peru"}, {"Peru"}, {" Peru", "Peru"}},
        UpdateCase{"WithoutRecords", {}, {"Canada"}, {"Canada"}}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST(ListDialogUpdate, AListThatCannotBeOpenedIsReportedAndTheOthersGoOn)
{
    ListsAndRecords folder;
    // list2 is not written, so opening it fails during the update.
    folder.write(list1, {});
    folder.write(list3, {});
    folder.appendRecord({{ListsAndRecords::country, "Peru"}, {ListsAndRecords::type, "Airmail"}});
    ModalWatcher watcher;
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    dialog.UpdateLists();
    // The update words its failure differently from the one given when an entry is selected.
    EXPECT_EQ(watcher.texts(), QStringList{"Could not open file: list2.dbf"});
    EXPECT_EQ(folder.values(list1), QStringList{"Peru"});
    EXPECT_EQ(folder.values(list3), QStringList{"Airmail"});
    EXPECT_EQ(gridValues(dialog), QStringList{"Peru"});
    // No override cursor is left behind after the failed open.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(ListDialogUpdate, AValueLongerThanTheListIsReportedNotShortened)
{
    ListsAndRecords folder;
    // list1 is created by hand with a VALUE column five characters wide, indexed on VALUE, so some
    // values do not fit.
    dbase::createTable(store::localPath(folder.database.path()), "list1.dbf",
                       {{"VALUE", dbase::FieldType::Character, 5, 0}}, {{"IDX", "VALUE", false}});
    // Cameroon has eight characters and cannot fit.
    folder.appendRecord({{ListsAndRecords::country, "Cameroon"}});
    // Seven characters with trailing blanks; the expectation below has it added as Chad, so
    // trailing blanks are not held against the width.
    folder.appendRecord({{ListsAndRecords::country, "Chad   "}});
    ModalWatcher watcher;
    TListDlg dialog(folder.session, {{"Country:", list1, ListsAndRecords::country}});
    dialog.UpdateLists();
    EXPECT_EQ(watcher.texts(),
              QStringList{"1 value(s) of \"Country:\" are longer than the list holds and were not added."});
    EXPECT_EQ(folder.values(list1), QStringList({"Chad"}));
}

TEST(ListDialogUpdate, WithoutTheRecordTableTheListsStayAndTheFirstIsShownAgain)
{
    ListsAndRecords folder;
    folder.write(list1, {QStringLiteral("Canada")});
    // Points the session at a record table that does not exist.
    folder.session.tableFileName = QStringLiteral("missing.dbf");
    TListDlg dialog(folder.session, {{"Country:", list1, ListsAndRecords::country}});
    // Armed after construction, so only messages from the update are collected.
    ModalWatcher watcher;
    dialog.UpdateLists();
    ASSERT_EQ(watcher.texts().size(), 1);
    EXPECT_TRUE(watcher.texts()[0].contains("missing.dbf"));
    // The list file is untouched and the first entry's grid is shown again.
    EXPECT_EQ(gridValues(dialog), QStringList{"Canada"});
    EXPECT_FALSE(QApplication::overrideCursor());
}

// --- Closing --------------------------------------------------------------------------------------------

TEST(ListDialogClose, EveryListIsPacked)
{
    ListsAndRecords folder;
    folder.write(list1, {QStringLiteral("Canada"), QStringLiteral("Cameroon")});
    folder.write(list2, {QStringLiteral("Mint"), QStringLiteral("Used")});
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    ModalWatcher watcher(QMessageBox::Yes);
    dialog.DeleteItem(); // Cameroon, record 2 of list1
    dialog.selectEntry(1);
    dialog.DeleteItem(); // Mint, record 1 of list2
    dialog.selectEntry(0);
    dialog.DeleteItem(); // Canada, record 1 of list1
    // Before closing, Mint's deletion leaves Used at record 2.
    ASSERT_EQ(folder.physicalRecords(list2), 2);
    ASSERT_EQ(folder.values(list2), QStringList{"Used"});
    dialog.CloseBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(watcher.texts(), QStringList(3, deleteQuestion)); // list3 does not exist: nothing to pack
    EXPECT_TRUE(folder.values(list1).isEmpty());
    EXPECT_EQ(folder.values(list2), QStringList{"Used"});
    // Packing renumbered Used to record 1.
    EXPECT_EQ(folder.physicalRecords(list2), 1);
}

TEST(ListDialogClose, AListInUseIsReportedAndTheOthersArePacked)
{
    ListsAndRecords folder;
    folder.write(list1, {QStringLiteral("Canada")});
    folder.write(list2, {QStringLiteral("Mint"), QStringLiteral("Used")});
    TListDlg dialog(folder.session, ListsAndRecords::entries());
    dialog.selectEntry(1);
    ModalWatcher watcher(QMessageBox::Yes);
    dialog.DeleteItem();
    // Another handle keeps list1 open, so packing it on close fails and is reported.
    const TablePeer peer = TablePeer::holdingOpen(folder.database.path(), list1, false);
    ASSERT_TRUE(peer.ready());
    // Rejecting packs the lists just as Close does.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The delete question and one report for list1.
    ASSERT_EQ(watcher.texts().size(), 2);
    EXPECT_TRUE(watcher.texts()[1].contains("list1.dbf")) << watcher.texts()[1].toStdString();
    EXPECT_EQ(folder.values(list2), QStringList{"Used"});
    EXPECT_EQ(folder.physicalRecords(list2), 1);
    EXPECT_FALSE(QApplication::overrideCursor());
}

} // namespace
