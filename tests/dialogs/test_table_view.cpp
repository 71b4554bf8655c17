/*
 * Tests the table viewer dialog TDbEditDlg over a small stamp catalog. The Viewed fixture opens a
 * database, appends three stamps, makes IDX0 the active tag and shows the dialog over the browse
 * table. Each test then drives the grid, its RecordTableModel and the navigator buttons. Writes
 * are checked with onDisk, which reads the file through a separate table object, so a value counts
 * as written only once its row is posted. Refused input is seen as message box texts collected by
 * ModalWatcher, and nested field editors are answered through onNextModal.
 */
#include "../store/DatabaseFixture.h"
#include "../store/TablePeer.h"
#include "mainwindow/dialogs/RecordTableModel.h"
#include "mainwindow/dialogs/TDbEditDlg.h"
#include "mainwindow/dialogs/TDBNavigator.h"
#include "mainwindow/dialogs/TFieldDlg.h"
#include "ModalWatcher.h"
#include "NextModal.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using Button = TDBNavigator::Button;

// Model column used by the width test. That test asserts that 254 average characters exceed half
// the screen, so this column must be the one clamped.
constexpr int attachment = 23; // 254 characters wide
// Model column 7 carries field 6, so the caption test expects "Caption 6" in this column's header.
constexpr int issued = 7;      // a date

// A catalog of a few stamps, sorted by entry, shown in the table view as the record window hands it over.
struct Viewed : Database
{
    // The readOnly flag goes straight to the dialog. With no captions, the headers fall back to
    // the field names, as the "DESCRIPT" header shows.
    explicit Viewed(bool readOnly = false, const QStringList& captions = {})
    {
        open();
        for (const char* name : {"Penny Black", "Inverted Jenny", "Blue Mauritius"})
            appendStamp(name, {QStringLiteral("notes of %1").arg(name)});
        // The dialog receives the table with this tag active. A later test checks that the tag is
        // still IDX0 after the view has closed.
        folder->browseTable().setActiveTag("IDX0");
        view = std::make_unique<TDbEditDlg>(folder->browseTable(), session.folders.database,
                                            session.tableFileName, store::FirstFieldOffset, readOnly);
        // Captions are set before show, so the column widths computed on showing already account
        // for the header texts.
        view->setCaptions(captions);
        view->show();
    }
    // Tests that close the view and reset it themselves leave view null, so this rejects only a
    // dialog that is still alive.
    ~Viewed()
    {
        if (view)
            view->reject();
    }

    // The reference is valid only while view is alive.
    RecordTableModel& model() const { return *view->model(); }
    QToolButton* button(Button which) const { return view->DBNavigator1->button(which); }
    // The stamp descriptions as the file holds them, read by a table object of its own.
    QStringList onDisk() const
    {
        QStringList values;
        for (const auto& row : tableValues(session.folders.database, session.tableFileName))
            values.append(QString::fromStdString(row[Database::description - 1]));
        return values;
    }

    std::unique_ptr<TDbEditDlg> view;
};

// isVisibleTo the navigator makes the result independent of whether the dialog window itself is on
// screen. The list follows allButtons order, so it can be compared as a list with movingButtons or
// allButtons.
QList<Button> shownButtons(const TDbEditDlg& view)
{
    QList<Button> shown;
    for (Button which : TDBNavigator::allButtons)
        if (view.DBNavigator1->button(which)->isVisibleTo(view.DBNavigator1))
            shown.append(which);
    return shown;
}

} // namespace

// Read-only mode must mark the title, keep only the moving buttons, paint the grid base (192, 192,
// 192), and make the model refuse edits, inserts and deletes. The file must be left unchanged.
TEST(TableView, ReadOnlyShowsOnlyTheMovingButtonsASilverGridAndSaysSo)
{
    Viewed viewed(true);
    TDbEditDlg& view = *viewed.view;
    EXPECT_EQ(view.windowTitle(), "Table Viewer - Read Only Mode");
    EXPECT_EQ(shownButtons(view), TDBNavigator::movingButtons);
    EXPECT_EQ(view.DBGrid1->palette().color(QPalette::Base), QColor(192, 192, 192));
    RecordTableModel& model = viewed.model();
    // The editable flag is missing and setData fails, so both the delegate path and a direct write
    // are blocked.
    EXPECT_FALSE(model.flags(model.index(0, Database::description)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, Database::description), "changed", Qt::EditRole));
    EXPECT_FALSE(model.insertRowAt(0));
    EXPECT_FALSE(model.deleteRow(0));
    EXPECT_EQ(viewed.onDisk(), QStringList({"Penny Black", "Inverted Jenny", "Blue Mauritius"}));
}

