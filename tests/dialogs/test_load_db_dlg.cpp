/*
 * Tests the Load Database dialog, which lists the databases of the public or a private folder,
 * creates, renames and deletes them, and returns the folder and file chosen to load. Each test
 * builds a Folders fixture, opens its database, and constructs TLoadDbDlg from the session and the
 * open folder. Modal dialogs are answered by handlers armed before the click that raises them:
 * answerEditDialog fills and accepts the edit dialog, answerConfirmation types into the delete
 * confirmation, and ModalWatcher collects message boxes. Security checks are either replaced
 * through setSecurityCheck or answered in the login dialog.
 */
#include "../store/DatabaseFixture.h"
#include "../store/TablePeer.h"
#include "controls/TDeleteDlg1.h"
#include "mainwindow/dialogs/TEditDbDlg.h"
#include "mainwindow/dialogs/TLoadDbDlg.h"
#include "ModalWatcher.h"
#include "NextModal.h"
#include "security/PasswordHash.h"
#include "security/TLoginDlg.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A logged-in user (not the supervisor) with a private folder as settings folder beside the public one;
// the record window has the database of `database` open.
struct Folders : Database
{
    // With openPrivate the record window's database folder is the private one; otherwise it stays
    // on the fixture's folder.
    explicit Folders(bool openPrivate)
    {
        session.supervisor = false;
        // Created beside the fixture's folder under a fixed name and used as the settings folder
        // in either case.
        privateFolder = folderBeside("data0001");
        session.folders.settings = privateFolder;
        if (openPrivate)
            session.folders.database = privateFolder;
    }
    QString privateFolder;
};

QStringList listed(const TLoadDbDlg& dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.DbList->count(); ++i)
        names.append(dialog.DbList->item(i)->text());
    return names;
}

// Arms a handler for the next TEditDbDlg; call it before the click that opens the dialog. Caption
// and file name are read before the fields are overwritten, and the output pointers must outlive
// that dialog.
void answerEditDialog(const QString& name, const QString& description, QString* caption = nullptr,
                      QString* fileName = nullptr)
{
    onNextModal<TEditDbDlg>([=](TEditDbDlg* dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        if (fileName)
            *fileName = dialog->FileNameEdit->text();
        dialog->NameEdit->setText(name);
        dialog->DescriptionEdit->setText(description);
        dialog->accept();
    });
}

// Types the text key by key, as a user would, then presses OK; whether the deletion goes on
// depends on the text.
void answerConfirmation(const QString& typed)
{
    onNextModal<TDeleteDlg1>([=](TDeleteDlg1* dialog) {
        QTest::keyClicks(dialog->Edit1, typed);
        dialog->OKBtn->click();
    });
}

} // namespace

TEST(LoadDatabaseDialog, TheDatabaseTypeAndTheChangingButtonsFollowTheUserAndTheFolder)
{
    struct Case
    {
        const char* name;
        bool supervisor;
        store::PublicAccess access;
        bool openPrivate;
        bool publicChecked;
        bool typeEnabled;
        bool mayChange;
    };
    using Access = store::PublicAccess;
    // Read per row: a supervisor gets the public type fixed and may change it; users on the public
    // folder may switch type but not change it, whatever their access; a user on a private folder
    // may change; without public access the private type is fixed.
    for (const Case& c : {
             Case{"supervisor", true, Access::ReadWrite, false, true, false, true},
             Case{"user on the public folder", false, Access::ReadWrite, false, true, true, false},
             Case{"read-only user on the public folder", false, Access::ReadOnly, false, true, true, false},
             Case{"user on a private folder", false, Access::ReadWrite, true, false, true, true},
             Case{"user without public access", false, Access::None, false, false, false, true},
         }) {
        SCOPED_TRACE(c.name);
        Folders db(c.openPrivate);
        db.session.supervisor = c.supervisor;
        db.session.publicAccess = c.access;
        db.open();
        TLoadDbDlg dialog(db.session, *db.folder);
        EXPECT_EQ(dialog.PublicBtn->isChecked(), c.publicChecked);
        EXPECT_EQ(dialog.PrivateBtn->isChecked(), !c.publicChecked);
        EXPECT_EQ(dialog.DbType->isEnabled(), c.typeEnabled);
        EXPECT_EQ(dialog.NewBtn->isEnabled(), c.mayChange);
        // Edit and Delete also need a listed database to act on.
        const bool listed = dialog.DbList->count() > 0;
        EXPECT_EQ(dialog.EditBtn->isEnabled(), c.mayChange && listed);
        EXPECT_EQ(dialog.DeleteBtn->isEnabled(), c.mayChange && listed);
        EXPECT_EQ(dialog.windowTitle(), "Load Database");
    }
}

