// "users list|add|remove|passwd": the supervisor keeps the accounts of a data root from a script, through
// the same accounts code as the User Accounts window.
#include "Catalog.h"
#include "CommandLine.h"
#include "CommandLineLogIn.h"
#include "Commands.h"
#include "security/LogIn.h"
#include "security/PasswordChange.h"
#include "security/PasswordHash.h"
#include "security/TUserList.h"
#include "security/UserFolders.h"
#include "settings/FileAccess.h"
#include "store/Prompts.h"
#include "store/Session.h"

#include <cstdio>
#include <QDir>

namespace cli {

namespace {

using security::TUserList;
using security::TUserRec;

// The order matters: addAccount stores an access word's position, and listAccounts turns
// accessLevel() minus one back into a word. value() gives empty text for a level outside the list.
const QStringList accessWords = {QStringLiteral("rw"), QStringLiteral("ro"), QStringLiteral("none")};

// What the password questions have to say: the last error becomes the job's reason; nothing is asked back.
class JobPrompts : public store::Prompts
{
public:
    // Each error or warning overwrites reason, so only the last one survives. askYesNo answers no
    // to every question.
    void error(const QString& text, int) override { reason = text; }
    void warning(const QString& text, int) override { reason = text; }
    void information(const QString&, int) override {}
    bool askYesNo(const QString&, int) override { return false; }