TEST(TableView, ReadWriteShowsTheWholeNavigator)
{
    Viewed viewed;
    EXPECT_EQ(viewed.view->windowTitle(), "Table Viewer");
    EXPECT_EQ(shownButtons(*viewed.view), TDBNavigator::allButtons);
    EXPECT_NE(viewed.view->DBGrid1->palette().color(QPalette::Base), QColor(192, 192, 192));
    // A read-write viewer opens maximized.
    EXPECT_TRUE(viewed.view->isMaximized());
}

TEST(TableView, TheRecordNumberAndTheFilterMarkNeverShow)
{
    Viewed viewed;
    QTableView* grid = viewed.view->DBGrid1;
    // Columns 0 and 1 are the record number and filter mark, RECNO and FMARK in the large-table
    // test below. The current cell therefore starts on the first shown column.
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_FALSE(grid->isColumnHidden(Database::description));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), Database::description) << "the first shown column is current";
    EXPECT_EQ(viewed.model().rowCount(), 3);
    EXPECT_EQ(viewed.model().headerData(Database::description, Qt::Horizontal, Qt::DisplayRole), "DESCRIPT");
    EXPECT_EQ(viewed.model().data(viewed.model().index(1, Database::description), Qt::DisplayRole),
              "Inverted Jenny");
    EXPECT_EQ(viewed.model().data(viewed.model().index(2, Database::notes), Qt::DisplayRole),
              "notes of Blue Mauritius");
}

TEST(TableView, TheColumnsAreHeadedByTheCaptionsAndDatesFitTheirColumn)
{
    // One caption per field, 28 in all. captions[0] heads the description column, so caption n
    // lands in column n + 1.
    QStringList captions;
    for (int field = 1; field <= 28; ++field)
        captions.append(QStringLiteral("Caption %1").arg(field));
    captions[0] = QStringLiteral("Stamp Description:");
    Viewed viewed(false, captions);
    RecordTableModel& model = viewed.model();
    EXPECT_EQ(model.headerData(Database::description, Qt::Horizontal, Qt::DisplayRole), "Stamp Description:");
    EXPECT_EQ(model.headerData(issued, Qt::Horizontal, Qt::DisplayRole), "Caption 6");
    QTableView* grid = viewed.view->DBGrid1;
    // The description column is at least as wide as its caption measured in the header font.
    EXPECT_GE(grid->columnWidth(Database::description),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance("Stamp Description:"));
    // The widest date the grid writes fits its column with the cell's margins.
    QStyleOptionViewItem cell;
    cell.initFrom(grid);
    // A focus-frame margin plus one pixel on each side. For example, a metric of 2 gives 2 * (2 +
    // 1) = 6 pixels added to the text width.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, grid) + 1);
    EXPECT_GE(grid->columnWidth(issued), grid->fontMetrics().horizontalAdvance("08/28/2008") + margins);

    // The field editor names its field the same way.
    QString title;
    // The handler is registered before editField opens the editor modally. It records the title
    // and rejects, so editField returns and the test goes on.
    onNextModal<TFieldDlg>([&title](TFieldDlg* editor) {
        title = editor->windowTitle();
        editor->reject();
    });
    // The current row has to be set first, since editField edits the field of the current row.
    grid->setCurrentIndex(model.index(0, Database::description));
    viewed.view->editField(Database::description);
    EXPECT_EQ(title, "Edit Field - Stamp Description:");
}

TEST(TableView, ColumnsWiderThanHalfTheScreenAreNarrowedToHalf)
{
    Viewed viewed;
    QTableView* grid = viewed.view->DBGrid1;
    // For a screen 1920 pixels wide this is 960.
    const int half = viewed.view->screen()->geometry().width() / 2;
    const int averageChar = grid->fontMetrics().averageCharWidth();
    // If 254 average characters fit in half the screen, the clamp is never exercised, so the test
    // stops here instead of passing vacuously.
    ASSERT_GT(254 * averageChar, half) << "the attachment column needs more than half the screen";
    EXPECT_EQ(grid->columnWidth(attachment), half);
    EXPECT_GT(grid->columnWidth(issued), 0);
    EXPECT_LT(grid->columnWidth(issued), half);
    // Every field column from store::FirstFieldOffset on stays within half the screen, not just
    // the attachment column.
    for (int column = store::FirstFieldOffset; column < viewed.model().columnCount(); ++column)
        EXPECT_LE(grid->columnWidth(column), half) << column;
}