TEST(LoadDatabaseDialog, SwitchingTypesListsTheOtherFolderAndShowsTheRealFileName)
{
    Folders db(false);
    db.open();
    TLoadDbDlg dialog(db.session, *db.folder);
    EXPECT_EQ(listed(dialog), QStringList("data.dbf"));
    EXPECT_EQ(dialog.RealFileName->text(), db.session.folders.publicDatabase + "/data.dbf") << "as on disk";

    // Checking the private button alone re-lists, without any other call.
    dialog.PrivateBtn->setChecked(true);
    EXPECT_TRUE(listed(dialog).isEmpty()) << "the private folder has no databases yet";
    EXPECT_TRUE(dialog.RealFileName->text().isEmpty());
    EXPECT_TRUE(dialog.NewBtn->isEnabled());
    EXPECT_FALSE(dialog.EditBtn->isEnabled());
    EXPECT_FALSE(dialog.DeleteBtn->isEnabled());

    QString caption;
    answerEditDialog("My stamps", "Kept at home", &caption);
    dialog.NewBtn->click();
    EXPECT_EQ(caption, "Create New Database");
    EXPECT_EQ(listed(dialog), QStringList("My stamps"));
    EXPECT_EQ(dialog.DbList->currentRow(), 0);
    // The new database gets the first numbered file name, data_1.dbf, in the private folder, and
    // becomes the current row.
    EXPECT_EQ(dialog.RealFileName->text(), db.privateFolder + "/data_1.dbf");
    EXPECT_TRUE(dialog.EditBtn->isEnabled());
    EXPECT_TRUE(QFile::exists(db.privateFolder + "/data_1.dbf"));

    dialog.PublicBtn->setChecked(true);
    EXPECT_EQ(listed(dialog), QStringList("data.dbf"));
    // Back on the public folder this user may no longer create.
    EXPECT_FALSE(dialog.NewBtn->isEnabled());
}

TEST(LoadDatabaseDialog, EditChangesTheNameShownAndDoubleClickEditsToo)
{
    Folders db(false);
    // Only a supervisor may change the public database.
    db.session.supervisor = true;
    db.open();
    TLoadDbDlg dialog(db.session, *db.folder);
    QString caption;
    QString fileName;
    answerEditDialog("Main catalog", "All of it", &caption, &fileName);
    dialog.EditBtn->click();
    EXPECT_EQ(caption, "Edit Database Information");
    // The edit dialog shows the stored file name while the list shows the database name.
    EXPECT_EQ(fileName, "data.dbf");
    EXPECT_EQ(listed(dialog), QStringList("Main catalog"));

    answerEditDialog("Renamed again", {});
    QListWidgetItem* item = dialog.DbList->item(0);
    // A double-click on the item opens the same edit dialog.
    emit dialog.DbList->itemDoubleClicked(item);
    EXPECT_EQ(listed(dialog), QStringList("Renamed again"));
    dialog.reject();
    // The rename is stored in the folder even though the dialog is rejected afterwards.
    EXPECT_EQ(db.folder->databaseName(), "Renamed again");
}

TEST(LoadDatabaseDialog, DeleteNeedsYesTypedAndThePassedSecurityCheck)
{
    struct Case
    {
        const char* typed;
        bool securityPassed;
        bool deleted;
    };
    // Only the full word reaches the security check; a failed check or a partial word keeps the
    // database.
    for (const Case& c : {Case{"YE", true, false}, Case{"yes", false, false}, Case{"yes", true, true}}) {
        SCOPED_TRACE(c.typed);
        Folders db(true);
        db.open();
        TLoadDbDlg dialog(db.session, *db.folder);
        answerEditDialog("Spare", {});
        dialog.NewBtn->click();
        ASSERT_EQ(listed(dialog), QStringList({"data.dbf", "Spare"}));
        bool asked = false;
        // Replaces the log-in check with a stub that records the call.
        dialog.setSecurityCheck([&] {
            asked = true;
            return c.securityPassed;
        });
        ModalWatcher boxes;
        answerConfirmation(c.typed);
        // Row 1 is Spare, file data_1.dbf.
        dialog.DbList->setCurrentRow(1);
        dialog.DeleteBtn->click();
        EXPECT_EQ(asked, QString(c.typed) == "yes");
        EXPECT_EQ(listed(dialog), c.deleted ? QStringList("data.dbf") : QStringList({"data.dbf", "Spare"}));
        EXPECT_EQ(QFile::exists(db.privateFolder + "/data_1.dbf"), !c.deleted);
        EXPECT_EQ(boxes.texts(), c.deleted ? QStringList("Table Deleted.") : QStringList());
    }
}

