/*
 * Drives the program's start through its log-in window in a shared, password-protected
 * installation and checks what each answer gives the session. setUpAccounts writes the program
 * settings and a user list into a temporary folder. LoggedInRun then starts a Program on that
 * folder while a timer polls for the modal log-in dialog and types the given user id and password
 * into it. The run's ModalWatcher gathers the texts the tests read as messages shown. The
 * destructor closes the tray form and then calls finish, so each scope that ends a LoggedInRun is
 * one whole program run. Tests that start twice rely on what the first run left in the folder.
 */
#include "app/Program.h"
#include "mainwindow/TForm1.h"
#include "ModalWatcher.h"
#include "options/TTrayForm.h"
#include "ProgramFolder.h"
#include "security/PasswordHash.h"
#include "security/TLoginDlg.h"
#include "security/TUserList.h"
#include "settings/ScrambleKey.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A shared installation: passwords required, several users, the supervisor's password "boss". Anna may
// only read the public database, Bernd's account is not active, Carla has no right on public files.
void setUpAccounts(const ProgramFolder& folder, const QString& supervisorPassword)
{
    settings::ProgramSettings program;
    program.passwordMode = 0;
    program.usersCount = 1;
    program.dataRoot = folder.path();
    // The password is stored as given: most callers pass a hash, and one test passes the plain
    // word so that the start meets the older, unsealed form.
    program.supervisorPassword = supervisorPassword;
    // The same folder is given for both locations, so the settings land in options.dat at the
    // folder's top, where later tests read it and remove it.
    settings::SaveProgramSettings(program, folder.path(), folder.path());
    security::TUserList users;
    using security::TUserRec;
    // ASSERT_TRUE inside a void helper only returns from setUpAccounts. The caller still goes on
    // to start the program after a failed add, but the fatal failure still marks the test.
    ASSERT_TRUE(users.AddUser("Anna", "anna", TUserRec::AccessReadOnly, TUserRec::StatusActive, "tulip"));
    ASSERT_TRUE(
        users.AddUser("Bernd", "bernd", TUserRec::AccessReadWrite, TUserRec::StatusNotActive, "rose"));
    ASSERT_TRUE(users.AddUser("Carla", "carla", TUserRec::AccessNone, TUserRec::StatusActive, "iris"));
    ASSERT_TRUE(users.Save(folder.path()));
}

// One start of the program whose log-in window is answered as a person would.
class LoggedInRun
{
public:
    LoggedInRun(const ProgramFolder& folder, const QString& userId, const QString& password)
        : m_program(store::ProgramFolders{folder.path(), folder.path(), folder.path(), true})
    {
        // The timer must run before start() is called, because start() only returns once the
        // log-in has been decided. The refused cases depend on this, since started() is false
        // there. The answer is therefore given from inside the dialog's own event loop.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // Polls every 10 ms and does nothing until the active modal widget is a visible
            // TLoginDlg, so other modal windows shown first are left to the ModalWatcher.
            auto* login = qobject_cast<TLoginDlg*>(QApplication::activeModalWidget());
            if (!login || !login->isVisible())
                return;
            // Stopping first means the dialog is answered once, even if clicking OK leads to
            // another timeout before the dialog closes.
            answer.stop();
            m_loginShown = true;
            // keyClicks sends real key events one character at a time, so the edits' own input
            // handling runs as it would for a person typing.
            QTest::keyClicks(login->UserIdEdit, userId);
            QTest::keyClicks(login->PasswordEdit, password);
            login->OKBtn->click();
        });
        answer.start(10);
        m_started = m_program.start();
        // Processes events for 50 ms so that work queued by the start has run before the test
        // inspects the session or the window.
        QTest::qWait(50);
    }
    ~LoggedInRun()
    {
        // The tray form may be missing after a refused start, or already closed, as after
        // endSession, so it is closed only when it exists and is still open.
        if (m_program.trayForm() && !m_program.trayForm()->isClosed())
            m_program.trayForm()->close();
        m_program.finish();
    }

    bool started() const { return m_started; }
    bool loginShown() const { return m_loginShown; }
    const QStringList& messages() const { return m_boxes.texts(); }
    store::Session& session() { return m_program.session(); }
    TForm1* window() const { return m_program.mainWindow(); }