TEST(TableView, AChangeInTheGridIsPostedWhenTheRowIsLeftOrTheViewCloses)
{
    Viewed viewed;
    RecordTableModel& model = viewed.model();
    QTableView* grid = viewed.view->DBGrid1;
    // setData only starts editing row 0 and enables Post. The file still holds the old text until
    // the current row moves.
    ASSERT_TRUE(model.setData(model.index(0, Database::description), "Two Penny Blue", Qt::EditRole));
    EXPECT_EQ(model.editingRow(), 0);
    EXPECT_TRUE(viewed.button(Button::Post)->isEnabled());
    EXPECT_EQ(viewed.onDisk().first(), "Penny Black") << "nothing is written before the post";
    // Leaving the row posts it, so the file changes and editing ends.
    grid->setCurrentIndex(model.index(1, Database::description));
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(viewed.onDisk().first(), "Two Penny Blue");

    // The cost uses a thousands separator and reads back as 1234.5. The date is taken month first,
    // giving May 6, 1840.
    ASSERT_TRUE(model.setData(model.index(2, Database::cost), "1,234.50", Qt::EditRole));
    ASSERT_TRUE(model.setData(model.index(2, issued), "05/06/1840", Qt::EditRole));
    // accept posts the pending row 2 and hands the table back open with IDX0 active. table.last()
    // then lands on the third stamp entered.
    viewed.view->accept();
    dbase::Table& table = viewed.folder->browseTable();
    ASSERT_TRUE(table.isOpen()) << "the table is open again for the record window";
    EXPECT_EQ(table.activeTag(), "IDX0");
    table.last();
    EXPECT_EQ(table.asNumber(Database::cost), 1234.5);
    EXPECT_EQ(store::columnDate(table, issued), QDate(1840, 5, 6));
    // The view has already been accepted, so it is dropped here to keep the destructor from
    // rejecting it.
    viewed.view.reset();
}

TEST(TableView, AnUnreadableDateIsRefusedAndCancelDropsTheRowsChanges)
{
    Viewed viewed;
    RecordTableModel& model = viewed.model();
    ModalWatcher boxes;
    // An impossible date is refused with a single message box, and no edit is started.
    EXPECT_FALSE(model.setData(model.index(0, issued), "31/31/1999", Qt::EditRole));
    EXPECT_EQ(boxes.texts().size(), 1);
    ASSERT_TRUE(model.setData(model.index(0, Database::description), "Changed", Qt::EditRole));
    EXPECT_EQ(model.data(model.index(0, Database::description), Qt::DisplayRole), "Changed");
    // Cancel restores the row from the table and ends editing. The following accept therefore has
    // nothing to write.
    viewed.button(Button::Cancel)->click();
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.data(model.index(0, Database::description), Qt::DisplayRole), "Penny Black");
    viewed.view->accept();
    EXPECT_EQ(viewed.onDisk().first(), "Penny Black");
}

TEST(TableView, ATextTheColumnCannotHoldIsRefusedNotCutOrTurnedIntoQuestionMarks)
{
    Viewed viewed;
    RecordTableModel& model = viewed.model();
    ModalWatcher boxes;
    // A character the column's encoding cannot hold, and 101 characters in a 100-wide field, are
    // each refused with their own box instead of being stored altered.
    EXPECT_FALSE(model.setData(model.index(0, Database::description), "Penny Black Ωmega", Qt::EditRole));
    EXPECT_FALSE(
        model.setData(model.index(0, Database::description), QString(101, QLatin1Char('x')), Qt::EditRole));
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts()[0].startsWith("These characters cannot be stored: Ω"));
    EXPECT_TRUE(
        boxes.texts()[1].startsWith("This field holds at most 100 characters; the text would have 101."));
    viewed.view->accept();
    EXPECT_EQ(viewed.onDisk().first(), "Penny Black");
}

