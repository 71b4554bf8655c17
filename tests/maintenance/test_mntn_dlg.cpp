/*
 * Drives the maintenance dialog through its buttons on a small catalog. It checks captions,
 * mnemonics, the reminder markers, and what each action logs, changes and records. Modal boxes are
 * answered before the click that raises them: ModalWatcher answers and notes message boxes, and
 * confirmWith scripts the next typed confirmation. The dialog reports what it changed through its
 * DataChanged, IndexesChanged and ListsChanged flags. Its dates go to the ProgramReminders()
 * object, which no Window owns, so tests reset its dates and flag themselves.
 */
#include "DatabaseFixture.h"
#include "maintenance/ReminderDates.h"
#include "maintenance/TMntnDlg.h"
#include "Mnemonics.h"
#include "ModalWatcher.h"
#include "NextModal.h"
#include "security/TLogForm.h"
#include "TablePeer.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A catalog of a few records, the record window's tables closed as the maintenance window finds them, and
// the run's log window.
struct Window
{
    Database db;
    std::unique_ptr<TLogForm> log;
    std::unique_ptr<TMntnDlg> dialog;

    // The database is opened only to add records and is then closed again, so the dialog starts
    // with no table open. records defaults to 3, the count that the backup and restore log lines
    // expect.
    explicit Window(store::FilterScope scope = store::FilterScope::AllRecords, int records = 3)
    {
        db.open();
        db.appendStamps(records);
        db.close();
        // The log window is built first because the dialog is handed a pointer to it. Being
        // declared before dialog, it is also destroyed after it.
        log = std::make_unique<TLogForm>(db.session.folders.settings, db.prompts);
        dialog = std::make_unique<TMntnDlg>(db.session, scope, log.get());
    }
    QStringList logged() const
    {
        QStringList descriptions;
        // Only each entry's description is collected, so tests compare log text alone.
        for (const security::LogEntry& entry : log->log().entries())
            descriptions << entry.Description;
        return descriptions;
    }
};

// Types text into the next "Confirm Action" box and presses OK.
void confirmWith(const QString& typed)
{
    // The handler is registered before the click and runs when the box appears: it types into the
    // box's edit and presses OK, since otherwise the modal box would block the test.
    onNextModal<TDeleteDlg1>([typed](TDeleteDlg1* box) {
        QTest::keyClicks(box->Edit1, typed);
        box->OKBtn->click();
    });
}

} // namespace

TEST(MntnDlg, ButtonsCarryTheirCaptionsAndHints)
{
    Window w;
    TMntnDlg& d = *w.dialog;
    EXPECT_EQ(d.windowTitle(), "Database Maintenance");
    // Each button is paired with its caption, where the ampersand marks its Alt letter, and with
    // its tooltip.
    const QList<QPair<QPushButton*, QStringList>> buttons = {
        {d.ReindexBtn, {"&Reindex Database", "Rebuild All Indexes"}},
        {d.DeleteIndexesBtn, {"Delete &Indexes", "Delete Indexes - Decreases Size Of Index File"}},
        {d.PackBtn, {"&Pack Database", "Remove Deleted Records"}},
        {d.DeleteAllBtn, {"Delete &All Records", "Very Dangerous - Use With Caution"}},
        {d.DeleteSelectedBtn,
         {"&Delete Selected Records", "Delete All Displayed Records (Selected By A Filter)"}},
        {d.RepairBtn, {"Repair Data &File", "Try To Recreate A Corrupt Data File"}},
        {d.BackupBtn, {"&Backup", "Backup Current Data File"}},
        {d.RestoreBtn, {"Re&store", "Restore Current Data File from The Backup File"}},
        {d.EditListsBtn, {"&Edit Lists", "Modify/Create/Delete List Items"}},
        {d.DisplayLogBtn, {"Display &Log", "Display Maintenance Log"}},
    };
    for (const auto& [button, texts] : buttons) {
        EXPECT_EQ(button->text(), texts[0]);
        EXPECT_EQ(button->toolTip(), texts[1]);
    }
    EXPECT_EQ(d.CloseBtn->text(), "&Close");
}

