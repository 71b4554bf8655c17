/*
 * Drives the security windows as a person would: the log-in window, the user accounts list with
 * its account editor, and the password window. WindowAnswers takes one function per expected
 * window of a type and runs it on that dialog, so a test sets up its answers first and then opens
 * the window. ModalAnswers and ModalWatcher do the same for input and message boxes, and
 * ScriptedPrompts answers and records questions. After each action the tests check the session,
 * users.lst and the folders on disk.
 */
#include "AnsweredBoxes.h"
#include "Installation.h"
#include "ModalAnswers.h"
#include "ScriptedPrompts.h"
#include "security/PasswordHash.h"
#include "security/TLoginDlg.h"
#include "security/TPasswordDlg.h"
#include "security/TUserDlg.h"
#include "security/TUserLstDlg.h"
#include "security/UserFolders.h"
#include "WindowAnswers.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using security::LogInResult;
using security::TUserRec;

settings::ProgramSettings securitySettings(int passwordMode, int usersCount,
                                           const QString& supervisorPassword)
{
    settings::ProgramSettings program;
    program.passwordMode = passwordMode;
    program.usersCount = usersCount;
    program.supervisorPassword = supervisorPassword;
    return program;
}

// The account is added through UpdateAccounts to the file as it stands on disk. ASSERT_EQ returns
// only from this helper when the write fails.
void addAccount(const Installation& install, const QString& name, const QString& userId,
                const QString& password, quint8 access = TUserRec::AccessReadWrite,
                quint8 status = TUserRec::StatusActive)
{
    ASSERT_EQ(security::UpdateAccounts(install.dataRoot(), install.programFolder(),
                                       [&](security::TUserList& users) {
                                           return users.AddUser(name, userId, access, status, password);
                                       }),
              security::AccountsUpdate::Written);
}

// The ID is typed only when its field is visible. In the one-user form the field is hidden and
// already holds "Supervisor", so only the password is typed. keyClicks makes the fields' maxLength
// apply just as it would to a person typing.
std::function<void(TLoginDlg*)> logIn(const QString& userId, const QString& password)
{
    return [=](TLoginDlg* dialog) {
        if (dialog->UserIdEdit->isVisible())
            QTest::keyClicks(dialog->UserIdEdit, userId);
        QTest::keyClicks(dialog->PasswordEdit, password);
        dialog->OKBtn->click();
    };
}

std::function<void(TPasswordDlg*)> typePassword(const QString& password)
{
    return [=](TPasswordDlg* dialog) {
        QTest::keyClicks(dialog->PasswordEdit, password);
        dialog->OKBtn->click();
    };
}

