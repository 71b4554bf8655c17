/*
 * Runs a second copy of the program as a separate process on the same data root and checks that
 * account changes made from both sides at once are all kept. OtherCopy starts the helper and waits
 * for its "ready" line. While the helper runs, changeAccountsWhile keeps rewriting the accounts
 * through UpdateAccounts, so the two writers overlap. Each test saves two accounts with
 * addAccounts, starts the helper, runs the changes until the helper ends, then checks the helper's
 * final report and the saved accounts.
 */
#include "Installation.h"
#include "security/LogIn.h"
#include "security/PasswordHash.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// The other copy, started on the installation's data root with the arguments given.
class OtherCopy
{
public:
    // If the helper binary is missing, or no "ready" line arrives within the two ten-second waits,
    // m_started stays false, so running() is false and the change loop ends at once. The "ready"
    // line is consumed here, so finish() returns only what the helper prints after it.
    explicit OtherCopy(const QStringList& arguments)
    {
        const QString program = QStringLiteral(TESSARY_PROGRAM_DIR "/security_test_peer");
        if (!QFileInfo::exists(program)) {
            ADD_FAILURE() << "build the target security_test_peer";
            return;
        }
        m_process.start(program, arguments);
        m_started = m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000) &&
                    m_process.readLine().trimmed() == "ready";
        EXPECT_TRUE(m_started);
    }
    // waitForFinished with zero milliseconds returns false while the process still runs, so this
    // check does not block.
    bool running() { return m_started && !m_process.waitForFinished(0); }
    // What it reported, once it has ended.
    QByteArray finish()
    {
        // Allows the helper up to two minutes to end on its own before it is killed.
        if (!m_process.waitForFinished(120000))
            m_process.kill();
        return m_process.readAllStandardOutput().trimmed();
    }

private:
    QProcess m_process;
    bool m_started = false;
};

// The supervisor's changes, over and over as fast as a person clicks: Bernd is renamed, an account is added
// and removed again.
int changeAccountsWhile(const Installation& install, OtherCopy& other)
{
    int changes = 0;
    while (other.running()) {
        const auto result = security::UpdateAccounts(
            install.dataRoot(), install.programFolder(), [&](security::TUserList& users) {
                // The new name carries the pass number, so after all passes the saved name ends in
                // changes - 1, which both tests check.
                users[users.FindByID("bernd")].Name = QStringLiteral("Bernd %1").arg(changes);
                // Toggles the extra account, so each write also adds or deletes a whole record.
                const int guest = users.FindByID("guest");
                if (guest >= 0)
                    users.DeleteUser(guest);
                else
                    users.AddUser("Guest", "guest", 0, 0, {});
                return true;
            });
        EXPECT_EQ(result, security::AccountsUpdate::Written);
        ++changes;
        QThread::msleep(20);
    }
    return changes;
}

void addAccounts(const Installation& install)
{
    security::TUserList users;
    ASSERT_TRUE(users.AddUser("Anna", "anna", 0, 0, "tulip"));
    ASSERT_TRUE(users.AddUser("Bernd", "bernd", 0, 0, "rose"));
    ASSERT_TRUE(users.Save(install.dataRoot()));
}

TEST(TwoCopies, AUserLogsInWhileTheSupervisorChangesAccounts)
{
    Installation install;
    addAccounts(install);
    OtherCopy user({"login", install.dataRoot(), "anna", "tulip", "12"});
    const int changes = changeAccountsWhile(install, user);
    EXPECT_EQ(user.finish(), "failures 0");
    // More than five passes show that the helper was still working while the accounts were
    // rewritten several times.
    EXPECT_GT(changes, 5) << "the two copies did not run side by side";
    const security::TUserList users = install.accounts();
    EXPECT_EQ(users.at(users.FindByID("bernd")).Name, QStringLiteral("Bernd %1").arg(changes - 1));
}

TEST(TwoCopies, AUsersPasswordChangeAndTheSupervisorsChangesAreBothKept)
{
    Installation install;
    addAccounts(install);
    OtherCopy user({"passwd", install.dataRoot(), "anna", "8"});
    const int changes = changeAccountsWhile(install, user);
    EXPECT_EQ(user.finish(), "failures 0");
    EXPECT_GT(changes, 5) << "the two copies did not run side by side";
    const security::TUserList users = install.accounts();
    EXPECT_EQ(users.at(users.FindByID("bernd")).Name, QStringLiteral("Bernd %1").arg(changes - 1));
    install.session.program.passwordMode = 0;
    install.session.program.usersCount = 1;
    // The password the helper's changes leave and the untouched password from addAccounts must
    // both still log in, so neither writer lost the other's records.
    EXPECT_EQ(security::LogIn(install.session, "anna", "password 8").result, security::LogInResult::Ok);
    EXPECT_EQ(security::LogIn(install.session, "bernd", "rose").result, security::LogInResult::Ok);
}

} // namespace