TEST(LoadDatabaseDialog, WithPasswordsInForceADeletionNeedsTheSecurityCheckOfTheLogIn)
{
    struct Case
    {
        const char* password; // nullptr: no password is in force, and nothing is asked
        bool deleted;
    };
    // The supervisor password is the hash of boss: typing Boss fails, so the comparison keeps
    // letter case; without a password in force no check is shown.
    for (const Case& c : {Case{nullptr, true}, Case{"Boss", false}, Case{"boss", true}}) {
        SCOPED_TRACE(c.password ? c.password : "no password");
        Folders db(true);
        db.session.program.passwordMode = c.password ? 0 : 1;
        db.session.program.supervisorPassword = security::HashPassword("boss");
        db.open();
        TLoadDbDlg dialog(db.session, *db.folder);
        answerEditDialog("Spare", {});
        dialog.NewBtn->click();
        QString caption;
        QTimer* login = onNextModal<TLoginDlg>([&](TLoginDlg* check) {
            caption = check->windowTitle();
            QTest::keyClicks(check->PasswordEdit, c.password);
            check->OKBtn->click();
        });
        ModalWatcher boxes;
        answerConfirmation("yes");
        dialog.DbList->setCurrentRow(1);
        dialog.DeleteBtn->click();
        // No login dialog appears in this case, so the armed handler is stopped and cannot answer
        // a later modal.
        if (!c.password)
            login->stop();
        EXPECT_EQ(caption, c.password ? "Security Check" : "");
        EXPECT_EQ(QFile::exists(db.privateFolder + "/data_1.dbf"), !c.deleted);
        EXPECT_FALSE(db.session.supervisor) << "the check puts no one else in charge";
    }
}

TEST(LoadDatabaseDialog, TheOpenTableAndOneInUseElsewhereAreNotDeleted)
{
    Folders db(true);
    db.open();
    TLoadDbDlg dialog(db.session, *db.folder);
    answerEditDialog("Shared", {});
    dialog.NewBtn->click();
    // Row 0 is the table the record window has open and row 1 is held open by another handle; both
    // deletions are refused with the same message.
    TablePeer peer = TablePeer::holdingOpen(db.privateFolder, "data_1.dbf", false);
    ASSERT_TRUE(peer.ready());
    ModalWatcher boxes;
    for (int row : {0, 1}) {
        dialog.DbList->setCurrentRow(row);
        dialog.DeleteBtn->click();
    }
    EXPECT_EQ(boxes.texts(), QStringList(2, "Table in use - cannot be deleted at this time!"));
    EXPECT_EQ(listed(dialog).size(), 2);
}

TEST(LoadDatabaseDialog, NewRefusesWhenAll999NamesAreListed)
{
    Folders db(true);
    db.open();
    dbase::Table& list = db.folder->tableList();
    // Fills data_1 to data_999, so together with data.dbf 1000 entries are listed and no numbered
    // name is free.
    for (int n = 1; n <= 999; ++n) {
        list.append();
        store::setColumnText(list, store::tablelist::fileNameColumn, QStringLiteral("data_%1.dbf").arg(n));
        list.post();
    }
    TLoadDbDlg dialog(db.session, *db.folder);
    ASSERT_EQ(dialog.DbList->count(), 1000);
    ModalWatcher boxes;
    answerEditDialog("One too many", {});
    dialog.NewBtn->click();
    EXPECT_EQ(boxes.texts(),
              QStringList("Cannot Create a new Table! You have reached the limit of 999 per user."));
    // Nothing was added after the refusal.
    EXPECT_EQ(dialog.DbList->count(), 1000);
}

TEST(LoadDatabaseDialog, LoadChoosesTheSelectedTableAndCreatesItWhenMissing)
{
    Folders db(false);
    db.open();
    dbase::Table& list = db.folder->tableList();
    // A database listed in the table list whose file does not exist yet.
    list.append();
    store::setColumnText(list, store::tablelist::fileNameColumn, "data_5.dbf");
    store::setColumnText(list, store::tablelist::databaseNameColumn, "Listed only");
    list.post();
    {
        TLoadDbDlg dialog(db.session, *db.folder);
        ASSERT_EQ(listed(dialog), QStringList({"data.dbf", "Listed only"}));
        dialog.DbList->setCurrentRow(1);
        dialog.LoadBtn->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenFolder(), db.session.folders.publicDatabase);
        EXPECT_EQ(dialog.chosenFileName(), "data_5.dbf");
        // Loading created the missing table, with its .dbt file beside it.
        EXPECT_TRUE(QFile::exists(db.file("data_5.dbt")));
        EXPECT_EQ(db.folder->databaseName(), "data.dbf") << "the table list is back on the open table";
    }
    {
        TLoadDbDlg dialog(db.session, *db.folder);
        dialog.PrivateBtn->setChecked(true);
        // Cancelling after a type switch chooses nothing and leaves the table list as it was.
        dialog.CancelBtn->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.chosenFileName().isEmpty());
        EXPECT_EQ(db.folder->databaseName(), "data.dbf");
    }
    // The browse table still takes records after both dialogs; the appended stamp is record 2.
    db.appendStamps(1);
    EXPECT_EQ(recordNumbers(db.folder->browseTable()), (std::vector<int>{2}));
}