// Alt and a letter presses its button: Alt+C closes the window, Alt+F repairs, Alt+S restores.
TEST(MntnDlg, EveryAltLetterPressesOneControl)
{
    Window w;
    // The clashes come back as text and are joined into the failure message, so a failing run
    // names them.
    const QStringList clashes = clashingMnemonics(*w.dialog);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

TEST(MntnDlg, TheMarkersShowOnlyWhenTheReminderSentTheCollector)
{
    for (bool fromReminder : {false, true}) {
        // The flag is set before the dialog exists, and the dialog is then shown so the markers'
        // visibility can be read.
        maintenance::ProgramReminders().GoToMaintenance = fromReminder;
        Window w;
        // Shown because isVisible is false for any widget whose window is hidden.
        w.dialog->show();
        for (QLabel* marker : {w.dialog->Marker1, w.dialog->Marker2, w.dialog->Marker3}) {
            EXPECT_EQ(marker->isVisible(), fromReminder);
            EXPECT_EQ(marker->text(), ">>");
        }
        w.dialog->hide();
    }
    // Put back to false so that the true from the last pass does not reach later tests.
    maintenance::ProgramReminders().GoToMaintenance = false;
}

// "yes" counts, as the box upper-cases it; "YE" does not, and nothing is done.
TEST(MntnDlg, BackupGoesOnlyWhenYesIsTyped)
{
    for (const char* typed : {"YE", "yes"}) {
        SCOPED_TRACE(typed);
        Window w;
        ModalWatcher boxes;
        // Clearing the dates makes LastBackup zero, so a positive value afterwards shows that this
        // click recorded the backup.
        maintenance::ProgramReminders().dates = {};
        confirmWith(QString::fromLatin1(typed));
        w.dialog->BackupBtn->click();
        // Only the lower-case yes is expected to pass. With YE, no backup file, log line or
        // message box appears.
        const bool done = QByteArray(typed) == "yes";
        EXPECT_EQ(QFile::exists(w.db.backupFile("data.dbf")), done);
        EXPECT_EQ(w.logged(), done ? QStringList("Database Backed Up - 3 records.") : QStringList());
        EXPECT_EQ(boxes.texts().size(), done ? 1 : 0);
        if (done) {
            EXPECT_TRUE(boxes.texts().first().startsWith("Database Backed Up Successfully."));
        }
        EXPECT_EQ(maintenance::ProgramReminders().dates.LastBackup > 0, done);
        // In both outcomes the Close button ends up enabled.
        EXPECT_TRUE(w.dialog->CloseBtn->isEnabled());
    }
}

TEST(MntnDlg, RestoreAnsweredNoLeavesTheListsAndAsksForAReopen)
{
    Window w;
    ModalWatcher boxes(QMessageBox::No);
    // A real backup is made first so there is something to restore. The list files are then
    // overwritten so that the data and backup copies differ.
    ASSERT_TRUE(maintenance::CatalogMaintenance(w.db.session).Backup().succeeded());
    w.db.program.write("DATA/list1.dbf", "changed");
    w.db.program.write("DATA/list1.mdx", "changed");
    w.db.program.write("DATA/BACKUP/list1.dbf", "backed up");
    w.db.program.write("DATA/BACKUP/list1.mdx", "backed up");
    // The typed YES goes to the confirmation box, while ModalWatcher answers the question about
    // lists with No.
    confirmWith("YES");
    w.dialog->RestoreBtn->click();
    EXPECT_EQ(boxes.texts(),
              QStringList({"Do you also want to Restore Lists?\n(Recommended Answer - YES)",
                           "Data File Restored Successfully. Original File Renamed To: TEMP$$$.DBF"}));
    // Because the lists were not restored, the data folder keeps its changed list1.dbf rather than
    // the backed-up one.
    EXPECT_EQ(w.db.read(w.db.file("list1.dbf")), "changed");
    // The restore counts as changing data and indexes, but not lists, since the lists were
    // declined.
    EXPECT_TRUE(w.dialog->DataChanged);
    EXPECT_TRUE(w.dialog->IndexesChanged);
    EXPECT_FALSE(w.dialog->ListsChanged);
    EXPECT_EQ(w.logged(), QStringList("Database Restored from backup - 3 records."));
}

TEST(MntnDlg, DeleteSelectedRecordsNeedsAFilterFirst)
{
    Window w(store::FilterScope::AllRecords);
    ModalWatcher boxes;
    w.dialog->DeleteSelectedBtn->click();
    // The window's scope covers all records, so no filter has selected anything. Only the warning
    // appears and nothing is flagged as changed.
    EXPECT_EQ(boxes.texts(), QStringList("You have to set a Normal or Reversed Filter first!"));
    EXPECT_FALSE(w.dialog->DataChanged);
}

TEST(MntnDlg, ATableInUseEndsWithFunctionFailedAndChangesNothing)
{
    Window w;
    // A second holder keeps data.dbf open, so the pack fails to get the exclusive use the message
    // names.
    TablePeer peer = TablePeer::holdingOpen(w.db.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());
    // The file's bytes are taken before the attempt, to show that the failed pack left them as
    // they were.
    const QByteArray records = w.db.read(w.db.file("data.dbf"));
    ModalWatcher boxes(QMessageBox::Yes);
    w.dialog->PackBtn->click();
    EXPECT_EQ(boxes.texts(),
              QStringList({"Packing the Database may be time consuming. Are you sure you want to do this?",
                           "Function Failed!\nDatabase may be used by someone else - this function requires "
                           "Exclusive Database Use."}));
    EXPECT_EQ(w.db.read(w.db.file("data.dbf")), records);
    EXPECT_FALSE(w.dialog->DataChanged);
    EXPECT_TRUE(w.logged().isEmpty());
}

TEST(MntnDlg, AQuestionAnsweredNoDoesNothing)
{
    Window w;
    ModalWatcher boxes(QMessageBox::No);
    // All three buttons ask first, so answering No to each leaves three boxes, no flag and no log
    // entry.
    for (QPushButton* button : {w.dialog->ReindexBtn, w.dialog->DeleteIndexesBtn, w.dialog->PackBtn})
        button->click();
    EXPECT_EQ(boxes.texts().size(), 3);
    EXPECT_FALSE(w.dialog->DataChanged);
    EXPECT_TRUE(w.logged().isEmpty());
}

TEST(MntnDlg, ReindexAndPackRecordTheMaintenanceDate)
{
    Window w;
    ModalWatcher boxes(QMessageBox::Yes);
    for (QPushButton* button : {w.dialog->ReindexBtn, w.dialog->PackBtn}) {
        // Reset before each button so each is checked on its own: both set the maintenance date
        // and leave the backup date at zero.
        maintenance::ProgramReminders().dates = {};
        button->click();
        EXPECT_GT(maintenance::ProgramReminders().dates.LastMaintenance, 0);
        EXPECT_EQ(maintenance::ProgramReminders().dates.LastBackup, 0);
    }
    EXPECT_EQ(w.logged(), QStringList({"Database Reindexed.", "Database Packed."}));
    EXPECT_TRUE(w.dialog->DataChanged);
}

TEST(MntnDlg, EditListsOpensTheEditorAndAsksForAReload)
{
    Window w;
    int opened = 0;
    // The editor hook is replaced by a counter, so no editor window opens. The click must call it
    // once and flag the lists as changed.
    w.dialog->editLists = [&opened] { ++opened; };
    w.dialog->EditListsBtn->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(w.dialog->ListsChanged);
}
