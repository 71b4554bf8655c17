/*
 * Runs a password change through a PasswordQuestions object and store::Prompts, so the same steps
 * serve a window or a line-reading tool. ChangeOwnPassword picks the stored form to check against:
 * the supervisor's comes from the program settings, a user's from the accounts file.
 * ChangePassword then checks the old password and takes the new one through AskNewPassword. The
 * result is hashed and written back, and program settings touched along the way are saved once at
 * the end.
 */
#include "PasswordChange.h"

#include "LogIn.h"
#include "PasswordHash.h"
#include "store/Prompts.h"
#include "store/Session.h"
#include "TUserList.h"

namespace security {

namespace {

QString message(const char* text)
{
    return QString::fromLatin1(text);
}

// The account is looked up again in the file as it is now: the supervisor may have changed it meanwhile.
// The hash is made before the file is locked, which keeps the lock short for the other copies.
bool storeUserPassword(const store::Session& session, const QString& fresh)
{
    QString sealed;
    try {
        // Hashing an empty password gives an empty string, so an emptied password is stored as no
        // password; a failed hash leaves the file untouched.
        sealed = HashPassword(fresh);
    } catch (const PasswordHashError&) {
        return false;
    }
    const AccountsUpdate result =
        UpdateAccounts(session.folders.dataRoot, session.folders.program, [&](TUserList& users) {
            // The lambda returns false when the logged-in user's account is no longer in the file.
            const int index = users.FindByID(session.currentUserId);
            if (index < 0)
                return false;
            users[index].Password = sealed;
            return true;
        });
    // Only the Written result counts as stored.
    return result == AccountsUpdate::Written;
}

} // namespace

std::optional<QString> AskNewPassword(PasswordQuestions& questions, store::Prompts& prompts)
{
    const std::optional<QString> fresh = questions.askPassword(message(NewPasswordLabel));
    if (!fresh)
        return std::nullopt;
    const std::optional<QString> again = questions.askPassword(message(ReenterPasswordLabel));
    if (!again)
        return std::nullopt;
    // Both answers are cut to PasswordLength before they are compared. Example: a 25-character and
    // a 22-character answer with the same first 20 characters count as equal, and those 20 are
    // returned.
    if (fresh->left(PasswordLength) != again->left(PasswordLength)) {
        prompts.error(message(DifferentPasswordMessage));
        return std::nullopt;
    }
    return fresh->left(PasswordLength);
}

std::optional<QString> ChangePassword(const QString& current, settings::ProgramSettings& program,
                                      PasswordQuestions& questions, store::Prompts& prompts)
{
    // An empty stored form means there is no password yet, so the old one is not asked for.
    if (!current.isEmpty()) {
        const std::optional<QString> old = questions.askPassword(message(OldPasswordLabel));
        if (!old)
            return std::nullopt;
        // PasswordMatches takes both a hash and the older stored form.
        if (!PasswordMatches(current, *old)) {
            prompts.error(message(WrongPasswordMessage));
            return std::nullopt;
        }
    }
    const std::optional<QString> fresh = AskNewPassword(questions, prompts);
    if (!fresh)
        return std::nullopt;
    prompts.information(message(PasswordAcceptedMessage));
    // Yes sets passwordMode in program; ChangeOwnPassword then sees the settings differ and saves
    // them.
    if (!PasswordsRequired(program) && prompts.askYesNo(message(ActivateQuestion)))
        program.passwordMode = 0;
    return fresh;
}

bool ChangeOwnPassword(store::Session& session, PasswordQuestions& questions, store::Prompts& prompts)
{
    // This copy is compared at the end: a new supervisor hash or a switched password mode makes
    // session.program differ from it.
    const settings::ProgramSettings before = session.program;
    bool stored = false;
    if (session.supervisor) {
        const std::optional<QString> fresh =
            ChangePassword(session.program.supervisorPassword, session.program, questions, prompts);
        if (fresh) {
            try {
                session.program.supervisorPassword = HashPassword(*fresh);
                stored = true;
            } catch (const PasswordHashError&) {
                prompts.error(message(PasswordNotStoredMessage));
            }
        }
    } else {
        TUserList users;
        // The file is read here only for the stored form used by the old-password check;
        // storeUserPassword reads it again for the write.
        users.Load(session.folders.dataRoot, session.folders.program);
        const int index = users.FindByID(session.currentUserId);
        // An account that is gone ends the command before any question is asked, and nothing is
        // saved.
        if (index < 0)
            return false;
        const std::optional<QString> fresh =
            ChangePassword(users.at(index).Password, session.program, questions, prompts);
        if (fresh) {
            stored = storeUserPassword(session, *fresh);
            if (!stored)
                prompts.error(message(PasswordNotStoredMessage));
        }
    }
    // Saving can happen even when a user's password was not stored, if the password mode was
    // switched.
    if (!(session.program == before))
        SaveSecuritySettings(session);
    return stored;
}

} // namespace security
