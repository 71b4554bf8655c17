/*
 * Decides whether a log-in is required and checks a user ID and password against either the
 * supervisor password or the account list. LogIn only reports an outcome; ApplyLogIn then writes
 * it into the session and creates the user's backup folder. A plain-text password that has just
 * been verified is replaced by a hash, for an account right after a successful log-in, and for the
 * supervisor through SealSupervisorPassword, which saves the settings only when hashing succeeds.
 */
#include "LogIn.h"

#include "PasswordHash.h"
#include "TUserList.h"
#include "UserFolders.h"

#include <QDir>

namespace security {

namespace {

constexpr int passwordRequiredMode = 0;
constexpr int multiUserCount = 1;
constexpr int accessAsSpecifiedInAccounts = 0;

void sealAccountPassword(const store::Session& session, const QString& userId)
{
    // The callback answers true only when the account exists and its stored password is not yet a
    // hash.
    UpdateAccounts(session.folders.dataRoot, session.folders.program, [&](TUserList& users) {
        const int index = users.FindByID(userId);
        return index >= 0 && !IsPasswordHash(users.at(index).Password);
    });
}

} // namespace

bool PasswordsRequired(const settings::ProgramSettings& program)
{
    return program.passwordMode == passwordRequiredMode;
}

bool MultiUserSystem(const settings::ProgramSettings& program)
{
    return program.usersCount == multiUserCount;
}

bool LogInGateRequired(const settings::ProgramSettings& program)
{
    return MultiUserSystem(program) || SecurityCheckNeeded(program);
}

bool SecurityCheckNeeded(const settings::ProgramSettings& program)
{
    // Required passwords alone do not trigger the check: it also needs a supervisor password to
    // have been set.
    return PasswordsRequired(program) && !program.supervisorPassword.isEmpty();
}

LogInOutcome LogIn(const store::Session& session, const QString& userId, const QString& password)
{
    const settings::ProgramSettings& program = session.program;
    LogInOutcome outcome;
    if (userId == SupervisorID) {
        // When passwords are not required, the supervisor gets in with any password, and always
        // opens the public database folder.
        if (PasswordsRequired(program) && !PasswordMatches(program.supervisorPassword, password))
            return outcome;
        outcome.result = LogInResult::Ok;
        outcome.supervisor = true;
        outcome.folder = session.folders.publicDatabase;
        return outcome;
    }

    TUserList users;
    users.Load(session.folders.dataRoot, session.folders.program);
    const int index = users.FindByID(userId);
    // For an unknown ID or a wrong password, the outcome is returned exactly as it was
    // default-constructed.
    if (index < 0)
        return outcome;
    const TUserRec& user = users.at(index);
    if (PasswordsRequired(program) && !PasswordMatches(user.Password, password))
        return outcome;
    outcome.userId = user.UserID;
    outcome.folder = UserFolder(session.folders.dataRoot, user);
    // A nonzero publicAccess in the program settings overrides each account's own access level.
    const int level =
        program.publicAccess != accessAsSpecifiedInAccounts ? program.publicAccess : user.accessLevel();
    outcome.access = static_cast<store::PublicAccess>(level);
    // An inactive account still receives its folder and access level in the outcome, but with the
    // AccountInactive result.
    if (!user.isActive()) {
        outcome.result = LogInResult::AccountInactive;
        return outcome;
    }
    outcome.result = LogInResult::Ok;
    // This is done only after the password has been checked, so it is the verified plain-text
    // password that gets sealed.
    if (PasswordsRequired(program) && !IsPasswordHash(user.Password))
        sealAccountPassword(session, user.UserID);
    return outcome;
}

void ApplyLogIn(store::Session& session, const LogInOutcome& outcome)
{
    session.supervisor = outcome.supervisor;
    session.currentUserId = outcome.userId;
    session.publicAccess = outcome.access;
    session.folders.settings = outcome.folder;
    session.folders.database = outcome.folder;
    // mkpath also creates the user folder itself if it is missing.
    QDir().mkpath(outcome.folder + QStringLiteral("/BACKUP"));
}

void SealSupervisorPassword(store::Session& session)
{
    QString& stored = session.program.supervisorPassword;
    if (stored.isEmpty() || IsPasswordHash(stored))
        return;
    try {
        stored = HashPassword(stored);
    } catch (const PasswordHashError&) {
        // On a hashing error, the plain password stays in memory and nothing is saved.
        return; // sealed at a later start
    }
    SaveSecuritySettings(session);
}

void SaveSecuritySettings(store::Session& session)
{
    settings::SaveProgramSettings(session.program, session.folders.config, session.folders.defaultDataRoot);
    // Records what was just written, so the session keeps a copy that matches the saved settings.
    session.programAsStored = session.program;
}

} // namespace security