private:
    // Declared before m_program, so it is built before the program starts and destroyed after the
    // program's finish; it sees every box from the first to the last.
    ModalWatcher m_boxes;
    Program m_program;
    bool m_started = false;
    bool m_loginShown = false;
};

TEST(LogInAtStart, AUserWorksInHerFolderAndReadsThePublicDatabaseOnly)
{
    ProgramFolder folder;
    setUpAccounts(folder, security::HashPassword("boss"));
    LoggedInRun run(folder, "anna", "tulip");
    ASSERT_TRUE(run.started()) << run.messages().join(" | ").toStdString();
    EXPECT_TRUE(run.loginShown());
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join(" | ").toStdString();
    store::Session& session = run.session();
    EXPECT_FALSE(session.supervisor);
    EXPECT_EQ(session.currentUserId, "anna");
    EXPECT_EQ(session.publicAccess, store::PublicAccess::ReadOnly);
    // Both her settings and her working database are her own folder data0001, not the shared DATA
    // folder.
    EXPECT_EQ(session.folders.settings, folder.file("data0001"));
    EXPECT_EQ(session.folders.database, folder.file("data0001"));
    EXPECT_TRUE(QFile::exists(folder.file("data0001/data.dbf")))
        << "her own catalog, made at the first start";
    // In her own catalog she may add records. Read-only mode comes only from the public database,
    // as the next block shows.
    EXPECT_FALSE(session.isReadOnlyMode());
    TForm1* window = run.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->command(TForm1::Command::NewRecord)->isEnabled());

    // Opening the public database with ReadOnly public access switches the session into read-only
    // mode. The title gets its suffix and the editing commands are disabled, while Password stays
    // enabled.
    ASSERT_TRUE(window->LoadChosenDatabase(session.folders.publicDatabase, "data.dbf"));
    EXPECT_TRUE(session.isReadOnlyMode());
    EXPECT_TRUE(window->windowTitle().endsWith(" [Read Only Mode]")) << window->windowTitle().toStdString();
    EXPECT_FALSE(window->command(TForm1::Command::NewRecord)->isEnabled());
    EXPECT_FALSE(window->command(TForm1::Command::Replace)->isEnabled());
    EXPECT_TRUE(window->command(TForm1::Command::Password)->isEnabled());
}

