/*
 * Settles who runs a command line and under which security settings. LoadSecuritySettings reads
 * the program settings from the installation's config folder. When their data root differs from
 * the one asked for, it rereads them from that data root instead, then pins the data root. LogIn
 * and RequireSupervisor ask through PasswordQuestions only when a password is needed, and they
 * turn every refusal into a JobError carrying the program's message.
 */
#include "CommandLineLogIn.h"

#include "Catalog.h"
#include "security/LogIn.h"
#include "security/PasswordChange.h"
#include "security/PasswordHash.h"
#include "store/Session.h"

namespace cli {

namespace {

// Shared by every refusal below, so an unknown ID, an unanswered password question and a wrong
// password all end with the same text.
const QString passwordLabel = QStringLiteral("Password:");
const QString refused = QStringLiteral("Incorrect Login!");

} // namespace

SecuritySettings LoadSecuritySettings(const store::ProgramFolders& installation, const QString& dataRoot)
{
    SecuritySettings found;
    found.read =
        settings::LoadProgramSettings(found.program, installation.config, installation.defaultDataRoot);
    found.home = installation.config;
    found.defaultDataRoot = installation.defaultDataRoot;
    // The data roots are compared as folders. On a mismatch the installation's settings are
    // dropped and the requested data root's own file is read, with that data root as both home and
    // default.
    if (!settings::SameFolder(found.program.dataRoot, dataRoot)) {
        found.program = settings::ProgramSettings{};
        found.read = settings::LoadProgramSettings(found.program, dataRoot, dataRoot);
        found.home = dataRoot;
        found.defaultDataRoot = dataRoot;
    }
    // Set in both branches, so the settings always name the requested data root, whatever the file
    // stored.
    found.program.dataRoot = dataRoot;
    return found;
}

void LogIn(store::Session& session, const QString& userId, security::PasswordQuestions& questions)
{
    // An empty ID means the supervisor. In a one-user system any other ID is refused before a
    // password is asked for.
    const QString id = userId.isEmpty() ? security::SupervisorID : userId;
    if (!security::MultiUserSystem(session.program) && id != security::SupervisorID)
        throw JobError{refused};
    QString password;
    if (security::PasswordsRequired(session.program)) {
        const std::optional<QString> typed = questions.askPassword(passwordLabel);
        // A question answered with nothing, an empty optional, counts as a refusal.
        if (!typed)
            throw JobError{refused};
        password = *typed;
    }
    const security::LogInOutcome outcome = security::LogIn(session, id, password);
    // Only an inactive account gets its own message; every other result but Ok gets the common
    // refusal.
    if (outcome.result == security::LogInResult::AccountInactive)
        throw JobError{
            QStringLiteral("Your acount has been disactivated! Please, contact the System Supervisor.")};
    if (outcome.result != security::LogInResult::Ok)
        throw JobError{refused};
    // Reached only after every check has passed, so the session changes only for an accepted
    // log-in.
    security::ApplyLogIn(session, outcome);
}

void RequireSupervisorId(const QString& userId)
{
    if (!userId.isEmpty() && userId != security::SupervisorID)
        throw JobError{QStringLiteral("only the Supervisor keeps the user accounts")};
}

void RequireSupervisor(const store::Session& session, const QString& userId,
                       security::PasswordQuestions& questions)
{
    RequireSupervisorId(userId);
    const QString& stored = session.program.supervisorPassword;
    // With no supervisor password stored, naming no other user is enough.
    if (stored.isEmpty())
        return;
    const std::optional<QString> typed = questions.askPassword(passwordLabel);
    // A missing answer and a typed password that does not match the stored one are refused alike.
    if (!typed || !security::PasswordMatches(stored, *typed))
        throw JobError{refused};
}

} // namespace cli
