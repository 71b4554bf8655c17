/*
 * Checks the log-in rules against a temporary installation: which settings bring up the log-in
 * gate and the security check, what LogIn answers for each ID, password and all-users right, how
 * ApplyLogIn moves the session into a user's folder, and how passwords kept in an older stored
 * form are replaced by hashes. Each test builds an Installation, writes accounts through TUserList
 * or an older file, calls LogIn, and reads the files back to see what was written. The table tests
 * loop over Case rows under SCOPED_TRACE, so a failing row names itself.
 */
#include "Installation.h"
#include "security/LogIn.h"
#include "security/PasswordHash.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace {

using security::LogInResult;
using security::TUserRec;
using store::PublicAccess;

// passwordMode 0 puts passwords in force and 1 leaves them off; usersCount 0 is the one-user form
// and 1 the multi-user form, as the tables below read them.
constexpr int required = 0;
constexpr int notRequired = 1;
constexpr int oneUser = 0;
constexpr int multiUser = 1;

// Only the four security fields are set and every other field keeps its default. A publicAccess of
// 0 means no all-users override, so each account keeps its own right.
settings::ProgramSettings securitySettings(int passwordMode, int usersCount,
                                           const QString& supervisorPassword, int publicAccess = 0)
{
    settings::ProgramSettings program;
    program.passwordMode = passwordMode;
    program.usersCount = usersCount;
    program.supervisorPassword = supervisorPassword;
    program.publicAccess = publicAccess;
    return program;
}

// Anna may write the public files, Bernd only read them and his account is not active, Carla has no right
// on them and no password.
void addAccounts(const Installation& install)
{
    // The order matters: the log-in table expects anna, bernd and carla in data0001, data0002 and
    // data0003.
    security::TUserList users;
    ASSERT_TRUE(
        users.AddUser("Anna Berg", "anna", TUserRec::AccessReadWrite, TUserRec::StatusActive, "tulip"));
    ASSERT_TRUE(users.AddUser("Bernd", "bernd", TUserRec::AccessReadOnly, TUserRec::StatusNotActive, "rose"));
    ASSERT_TRUE(users.AddUser("Carla", "carla", TUserRec::AccessNone, TUserRec::StatusActive, ""));
    // ASSERT in a void helper returns only from the helper, so the calling test carries on, and a
    // failed Save also shows up later as failed log-ins.
    ASSERT_TRUE(users.Save(install.dataRoot()));
}

bool contains(const QByteArray& haystack, const QByteArray& needle)
{
    return haystack.contains(needle);
}

TEST(LogIn, TheGateAndTheSecurityCheckComeUpOnlyWhenTheSettingsAskForThem)
{
    // Each row gives the settings and whether LogInGateRequired and SecurityCheckNeeded must hold.
    // The gate comes up for any multi-user row, and for one user only when passwords are required
    // and a supervisor password is set. The check comes up only with passwords required and a
    // supervisor password, for example {required, multiUser, "boss"}.
    struct Case
    {
        int passwordMode;
        int usersCount;
        const char* supervisorPassword;
        bool gate;
        bool check;
    };
    const Case cases[] = {
        {notRequired, oneUser, "", false, false}, // the default settings
        {notRequired, oneUser, "boss", false, false},  {required, oneUser, "", false, false},
        {required, oneUser, "boss", true, true},       {notRequired, multiUser, "", true, false},
        {notRequired, multiUser, "boss", true, false}, {required, multiUser, "", true, false},
        {required, multiUser, "boss", true, true},
    };
    // A default-constructed ProgramSettings must need no gate, which gives the same answer as the
    // first row.
    EXPECT_FALSE(security::LogInGateRequired(settings::ProgramSettings{}));
    for (const Case& c : cases) {
        const auto program = securitySettings(c.passwordMode, c.usersCount, c.supervisorPassword);
        // The three values are streamed without separators, so a trace such as "01boss" reads as
        // mode 0, count 1 and password boss.
        SCOPED_TRACE(testing::Message() << c.passwordMode << c.usersCount << c.supervisorPassword);
        EXPECT_EQ(security::LogInGateRequired(program), c.gate);
        EXPECT_EQ(security::SecurityCheckNeeded(program), c.check);
    }
}

