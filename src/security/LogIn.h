#pragma once

#include "store/Session.h"

#include <QString>

namespace security {

// The user ID of the built-in account that administers the others.
inline const QString SupervisorID = QStringLiteral("Supervisor");

// The security settings by their meaning.
bool PasswordsRequired(const settings::ProgramSettings& program);
bool MultiUserSystem(const settings::ProgramSettings& program);

// The log-in window comes up at start-up (when the program-level settings were read) for a multi-user
// system, or when passwords are required and a supervisor password is set.
bool LogInGateRequired(const settings::ProgramSettings& program);
// The security check before a dangerous operation asks only when passwords are required and a supervisor
// password is set.
bool SecurityCheckNeeded(const settings::ProgramSettings& program);

enum class LogInResult
{
    Ok,
    Failed,         // unknown user ID, wrong password, or Cancel
    AccountInactive // the right password of an account that is not active
};

// What a log-in decides for the run.
struct LogInOutcome
{
    LogInResult result = LogInResult::Failed;
    bool supervisor = false;
    QString userId; // empty for the supervisor
    store::PublicAccess access = store::PublicAccess::ReadWrite;
    // The settings folder and first database folder: the public database folder for the supervisor, the
    // account's private folder for a user.
    QString folder;
};

// Checks one answer of the log-in window. "Supervisor" (exactly) is checked against the supervisor
// password, any other ID against the account of that ID in the accounts file (exact comparisons); with
// "Password Not Required" no password is asked. A user's access is the all-users setting unless that is
// "As Specified In Accounts", then the account's own. An account whose password was stored by an older
// copy is written back with a hash once it is matched.
LogInOutcome LogIn(const store::Session& session, const QString& userId, const QString& password);

// Puts a successful log-in in force for the run: who logged in, the access level, and the settings and
// database folder (a private folder that went missing is made again).
void ApplyLogIn(store::Session& session, const LogInOutcome& outcome);

// With the person at the keyboard known to be the supervisor: a supervisor password an older copy stored is
// replaced by its hash, in memory and in the program-level settings files at once.
void SealSupervisorPassword(store::Session& session);
// Writes the program-level settings of the run (both "options.dat" when the data root is another folder),
// and notes them as stored.
void SaveSecuritySettings(store::Session& session);

} // namespace security