TEST(LoginWindow, OneUserAndMultiUserForms)
{
    struct Case
    {
        int passwordMode;
        int usersCount;
        bool idShown;
        bool passwordShown;
        const char* focused;
    };
    // One user with passwords shows only the password field and gives it focus. Many users with
    // passwords ask for both. Many users without passwords hide the password field, so only the ID
    // is asked for.
    const Case cases[] = {
        {0, 0, false, true, "PasswordEdit"},
        {0, 1, true, true, "UserIdEdit"},
        {1, 1, true, false, "UserIdEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passwordMode << c.usersCount);
        Installation install(securitySettings(c.passwordMode, c.usersCount, "x"));
        TLoginDlg dialog(install.session);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        // The short wait after activating the window lets focus settle before focusWidget is read.
        QTest::qWait(20);
        EXPECT_EQ(dialog.windowTitle(), "Login");
        EXPECT_EQ(dialog.UserIdEdit->isVisible(), c.idShown);
        EXPECT_EQ(dialog.UserIdLabel->isVisible(), c.idShown);
        EXPECT_EQ(dialog.PasswordEdit->isVisible(), c.passwordShown);
        EXPECT_EQ(dialog.PasswordLabel->isVisible(), c.passwordShown);
        EXPECT_EQ(dialog.UserIdEdit->text(), c.idShown ? "" : "Supervisor");
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_EQ(dialog.focusWidget()->objectName(), c.focused);
        EXPECT_EQ(dialog.PasswordEdit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.PasswordEdit->maxLength(), 20);
        EXPECT_EQ(dialog.UserIdEdit->maxLength(), 10);
    }
}

TEST(LoginWindow, TheGatePutsTheLogInInForceAndTellsTheThreeOutcomesApart)
{
    struct Case
    {
        const char* userId;
        const char* password;
        LogInResult result;
    };
    const Case cases[] = {
        {"anna", "tulip", LogInResult::Ok},
        {"anna", "lily", LogInResult::Failed},
        {"bernd", "rose", LogInResult::AccountInactive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        // Passwords are required with many users, so StartupLogin opens the window once for every
        // row.
        Installation install(securitySettings(0, 1, security::HashPassword("boss")));
        // Anna's account is read-only, so a successful log-in shows up as read-only public access
        // in the session.
        addAccount(install, "Anna", "anna", "tulip", TUserRec::AccessReadOnly);
        addAccount(install, "Bernd", "bernd", "rose", TUserRec::AccessReadWrite, TUserRec::StatusNotActive);
        WindowAnswers<TLoginDlg> answers({logIn(c.userId, c.password)});
        EXPECT_EQ(TLoginDlg::StartupLogin(install.session), c.result);
        EXPECT_EQ(answers.answered(), 1);
        // Only Ok moves the session to Anna. A failed or inactive log-in ends in the supervisor's
        // state: no user ID, read-write access and the DATA folder.
        const bool in = c.result == LogInResult::Ok;
        EXPECT_EQ(install.session.supervisor, !in);
        EXPECT_EQ(install.session.currentUserId, in ? "anna" : "");
        EXPECT_EQ(install.session.publicAccess,
                  in ? store::PublicAccess::ReadOnly : store::PublicAccess::ReadWrite);
        EXPECT_EQ(install.session.folders.settings, in ? install.inRoot("data0001") : install.inRoot("DATA"));
    }
}

TEST(LoginWindow, TheSecurityCheckAsksOnlyWithPasswordsInForceAndChangesNothing)
{
    {
        // With passwords off, SecurityCheck passes without opening the window.
        Installation install(securitySettings(1, 1, "boss"));
        WindowAnswers<TLoginDlg> answers({logIn("Supervisor", "")});
        EXPECT_TRUE(TLoginDlg::SecurityCheck(install.session));
        EXPECT_EQ(answers.answered(), 0);
    }
    // With passwords in force the window opens under the caption "Security Check". Anna's own
    // password passes, and the supervisor's password typed for Anna fails.
    for (const auto& [password, passed] : {std::pair{"tulip", true}, std::pair{"boss", false}}) {
        Installation install(securitySettings(0, 1, security::HashPassword("boss")));
        addAccount(install, "Anna", "anna", "tulip");
        // The session belongs to another user with no access, so it is easy to see that the check
        // leaves all of it unchanged, whatever the answer.
        install.session.supervisor = false;
        install.session.currentUserId = "carla";
        install.session.publicAccess = store::PublicAccess::None;
        WindowAnswers<TLoginDlg> answers({logIn("anna", password)});
        EXPECT_EQ(TLoginDlg::SecurityCheck(install.session), passed);
        EXPECT_EQ(answers.captions(), QStringList("Security Check"));
        EXPECT_EQ(install.session.currentUserId, "carla");
        EXPECT_EQ(install.session.publicAccess, store::PublicAccess::None);
        EXPECT_EQ(install.session.folders.settings, install.inRoot("DATA"));
    }
}

TEST(UserAccountsWindow, NewAccountsGetTheirNumberAndFolders)
{
    Installation install;
    // Three accounts are made and Anna is then deleted, which frees number 1 and data0001. The new
    // account fills that gap rather than taking number 4.
    addAccount(install, "Anna", "anna", "");
    addAccount(install, "Bernd", "bernd", "");
    addAccount(install, "Carla", "carla", "");
    ASSERT_EQ(security::UpdateAccounts(install.dataRoot(), install.programFolder(),
                                       [](security::TUserList& users) {
                                           users.DeleteUser(users.FindByName("Anna"));
                                           return true;
                                       }),
              security::AccountsUpdate::Written);
    ScriptedPrompts prompts;
    // The window reads users.lst itself, and its changes reach the file at once, as
    // install.accounts() shows after each click.
    TUserLstDlg window(install.dataRoot(), install.programFolder(), prompts);
    EXPECT_EQ(window.windowTitle(), "User Accounts");
    bool preset = false;
    WindowAnswers<TUserDlg> answers({[&](TUserDlg* account) {
        // A new account starts active and read-write, with no folder field shown; the folder
        // appears only after saving, as data0001.
        preset = account->ActiveBtn->isChecked() && account->ReadWriteBtn->isChecked() &&
                 !account->DataDirEdit->isVisible();
        QTest::keyClicks(account->NameEdit, "Dora");
        QTest::keyClicks(account->UserIdEdit, "dora");
        QTest::keyClicks(account->PasswordEdit, "violet");
        account->ReadOnlyBtn->click();
        account->accept();
    }});
    window.NewBtn->click();
    EXPECT_TRUE(preset);
    ASSERT_EQ(window.UserList->count(), 3);
    EXPECT_EQ(window.UserList->item(0)->text(), "Bernd");
    // After saving, the new account is the selected item.
    EXPECT_EQ(window.UserList->currentItem()->text(), "Dora");
    const security::TUserList users = install.accounts();
    const int dora = users.FindByID("dora");
    ASSERT_GE(dora, 0);
    EXPECT_EQ(users.at(dora).Number, 1);
    EXPECT_EQ(users.at(dora).DataDir, "data0001");
    EXPECT_EQ(users.at(dora).Access, TUserRec::AccessReadOnly);
    EXPECT_TRUE(security::PasswordMatches(users.at(dora).Password, "violet"));
    // Saving a new account also makes its folders, including BACKUP.
    EXPECT_TRUE(QFileInfo(install.inRoot("data0001/BACKUP")).isDir());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
}

TEST(UserAccountsWindow, TheAccountWindowKeepsBadAnswersOpen)
{
    Installation install;
    addAccount(install, "Anna", "anna", "");
    ScriptedPrompts prompts;
    TUserLstDlg window(install.dataRoot(), install.programFolder(), prompts);
    struct Case
    {
        const char* name;
        const char* userId;
        const char* warning; // nullptr: the window stays open without a word
    };
    // An empty name or an empty ID keeps the window open without a box. A name or ID already in
    // use brings a warning, and the ID "Supervisor" also counts as taken.
    const Case cases[] = {
        {"", "x", nullptr},
        {"x", "", nullptr},
        {"Anna", "other", "A user with this Name already exists!"},
        {"Other", "anna", "This User ID is already in use!"},
        {"Other", "Supervisor", "This User ID is already in use!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stayedOpen = false;
        QStringList warnings;
        WindowAnswers<TUserDlg> answers({[&](TUserDlg* account) {
            account->NameEdit->setText(c.name);
            account->UserIdEdit->setText(c.userId);
            // The watcher exists before accept, so any box that accept opens is recorded, and the
            // wait gives that box time to appear. reject then closes the editor so the next row
            // starts fresh.
            ModalWatcher boxes;
            account->accept();
            QTest::qWait(30);
            warnings = boxes.texts();
            stayedOpen = account->isVisible();
            account->reject();
        }});
        window.NewBtn->click();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(warnings, c.warning ? QStringList(c.warning) : QStringList());
    }
    // No row saved anything, so Anna's account is still the only one.
    EXPECT_EQ(install.accounts().count(), 1);
}

TEST(UserAccountsWindow, EditingShowsNoPasswordAndKeepsItUnlessOneIsTyped)
{
    Installation install;
    addAccount(install, "Anna", "anna", "tulip");
    ScriptedPrompts prompts;
    TUserLstDlg window(install.dataRoot(), install.programFolder(), prompts);
    QString shownPassword = "?";
    QString shownFolder;
    // Two functions for two openings: EditBtn opens the first editor and the double click opens
    // the second.
    WindowAnswers<TUserDlg> answers({[&](TUserDlg* account) {
                                         shownPassword = account->PasswordEdit->text();
                                         shownFolder = account->DataDirEdit->text();
                                         EXPECT_TRUE(account->DataDirEdit->isReadOnly());
                                         account->NameEdit->setText("Anna Berg");
                                         account->NotActiveBtn->click();
                                         // Saving with the password field left empty keeps the
                                         // stored hash, so "tulip" still matches after the name
                                         // and status change.
                                         account->accept();
                                     },
                                     [&](TUserDlg* account) {
                                         QTest::keyClicks(account->PasswordEdit, "lily");
                                         account->accept();
                                     }});
    window.EditBtn->click();
    EXPECT_EQ(shownPassword, "");
    EXPECT_EQ(shownFolder, "data0001");
    security::TUserList users = install.accounts();
    ASSERT_EQ(users.count(), 1);
    EXPECT_EQ(users.at(0).Name, "Anna Berg");
    EXPECT_FALSE(users.at(0).isActive());
    EXPECT_TRUE(security::PasswordMatches(users.at(0).Password, "tulip"));
    EXPECT_EQ(window.UserList->currentItem()->text(), "Anna Berg");

    // Emitting itemDoubleClicked on the current item opens the editor in the same way as EditBtn.
    emit window.UserList->itemDoubleClicked(window.UserList->currentItem());
    users = install.accounts();
    EXPECT_TRUE(security::PasswordMatches(users.at(0).Password, "lily"));
    EXPECT_EQ(answers.answered(), 2);
}

TEST(UserAccountsWindow, DeletingNeedsBothAnswersAndRemovesTheFolders)
{
    struct Case
    {
        bool yes;
        const char* typed; // nullptr: the input box is cancelled
        bool deleted;
    };
    // Answering no to the question asks nothing more. A lowercase "yes" or a cancelled input box
    // deletes nothing. Only yes followed by "YES" deletes the account.
    const Case cases[] = {
        {false, "YES", false},
        {true, "yes", false},
        {true, nullptr, false},
        {true, "YES", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << (c.typed ? c.typed : "cancel"));
        Installation install;
        addAccount(install, "Anna", "anna", "");
        addAccount(install, "Bernd", "bernd", "");
        security::TUserList users = install.accounts();
        // Anna's folders are made and given files, so the test can see whether a deletion removes
        // the files, BACKUP and the folder itself.
        ASSERT_TRUE(security::CreateUserFolders(install.dataRoot(), users.at(0)));
        install.write(install.inRoot("data0001/data.dbf"), "table");
        install.write(install.inRoot("data0001/BACKUP/data.dbf"), "backup");
        ScriptedPrompts prompts;
        prompts.answerYes = c.yes;
        TUserLstDlg window(install.dataRoot(), install.programFolder(), prompts);
        ModalAnswers inputs;
        if (c.typed)
            inputs.answerInput(c.typed);
        window.DeleteBtn->click();
        EXPECT_EQ(prompts.messages, QStringList("question: Delete Selected User and his Data?"));
        // ModalAnswers records each input box as "caption|label".
        EXPECT_EQ(inputs.inputs(), c.yes ? QStringList("Confirm User Deletion|Type in YES:") : QStringList());
        EXPECT_EQ(install.accounts().FindByID("anna") < 0, c.deleted);
        EXPECT_EQ(window.UserList->count(), c.deleted ? 1 : 2);
        EXPECT_EQ(QFileInfo::exists(install.inRoot("data0001/BACKUP/data.dbf")), !c.deleted);
        EXPECT_EQ(QFileInfo::exists(install.inRoot("data0001")), !c.deleted);
    }
}

TEST(UserAccountsWindow, ADamagedFileIsToldAndKeptWhenNothingChanges)
{
    Installation install;
    // These three bytes do not make a valid accounts file, so the window shows an empty list and
    // warns once.
    install.write(install.inRoot("users.lst"), QByteArray("\x01\x05\x00", 3));
    ScriptedPrompts prompts;
    {
        TUserLstDlg window(install.dataRoot(), install.programFolder(), prompts);
        EXPECT_EQ(window.UserList->count(), 0);
        window.CloseBtn->click();
    }
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith("warning: The user accounts file users.lst is damaged"));
    // Closing without any change leaves the damaged bytes exactly as they were, rather than
    // writing an empty list over them.
    EXPECT_EQ(install.read(install.inRoot("users.lst")), QByteArray("\x01\x05\x00", 3));
}

TEST(PasswordWindow, ThePasswordCommandAsksInThePasswordWindow)
{
    Installation install(securitySettings(0, 1, security::HashPassword("boss")));
    ModalWatcher boxes;
    QStringList labels;
    const auto answer = [&](const QString& password) {
        return [&labels, password](TPasswordDlg* dialog) {
            labels.append(dialog->Label1->text());
            typePassword(password)(dialog);
        };
    };
    WindowAnswers<TPasswordDlg> answers({answer("boss"), answer("new one"), answer("new one")});
    // The command runs the three password questions in TPasswordDlg windows, each captioned
    // "Password Dialog" with its label in Label1, and ends with the acceptance text in a message
    // box.
    PasswordCommand(install.session, nullptr);
    EXPECT_EQ(answers.captions(), QStringList(3, "Password Dialog"));
    EXPECT_EQ(labels,
              QStringList({"Enter Your Old Password:", "Enter New Password:", "Reenter New Password:"}));
    EXPECT_EQ(boxes.texts(), QStringList("New Password accepted!"));
    // The new password is stored hashed in the session's settings.
    EXPECT_TRUE(security::PasswordMatches(install.session.program.supervisorPassword, "new one"));
}

} // namespace