TEST(LogInAtStart, ARefusedLogInEndsTheRunWithItsMessage)
{
    struct Case
    {
        const char* userId;
        const char* password;
        const char* message;
    };
    // The user id and the password both match with case: "Anna" and "Boss" are refused like a
    // plain wrong password. An inactive account gets its own message even when the password is
    // right.
    const Case cases[] = {
        {"anna", "wrong", "Incorrect Login!"},
        {"Anna", "tulip", "Incorrect Login!"},
        {"Supervisor", "Boss", "Incorrect Login!"},
        {"bernd", "rose", "Your acount has been disactivated! Please, contact the System Supervisor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        // Each case gets a new folder, so files one refused run might leave cannot affect the
        // next.
        ProgramFolder folder;
        setUpAccounts(folder, security::HashPassword("boss"));
        LoggedInRun run(folder, c.userId, c.password);
        EXPECT_FALSE(run.started());
        EXPECT_TRUE(run.loginShown());
        EXPECT_EQ(run.messages(), QStringList(c.message));
        EXPECT_EQ(run.window(), nullptr);
        // DATA/shut.dat, which a started run writes, is never made when the log-in is refused.
        EXPECT_FALSE(QFile::exists(folder.file("DATA/shut.dat"))) << "no window, no run";
    }
}

TEST(LogInAtStart, TheLastUsedPublicDatabaseIsReopenedOnlyForAUserWithRightsOnIt)
{
    struct Case
    {
        const char* userId;
        const char* password;
        const char* reopened;
    };
    // Anna has read rights on the public database and gets it back as DATA. Carla has none, so her
    // second start falls back to her own folder data0003.
    for (const Case& c : {Case{"anna", "tulip", "DATA"}, Case{"carla", "iris", "data0003"}}) {
        SCOPED_TRACE(c.userId);
        ProgramFolder folder;
        setUpAccounts(folder, security::HashPassword("boss"));
        {
            LoggedInRun run(folder, c.userId, c.password);
            ASSERT_TRUE(run.started());
            // Set by hand, as a run before a change of rights would have left it.
            run.session().folders.database = run.session().folders.publicDatabase;
        }
        LoggedInRun run(folder, c.userId, c.password);
        ASSERT_TRUE(run.started());
        EXPECT_EQ(run.session().folders.database, folder.file(c.reopened));
    }
}

TEST(LogInAtStart, TheSupervisorsOlderPasswordIsSealedAfterHisLogIn)
{
    ProgramFolder folder;
    setUpAccounts(folder, "boss");
    // ScrambleBytes works in place on the buffer, so scrambledBoss becomes the form in which the
    // settings file holds the plain password.
    QByteArray scrambledBoss("boss");
    settings::ScrambleBytes(scrambledBoss.data(), std::size_t(scrambledBoss.size()));
    ASSERT_TRUE(folder.read("options.dat").contains(scrambledBoss));
    {
        LoggedInRun run(folder, "Supervisor", "boss");
        ASSERT_TRUE(run.started());
        EXPECT_TRUE(run.session().supervisor);
        EXPECT_EQ(run.session().folders.settings, folder.file("DATA"));
        // The file is rewritten during the run, right after the log-in, not only at the run's end.
        EXPECT_FALSE(folder.read("options.dat").contains(scrambledBoss)) << "sealed at once";
    }
    EXPECT_FALSE(folder.read("options.dat").contains(scrambledBoss));
    EXPECT_FALSE(folder.read("options.dat").contains("boss"));
    // A third start still accepts "boss", so the sealed form matches the same password.
    LoggedInRun run(folder, "Supervisor", "boss");
    EXPECT_TRUE(run.started());
}

TEST(LogInAtStart, TheEndOfARunKeepsASupervisorPasswordChangedMeanwhileInAnotherCopy)
{
    ProgramFolder folder;
    setUpAccounts(folder, security::HashPassword("boss"));
    {
        LoggedInRun run(folder, "anna", "tulip");
        ASSERT_TRUE(run.started());
        // The other copy: the supervisor changes his password while Anna works.
        settings::ProgramSettings changed;
        // Loaded straight from disk, apart from the running program's session, which still holds
        // the old hash.
        ASSERT_TRUE(settings::LoadProgramSettings(changed, folder.path(), folder.path()));
        changed.supervisorPassword = security::HashPassword("new boss");
        settings::SaveProgramSettings(changed, folder.path(), folder.path());
    }
    settings::ProgramSettings after;
    ASSERT_TRUE(settings::LoadProgramSettings(after, folder.path(), folder.path()));
    // The run's end must not write its stale copy of the supervisor password over the one saved
    // meanwhile.
    EXPECT_TRUE(security::PasswordMatches(after.supervisorPassword, "new boss"));
}

TEST(LogInAtStart, AccountsWithoutTheSettingsFileShowNoLogIn)
{
    ProgramFolder folder;
    setUpAccounts(folder, security::HashPassword("boss"));
    // Without options.dat no password mode is in force: the start shows no log-in and runs as
    // supervisor in DATA.
    QFile::remove(folder.file("options.dat"));
    LoggedInRun run(folder, "anna", "tulip");
    ASSERT_TRUE(run.started());
    EXPECT_FALSE(run.loginShown());
    EXPECT_TRUE(run.session().supervisor);
    EXPECT_EQ(run.session().folders.settings, folder.file("DATA"));
}

} // namespace