TEST(LogIn, AnswersOfTheLogInWindow)
{
    // override is written to program.publicAccess: 0 keeps the account's own right, 1 gives
    // read-write, 2 read-only and 3 none, as the anna and carla rows show.
    struct Case
    {
        int passwordMode;
        int override;
        const char* userId;
        const char* password;
        LogInResult result;
        bool supervisor;
        const char* userFolder; // in the data root; "DATA" is the public database folder
        PublicAccess access;
    };
    const auto rw = PublicAccess::ReadWrite;
    const auto ro = PublicAccess::ReadOnly;
    const auto none = PublicAccess::None;
    // IDs and passwords are compared with their letter case, so "Anna", "ANNA" and "Boss" fail,
    // and a trailing space fails too. An inactive account with the right password still reports
    // its folder and right, but answers AccountInactive. An empty ID fails.
    const Case cases[] = {
        {required, 0, "Supervisor", "boss", LogInResult::Ok, true, "DATA", rw},
        {required, 0, "Supervisor", "Boss", LogInResult::Failed, false, "", rw},
        {required, 0, "supervisor", "boss", LogInResult::Failed, false, "", rw},
        {required, 0, "anna", "tulip", LogInResult::Ok, false, "data0001", rw},
        {required, 0, "Anna", "tulip", LogInResult::Failed, false, "", rw}, // the ID in another letter case
        {required, 0, "ANNA", "tulip", LogInResult::Failed, false, "", rw},
        {required, 0, "anna", "tulip ", LogInResult::Failed, false, "", rw},
        {required, 0, "bernd", "rose", LogInResult::AccountInactive, false, "data0002", ro},
        {required, 0, "bernd", "wrong", LogInResult::Failed, false, "", rw},
        {required, 0, "carla", "", LogInResult::Ok, false, "data0003", none},
        {required, 0, "nobody", "", LogInResult::Failed, false, "", rw},
        {required, 0, "", "", LogInResult::Failed, false, "", rw},
        // The all-users right beats the account's own.
        {required, 2, "anna", "tulip", LogInResult::Ok, false, "data0001", ro},
        {required, 3, "anna", "tulip", LogInResult::Ok, false, "data0001", none},
        {required, 1, "carla", "", LogInResult::Ok, false, "data0003", rw},
        // Without passwords only the ID counts.
        {notRequired, 0, "anna", "anything", LogInResult::Ok, false, "data0001", rw},
        {notRequired, 0, "Supervisor", "", LogInResult::Ok, true, "DATA", rw},
        {notRequired, 0, "Anna", "", LogInResult::Failed, false, "", rw},
    };
    // The supervisor password is stored hashed, so the Supervisor rows match typed text against a
    // hash. The accounts are written once, and each row changes only the two settings on the same
    // session.
    Installation install(securitySettings(required, multiUser, security::HashPassword("boss")));
    addAccounts(install);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.passwordMode << " " << c.override << " " << c.userId << "/" << c.password);
        install.session.program.passwordMode = c.passwordMode;
        install.session.program.publicAccess = c.override;
        const security::LogInOutcome outcome = security::LogIn(install.session, c.userId, c.password);
        EXPECT_EQ(outcome.result, c.result);
        // For Failed rows only the result is checked; the outcome's other fields are not compared.
        if (c.result == LogInResult::Failed)
            continue;
        EXPECT_EQ(outcome.supervisor, c.supervisor);
        // A supervisor's outcome carries an empty userId, and a user's outcome carries the ID
        // exactly as it is stored.
        EXPECT_EQ(outcome.userId, c.supervisor ? QString() : QString(c.userId));
        EXPECT_EQ(outcome.folder, install.inRoot(c.userFolder));
        EXPECT_EQ(outcome.access, c.access);
    }
}

TEST(LogIn, AReadOnlyOverrideKeepsTheUserFromChangingThePublicDatabase)
{
    // A publicAccess of 2 is the read-only all-users right, which lowers Anna's own read-write
    // right.
    Installation install(securitySettings(required, multiUser, {}, 2));
    addAccounts(install);
    const security::LogInOutcome outcome = security::LogIn(install.session, "anna", "tulip");
    ASSERT_EQ(outcome.result, LogInResult::Ok);
    // ApplyLogIn copies the outcome into the session and, as the next checks show, makes the
    // private folder with its BACKUP subfolder when they are missing.
    security::ApplyLogIn(install.session, outcome);
    EXPECT_FALSE(install.session.supervisor);
    EXPECT_EQ(install.session.currentUserId, "anna");
    EXPECT_EQ(install.session.folders.settings, install.inRoot("data0001"));
    EXPECT_TRUE(QFileInfo(install.inRoot("data0001/BACKUP")).isDir()) << "a missing private folder is made";
    // Read-only mode depends on which database folder is open: Anna's private folder stays
    // writable, and only opening the public database brings the override into effect.
    EXPECT_FALSE(install.session.isReadOnlyMode()) << "her own folder stays hers";
    install.session.folders.database = install.session.folders.publicDatabase;
    EXPECT_TRUE(install.session.isReadOnlyMode());
}