TEST(TableView, ARecordLockedByAnotherUserShowsTheEnginesErrorAndIsNotWritten)
{
    Viewed viewed;
    dbase::Table& table = viewed.folder->browseTable();
    table.first();
    // Record number of the first row in IDX0 order. The peer locks this record in data.dbf.
    const auto record = static_cast<int>(table.recordNumber());
    TablePeer peer = TablePeer::holdingRecordLock(viewed.session.folders.database, "data.dbf", record);
    ASSERT_TRUE(peer.ready());
    RecordTableModel& model = viewed.model();
    ModalWatcher boxes;
    // The engine's lock error is shown as it stands, and the row is not left in edit mode.
    EXPECT_FALSE(model.setData(model.index(0, Database::description), "Mine now", Qt::EditRole));
    EXPECT_EQ(boxes.texts(), QStringList("Record locked by another user"));
    EXPECT_FALSE(model.isEditing());
    // Deleting the locked row fails as well and adds a second box.
    EXPECT_FALSE(model.deleteRow(0));
    EXPECT_EQ(boxes.texts().size(), 2);
    // Once the lock is released, the same edit succeeds and postRow writes it.
    peer.release();
    EXPECT_EQ(viewed.onDisk().first(), "Penny Black");
    EXPECT_TRUE(model.setData(model.index(0, Database::description), "Mine now", Qt::EditRole));
    EXPECT_TRUE(model.postRow());
    EXPECT_EQ(viewed.onDisk().first(), "Mine now");
}

TEST(TableView, InsertedRowsAreNumberedAsTheTableNumbersThem)
{
    Viewed viewed;
    RecordTableModel& model = viewed.model();
    // Insert opens a new row at the current row 1. "Inverted Jenny" therefore moves to row 2 and
    // the count becomes 4.
    viewed.view->DBGrid1->setCurrentIndex(model.index(1, Database::description));
    viewed.button(Button::Insert)->click();
    ASSERT_TRUE(model.isInserting());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(2, Database::description), Qt::DisplayRole), "Inverted Jenny");
    ASSERT_TRUE(model.setData(model.index(1, Database::description), "Basel Dove", Qt::EditRole));
    viewed.button(Button::Post)->click();
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.rowCount(), 4);
    // The posted row is appended to the file, so it comes last on disk, while the grid showed it
    // at row 1.
    EXPECT_EQ(viewed.onDisk().last(), "Basel Dove");
    // The file's number column must read exactly 2, 3, 4, 5 for the four records.
    EXPECT_EQ(tableNumbers(viewed.session.folders.database, "data.dbf"), (std::vector<int>{2, 3, 4, 5}));

    // An insert that is cancelled adds nothing to the grid or the file.
    viewed.button(Button::Insert)->click();
    viewed.button(Button::Cancel)->click();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(viewed.onDisk().size(), 4);
}

TEST(TableView, DeleteAsksFirst)
{
    Viewed viewed;
    RecordTableModel& model = viewed.model();
    viewed.view->DBGrid1->setCurrentIndex(model.index(1, Database::description));
    // The first answer is No, so the row stays. setAnswer switches to Yes for the second click.
    ModalWatcher boxes(QMessageBox::No);
    viewed.button(Button::Delete)->click();
    EXPECT_EQ(boxes.texts(), QStringList("Delete record?"));
    EXPECT_EQ(model.rowCount(), 3);
    boxes.setAnswer(QMessageBox::Yes);
    viewed.button(Button::Delete)->click();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(viewed.onDisk(), QStringList({"Penny Black", "Blue Mauritius"}));
    // After deleting row 1, the current index stays on row 1, which now holds "Blue Mauritius".
    EXPECT_EQ(viewed.view->DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1, Database::description), Qt::DisplayRole), "Blue Mauritius");
}