    QString reason;
};

QString message(const char* text)
{
    return QString::fromLatin1(text);
}

// A hashing failure becomes a JobError with the program's own not-stored message.
QString hashed(const QString& password)
{
    try {
        return security::HashPassword(password);
    } catch (const security::PasswordHashError&) {
        throw JobError{message(security::PasswordNotStoredMessage)};
    }
}

// The new password, typed twice.
QString newPassword(security::PasswordQuestions& questions)
{
    JobPrompts prompts;
    // nullopt means no new password came. The reason is the last message the prompts got, or a
    // generic text when there was none.
    const std::optional<QString> fresh = security::AskNewPassword(questions, prompts);
    if (!fresh)
        throw JobError{prompts.reason.isEmpty() ? QStringLiteral("no new password was given")
                                                : prompts.reason};
    return *fresh;
}

// One change of the accounts file; why the change found nothing to do is asked only when it did not.
void update(const store::Session& session, const std::function<bool(TUserList&)>& change,
            const std::function<QString()>& unchangedReason)
{
    // UpdateAccounts applies change. When change returns false the result is Unchanged, and only
    // then is unchangedReason called. It can therefore read what change left behind, as
    // addAccount's fault.
    switch (security::UpdateAccounts(session.folders.dataRoot, session.folders.program, change)) {
    case security::AccountsUpdate::Written:
        return;
    case security::AccountsUpdate::Unchanged:
        throw JobError{unchangedReason()};
    case security::AccountsUpdate::Failed:
        throw JobError{message(security::AccountsNotSavedMessage)};
    }
}

QString noAccount(const QString& userId)
{
    return QStringLiteral("there is no account with the user ID %1").arg(userId);
}

// An empty or over-long value is a usage error. Characters outside CP1252 are a JobError that
// lists them.
void checkText(const QString& what, const QString& text, int length)
{
    if (text.isEmpty())
        throw UsageError{QStringLiteral("--%1 must not be empty").arg(what)};
    if (text.size() > length)
        throw UsageError{QStringLiteral("--%1 takes at most %2 characters").arg(what).arg(length)};
    const QString outside = settings::CharactersOutsideCp1252(text);
    if (!outside.isEmpty())
        throw JobError{
            QStringLiteral("--%1 holds characters the accounts file cannot store: %2").arg(what, outside)};
}

void listAccounts(const store::Session& session, QTextStream& out)
{
    TUserList users;
    // Only a damaged file stops the listing. Any other load state lists whatever users were
    // loaded.
    if (users.Load(session.folders.dataRoot, session.folders.program) == security::AccountsFileState::Damaged)
        throw JobError{message(security::AccountsDamagedWarning)};
    out << "Number\tUser ID\tName\tAccess\tStatus\tData Directory\n";
    for (const TUserRec& user : users.users())
        out << user.Number << '\t' << user.UserID << '\t' << user.Name << '\t'
            << accessWords.value(user.accessLevel() - 1) << '\t' << (user.isActive() ? "active" : "inactive")
            << '\t' << user.DataDir << '\n';
}

void addAccount(const CommandLine& line, const store::Session& session,
                security::PasswordQuestions& questions, QTextStream& out)
{
    const QString name = line.option(QStringLiteral("name"));
    const QString userId = line.option(QStringLiteral("id"));
    checkText(QStringLiteral("name"), name, TUserRec::NameLength);
    checkText(QStringLiteral("id"), userId, TUserRec::UserIdLength);
    // The registration limits --access to accessWords, so indexOf below never meets an unknown
    // word.
    const QString access = line.has(QStringLiteral("access")) ? line.option(QStringLiteral("access")) : "rw";
    const quint8 status =
        line.has(QStringLiteral("inactive")) ? TUserRec::StatusNotActive : TUserRec::StatusActive;
    // The password is asked for and hashed before the accounts file is changed, so a cancel or a
    // mismatch leaves the file as it was.
    const QString password = hashed(newPassword(questions));
    TUserRec added;
    QString fault;
    update(
        session,
        [&](TUserList& users) {
            // A name fault is checked first. If AddUser then fails with no fault, the unchanged
            // reason reports that no account number is left.
            fault = users.NameFault(name, userId, 0);
            if (!fault.isEmpty() ||
                !users.AddUser(name, userId, static_cast<quint8>(accessWords.indexOf(access)), status,
                               password))
                return false;
            // The new account is the last in the list. It is copied out because its number and
            // data folder are needed after the update.
            added = users.at(users.count() - 1);
            return true;
        },
        [&] { return fault.isEmpty() ? QStringLiteral("no account number is left") : fault; });
    // Folder creation comes after the account is written. A failure here leaves the account in the
    // file, and the error says so.
    if (!security::CreateUserFolders(session.folders.dataRoot, added))
        throw JobError{message(security::UserFolderWarning) +
                       QStringLiteral(" The account %1 is kept.").arg(userId)};
    out << added.Number << '\t' << added.DataDir << '\n';
}

void removeAccount(const CommandLine& line, const store::Session& session)
{
    const QString userId = line.option(QStringLiteral("id"));
    TUserRec removed;
    TUserList remaining;
    update(
        session,
        [&](TUserList& users) {
            const int index = users.FindByID(userId);
            if (index < 0)
                return false;
            removed = users.at(index);
            users.DeleteUser(index);
            // The list is copied after the deletion, so RemoveUserFolders receives the accounts
            // that stay.
            remaining = users;
            return true;
        },
        [&] { return noAccount(userId); });
    security::RemoveUserFolders(session.folders.dataRoot, removed, remaining);
}

void setAccountPassword(const QString& userId, const store::Session& session,
                        security::PasswordQuestions& questions)
{
    TUserList users;
    users.Load(session.folders.dataRoot, session.folders.program);
    // An unknown ID fails here before any password is asked. It is looked up again inside the
    // update, where the latest file is what counts.
    if (users.FindByID(userId) < 0)
        throw JobError{noAccount(userId)};
    const QString password = hashed(newPassword(questions));
    update(
        session,
        [&](TUserList& latest) {
            const int index = latest.FindByID(userId);
            if (index < 0)
                return false;
            latest[index].Password = password;
            return true;
        },
        [&] { return noAccount(userId); });
}

// The supervisor's own password: the old one, when set, is his proof.
void changeSupervisorPassword(store::Session& session, security::PasswordQuestions& questions)
{
    JobPrompts prompts;
    const std::optional<QString> fresh =
        security::ChangePassword(session.program.supervisorPassword, session.program, questions, prompts);
    if (!fresh)
        throw JobError{prompts.reason.isEmpty() ? QStringLiteral("the password was not changed")
                                                : prompts.reason};
    session.program.supervisorPassword = hashed(*fresh);
    security::SaveSecuritySettings(session);
}

// The accounts of the data root, with the security settings in force for it, written back into the folder
// they were read from.
store::Session accountsSession(const CommandContext& context)
{
    store::Session session;
    // A fresh session holds only what the accounts need: the data root from the command line, plus
    // the folders and program settings loaded for it.
    session.folders.dataRoot = DataRootOf(context.line, context.installation);
    const SecuritySettings installed = LoadSecuritySettings(context.installation, session.folders.dataRoot);
    session.folders.program = context.installation.program;
    session.folders.config = installed.home;
    session.folders.defaultDataRoot = installed.defaultDataRoot;
    session.program = installed.program;
    return session;
}

// Every users command but the supervisor's own password change: he proves himself first.
void runAsSupervisor(CommandContext& context, const std::function<void(store::Session&)>& job)
{
    store::Session session = accountsSession(context);
    // The supervisor proves himself before the password is sealed, and both happen before the job
    // runs.
    RequireSupervisor(session, context.line.user, context.questions);
    security::SealSupervisorPassword(session);
    job(session);
}

void RunUsersPasswd(CommandContext& context)
{
    store::Session session = accountsSession(context);
    // With --id, the supervisor proves himself as for the other users commands. Without it, only
    // the user ID is checked, because changeSupervisorPassword asks for the old password itself.
    if (context.line.has(QStringLiteral("id"))) {
        RequireSupervisor(session, context.line.user, context.questions);
        security::SealSupervisorPassword(session);
        setAccountPassword(context.line.option(QStringLiteral("id")), session, context.questions);
        return;
    }
    RequireSupervisorId(context.line.user);
    changeSupervisorPassword(session, context.questions);
}

const CommandRegistration listing({
    QStringLiteral("users list"),
    {},
    {},
    {},
    QStringLiteral("  users list\n"
                   "      lists the user accounts of the data root, tab-separated\n"),
    [](CommandContext& context) {
        // The job runs inside runAsSupervisor, only after the supervisor check. Capturing context
        // by reference holds for that synchronous call.
        runAsSupervisor(context, [&](store::Session& session) { listAccounts(session, context.out); });
    },
});

const CommandRegistration adding({
    QStringLiteral("users add"),
    {QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("access")},
    {QStringLiteral("name"), QStringLiteral("id")},
    {{QStringLiteral("access"), accessWords}},
    QStringLiteral(
        "  users add --name NAME --id ID [--access rw|ro|none] [--inactive]\n"
        "      adds an account (rights on the public databases: default rw) with its data folder,\n"
        "      asks for its password twice, and prints its number and folder\n"),
    [](CommandContext& context) {
        runAsSupervisor(context, [&](store::Session& session) {
            addAccount(context.line, session, context.questions, context.out);
        });
    },
    {QStringLiteral("inactive")},
});

const CommandRegistration removing({
    QStringLiteral("users remove"),
    {QStringLiteral("id")},
    {QStringLiteral("id")},
    {},
    QStringLiteral("  users remove --id ID\n"
                   "      removes an account and the files of its data folder\n"),
    [](CommandContext& context) {
        runAsSupervisor(context, [&](store::Session& session) { removeAccount(context.line, session); });
    },
});

const CommandRegistration passwords({
    QStringLiteral("users passwd"),
    {QStringLiteral("id")},
    {},
    {},
    QStringLiteral("  users passwd [--id ID]\n"
                   "      sets the password of an account, or changes the Supervisor's own; the users\n"
                   "      commands are the Supervisor's, who gives his password first when one is set\n"),
    RunUsersPasswd,
});

} // namespace

} // namespace cli
