#pragma once

#include "settings/ProgramSettings.h"
#include "store/ProgramFolders.h"

#include <QString>

namespace security {
class PasswordQuestions;
}
namespace store {
struct Session;
}

namespace cli {

// The security settings in force for a data root, and the folder whose "options.dat" holds them: the
// program's settings folder for the data root the program uses; for another data root given on the command
// line, that data root itself (a shared data root carries the settings of every installation on it).
struct SecuritySettings
{
    settings::ProgramSettings program;
    QString home;
    QString defaultDataRoot; // the data root "home" stores as its default
    bool read = false;       // the file was there
};
SecuritySettings LoadSecuritySettings(const store::ProgramFolders& installation, const QString& dataRoot);

// The log-in of a command line, as the program's log-in window would decide it: the user ID (the
// supervisor's when none is given; only his in a one-user system) and, when passwords are required, the
// password asked for. Puts it in force for the session: who, the access, the settings and database folder.
// Throws JobError with the program's message when it is refused.
void LogIn(store::Session& session, const QString& userId, security::PasswordQuestions& questions);

// Throws JobError when the command line names another user than the supervisor.
void RequireSupervisorId(const QString& userId);
// The supervisor, proven by his password when one is set. Throws JobError otherwise.
void RequireSupervisor(const store::Session& session, const QString& userId,
                       security::PasswordQuestions& questions);

} // namespace cli