TEST(TableView, TheNavigatorMovesAndEnablesWhatFits)
{
    Viewed viewed;
    QTableView* grid = viewed.view->DBGrid1;
    // On row 0, First has nowhere to go, and Post has nothing to post.
    EXPECT_FALSE(viewed.button(Button::First)->isEnabled());
    EXPECT_FALSE(viewed.button(Button::Post)->isEnabled());
    viewed.button(Button::Last)->click();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_FALSE(viewed.button(Button::Next)->isEnabled());
    viewed.button(Button::Prior)->click();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Edit on row 1 starts editing it. Edit is then disabled and Cancel enabled until the row is
    // left.
    viewed.button(Button::Edit)->click();
    EXPECT_EQ(viewed.model().editingRow(), 1);
    EXPECT_FALSE(viewed.button(Button::Edit)->isEnabled());
    EXPECT_TRUE(viewed.button(Button::Cancel)->isEnabled());
    viewed.button(Button::First)->click();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_FALSE(viewed.model().isEditing()) << "leaving the row ends its edit";

    // A stamp appended outside the view shows only after Refresh rereads the table.
    viewed.appendStamp("Added by the record window");
    viewed.button(Button::Refresh)->click();
    EXPECT_EQ(viewed.model().rowCount(), 4);
}

TEST(TableView, AMemoEditorHasTheScreenAndTheViewComesBackAsItWas)
{
    Viewed viewed;
    TDbEditDlg& view = *viewed.view;
    bool hiddenMeanwhile = false;
    // The handler runs while the notes editor is modal, so it sees the view's state during
    // editing: tag property 1000 and minimized.
    onNextModal<TFieldDlg>([&](TFieldDlg* editor) {
        hiddenMeanwhile = view.property("tag").toInt() == 1000 && view.isMinimized();
        editor->reject();
    });
    view.editField(Database::notes);
    EXPECT_TRUE(hiddenMeanwhile);
    // After the editor closes, the tag is 0 again, and the view is visible, maximized, still hides
    // column 0 and has its usual title.
    EXPECT_EQ(view.property("tag").toInt(), 0);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isMaximized());
    EXPECT_TRUE(view.DBGrid1->isColumnHidden(0));
    EXPECT_EQ(view.windowTitle(), "Table Viewer");
}

TEST(TableView, ATableThatCannotBeOpenedIsReported)
{
    Database db;
    dbase::Table closed;
    ModalWatcher boxes;
    // A closed table over a missing file makes the dialog report the failure and not stay visible.
    TDbEditDlg view(closed, db.session.folders.database, "missing.dbf", store::FirstFieldOffset, false);
    view.show();
    // The wait lets queued events run before the box texts and visibility are checked.
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts(), QStringList("Database could not be open!"));
    EXPECT_FALSE(view.isVisible());
}

// The grid reads the rows it shows, so a large table opens at once and keeps little in memory.
TEST(TableView, ALargeTableIsReadRowByRowAsTheGridShowsIt)
{
    Database db;
    const std::string folder = QFile::encodeName(db.session.folders.database).toStdString();
    // Columns 0 and 1 mirror the record number and filter mark that the viewer hides, so column 2
    // holds NAME.
    dbase::createTable(folder, "large.dbf",
                       {{"RECNO", dbase::FieldType::Numeric, 10, 0},
                        {"FMARK", dbase::FieldType::Character, 1, 0},
                        {"NAME", dbase::FieldType::Character, 20, 0}});
    constexpr int records = 100000;
    {
        dbase::Table table;
        table.open(folder, "large.dbf", true);
        for (int i = 1; i <= records; ++i) {
            table.append();
            table.setNumber(0, i);
            table.setString(2, "stamp " + std::to_string(i));
            table.post();
        }
    }
    dbase::Table table;
    table.open(folder, "large.dbf");
    TDbEditDlg view(table, db.session.folders.database, "large.dbf", store::FirstFieldOffset, false);
    view.show();
    QTest::qWait(20);
    RecordTableModel& model = *view.model();
    EXPECT_EQ(model.rowCount(), records);
    // Right after opening, only rows near the visible ones have been read, far below the 100000 in
    // the file.
    EXPECT_LT(model.cachedRows(), 200);
    view.DBNavigator1->button(Button::Last)->click();
    QTest::qWait(20);
    EXPECT_EQ(model.data(model.index(records - 1, 2), Qt::DisplayRole), "stamp 100000");
    // Rows are zero-based and i starts at 1, so row 50000 holds "stamp 50001".
    EXPECT_EQ(model.data(model.index(records / 2, 2), Qt::DisplayRole), "stamp 50001");
    // Jumping to the end and reading two distant rows leaves the cache within its limit.
    EXPECT_LE(model.cachedRows(), RecordTableModel::cachedRowsLimit);
    view.reject();
}