TEST(LogIn, AnOlderAccountsFileLogsInAndIsSealed)
{
    Installation install(securitySettings(required, multiUser, {}));
    // Two accounts are written in the older file format, one with a password that holds a single
    // non-ASCII byte, to see how that byte compares once it is sealed.
    install.write(install.inRoot("users.lst"), oldUsersFile({{1, "Anna", "anna", "tulip", "data0001"},
                                                             {2, "Bernd", "bernd", "Ros\xE9", "data0002"}}));
    // A wrong password leaves the file as it was: the scrambled() form of "tulip" is still in it.
    EXPECT_EQ(security::LogIn(install.session, "anna", "wrong").result, LogInResult::Failed);
    EXPECT_TRUE(install.read(install.inRoot("users.lst")).contains(scrambled("tulip")))
        << "a failed log-in writes nothing";

    // The first good log-in rewrites the whole file. Both passwords, not only Anna's, are replaced
    // by hashes, so neither the plain nor the scrambled form of either remains.
    ASSERT_EQ(security::LogIn(install.session, "anna", "tulip").result, LogInResult::Ok);
    const QByteArray file = install.read(install.inRoot("users.lst"));
    for (const QByteArray& password : {QByteArray("tulip"), QByteArray("Ros\xE9")}) {
        EXPECT_FALSE(contains(file, password));
        EXPECT_FALSE(contains(file, scrambled(password)));
    }
    const security::TUserList users = install.accounts();
    ASSERT_EQ(users.count(), 2);
    EXPECT_TRUE(security::IsPasswordHash(users.at(0).Password));
    EXPECT_TRUE(security::IsPasswordHash(users.at(1).Password));
    EXPECT_EQ(security::LogIn(install.session, "anna", "tulip").result, LogInResult::Ok);
    // The single byte 0xE9 from the older file must match the accented letter typed here, while
    // the plain "Rose" below must fail, so the letter is not folded to ASCII.
    EXPECT_EQ(security::LogIn(install.session, "bernd", "Rosé").result, LogInResult::Ok);
    EXPECT_EQ(security::LogIn(install.session, "bernd", "Rose").result, LogInResult::Failed);
}

TEST(LogIn, AnOlderSupervisorPasswordIsSealedInBothSettingsFiles)
{
    Installation install;
    // A separate program folder lets options.dat be written both there and in the data root, so
    // both copies can be read back.
    QTemporaryDir programFolder;
    install.session.folders.program = programFolder.path();
    install.session.folders.config = programFolder.path();
    install.session.folders.defaultDataRoot = programFolder.path();
    settings::ProgramSettings shared = securitySettings(required, oneUser, "Z\u00fcrich 1843");
    shared.dataRoot = install.dataRoot();
    // The supervisor password is saved as plain text and loads back as plain text, which is the
    // state that SealSupervisorPassword has to upgrade.
    settings::SaveProgramSettings(shared, programFolder.path(), programFolder.path());
    ASSERT_TRUE(
        settings::LoadProgramSettings(install.session.program, programFolder.path(), programFolder.path()));
    ASSERT_EQ(install.session.program.supervisorPassword, "Z\u00fcrich 1843");

    // Sealing replaces the session's password with a hash, and the checks below find that hash
    // written to both settings files.
    security::SealSupervisorPassword(install.session);
    const QString sealed = install.session.program.supervisorPassword;
    EXPECT_TRUE(security::PasswordMatches(sealed, "Z\u00fcrich 1843"));
    for (const QString& folder : {programFolder.path(), install.dataRoot()}) {
        const QByteArray file = install.read(folder + "/options.dat");
        ASSERT_FALSE(file.isEmpty()) << folder.toStdString();
        // The name is searched for as one byte per letter and in its scrambled() form, and neither
        // may appear.
        EXPECT_FALSE(contains(file, "Z\xFCrich 1843"));
        EXPECT_FALSE(contains(file, scrambled("Z\xFCrich 1843")));
    }
    settings::ProgramSettings reread;
    ASSERT_TRUE(settings::LoadProgramSettings(reread, programFolder.path(), programFolder.path()));
    // Reading the settings back gives the same hash, so the value on disk is the sealed one.
    EXPECT_EQ(reread.supervisorPassword, sealed);
    EXPECT_EQ(security::LogIn(install.session, "Supervisor", "Z\u00fcrich 1843").result, LogInResult::Ok);
}

// The first two hashes raise the memory or the pass count to the largest unsigned 32-bit value,
// and the third does not parse at all. PasswordMatches must return false for each of them.
TEST(LogIn, AStoredHashThatAsksForAnEndlessCostIsRefused)
{
    // Memory far above the library's highest preset, or passes without end: a log-in must not hang on it.
    for (const char* stored : {"$argon2id$v=19$m=4294967295,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$"
                               "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g",
                               "$argon2id$v=19$m=65536,t=4294967295,p=1$c29tZXNhbHRzb21lc2FsdA$"
                               "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g",
                               "$argon2id$garbage"})
        EXPECT_FALSE(security::PasswordMatches(stored, "anything")) << stored;
}

} // namespace
