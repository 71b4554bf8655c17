/*
 * Drives the users subcommand, and the log-in of other commands, through the command-line program,
 * piping passwords in on standard input one per line. Each test gets its own data root; DataRoot
 * reads the saved user list back and logs in through the library with the settings found there, so
 * a test can check what the program wrote without running it again. Usage errors must end with
 * status 2 and refused requests with 1, refused requests must leave users.lst unchanged, and no
 * password may appear in the saved files either plain or scrambled.
 */
#include "DatabaseFixture.h"
#include "ProgramRun.h"
#include "security/LogIn.h"
#include "security/PasswordHash.h"
#include "security/TUserList.h"
#include "settings/ProgramSettings.h"
#include "settings/ScrambleKey.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using CliRun = ProgramRun;

// tessary-cli on the data root, with the lines a script pipes into it.
CliRun cli(const QString& dataRoot, const QStringList& arguments, const QByteArray& input = {})
{
    // input is piped to the program's standard input, where each password or confirmation is read
    // as one line.
    return runProgram(cliProgram, QStringList{"--data-root", dataRoot} + arguments, input);
}

// Returns the bytes as ScrambleBytes turns them, so a test can look for a password in its
// scrambled form too.
QByteArray scrambled(QByteArray text)
{
    settings::ScrambleBytes(text.data(), std::size_t(text.size()));
    return text;
}

// A data root of its own, with what the program would find there.
struct DataRoot
{
    QString path() const { return dir.path(); }
    QString file(const QString& relative) const { return dir.filePath(relative); }
    // Load gets the data root for both of its folder arguments.
    security::TUserList accounts() const
    {
        security::TUserList users;
        users.Load(path(), path());
        return users;
    }
    // Every session folder is the data root, the saved program settings are loaded from there and
    // passwordMode is then set to 0; only the log-in's outcome is returned.
    security::LogInResult logIn(const QString& userId, const QString& password) const
    {
        store::Session session;
        session.folders.dataRoot = path();
        session.folders.program = path();
        session.folders.config = path();
        session.folders.defaultDataRoot = path();
        settings::LoadProgramSettings(session.program, path(), path());
        session.program.passwordMode = 0;
        return security::LogIn(session, userId, password).result;
    }
    QTemporaryDir dir;
};

// Each malformed command line must end with status 2 and its message, and none may create
// users.lst.
TEST(UsersCommands, UsageErrors)
{
    DataRoot root;
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"users"}, "users needs one of its commands"},
        {{"users", "show"}, "unknown command 'users show'"},
        {{"users", "add", "--name", "Anna"}, "users add needs --id"},
        {{"users", "add", "--name", "Anna", "--id", "anna", "--access", "all"}, "--access takes rw|ro|none"},
        {{"users", "add", "--name", "Anna", "--id", "anna", "--inactive=yes"}, "--inactive takes no value"},
        {{"users", "remove"}, "users remove needs --id"},
        {{"users", "list", "--id", "anna"}, "unknown option --id"},
        {{"users", "add", "--name", "Anna", "--id", "anna_is_too_long"}, "--id takes at most 10 characters"},
        {{"users", "add", "--name", "", "--id", "anna"}, "--name must not be empty"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(root.path(), c.arguments, "x\nx\n");
        EXPECT_EQ(run.status, 2) << c.message << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessary-cli: ") + c.message)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root.file("users.lst")));
}

TEST(UsersCommands, TheSupervisorSetsUpAccountsByScript)
{
    DataRoot root;
    // The password is given twice, as entry and confirmation; the output is the account number and
    // its data folder, and that folder gets a BACKUP subfolder.
    CliRun run = cli(root.path(), {"users", "add", "--name", "Anna Berg", "--id", "anna", "--access", "ro"},
                     "tulip\ntulip\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "1\tdata0001\n");
    EXPECT_TRUE(QFileInfo(root.file("data0001/BACKUP")).isDir());
    run =
        cli(root.path(), {"users", "add", "--name", "Bernd", "--id", "bernd", "--inactive"}, "rose\nrose\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Carla's entry and confirmation are both empty lines, and the add still succeeds.
    run = cli(root.path(), {"users", "add", "--name", "Carla", "--id", "carla", "--access", "none"}, "\n\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    // From here on the supervisor's password guards the accounts.
    run = cli(root.path(), {"users", "passwd"}, "boss\nboss\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    run = cli(root.path(), {"users", "list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tessary-cli: Incorrect Login!\n");
    run = cli(root.path(), {"users", "list"}, "boss\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Bernd was added without --access and lists as rw, the --inactive flag shows as inactive, and
    // data folders are numbered in the order the accounts were added.
    EXPECT_EQ(run.out, "Number\tUser ID\tName\tAccess\tStatus\tData Directory\n"
                       "1\tanna\tAnna Berg\tro\tactive\tdata0001\n"
                       "2\tbernd\tBernd\trw\tinactive\tdata0002\n"
                       "3\tcarla\tCarla\tnone\tactive\tdata0003\n");

    // The input is the supervisor password, then the new password and its confirmation.
    run = cli(root.path(), {"users", "passwd", "--id", "anna"}, "boss\nlily\nlily\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(root.logIn("anna", "lily"), security::LogInResult::Ok);
    EXPECT_EQ(root.logIn("anna", "tulip"), security::LogInResult::Failed);
    // Bernd's right password still gives AccountInactive, not Ok.
    EXPECT_EQ(root.logIn("bernd", "rose"), security::LogInResult::AccountInactive);
    EXPECT_EQ(root.logIn("Supervisor", "boss"), security::LogInResult::Ok);

    // A file inside bernd's folder shows that remove deletes the folder together with its
    // contents.
    writeFile(root.file("data0002/data.dbf"), "his table");
    run = cli(root.path(), {"users", "remove", "--id", "bernd"}, "boss\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.file("data0002")));
    EXPECT_EQ(root.accounts().FindByID("bernd"), -1);
    EXPECT_EQ(root.accounts().count(), 2);

    // Neither saved file may hold any of the passwords, as plain bytes or after ScrambleBytes.
    for (const QString& file : {root.file("users.lst"), root.file("options.dat")}) {
        const QByteArray bytes = readFile(file);
        ASSERT_FALSE(bytes.isEmpty()) << file.toStdString();
        for (const QByteArray& password :
             {QByteArray("tulip"), QByteArray("lily"), QByteArray("rose"), QByteArray("boss")}) {
            EXPECT_FALSE(bytes.contains(password)) << file.toStdString() << " " << password.constData();
            EXPECT_FALSE(bytes.contains(scrambled(password)))
                << file.toStdString() << " " << password.constData();
        }
    }
}

TEST(UsersCommands, RefusedChangesLeaveTheAccountsAsTheyWere)
{
    DataRoot root;
    ASSERT_EQ(cli(root.path(), {"users", "add", "--name", "Anna", "--id", "anna"}, "tulip\ntulip\n").status,
              0);
    ASSERT_EQ(cli(root.path(), {"users", "passwd"}, "boss\nboss\n").status, 0);
    const QByteArray before = readFile(root.file("users.lst"));
    // Duplicate names and IDs are refused, Supervisor included; IDs and the supervisor password
    // match case exactly (Anna and Boss fail); boss alone leaves no new password; a 21-character
    // password is too long; and a user other than the Supervisor may not list accounts or change
    // passwords.
    const struct
    {
        QStringList arguments;
        QByteArray input;
        const char* message;
    } cases[] = {
        {{"users", "add", "--name", "Anna", "--id", "other"},
         "boss\nx\nx\n",
         "A user with this Name already exists!"},
        {{"users", "add", "--name", "Other", "--id", "anna"},
         "boss\nx\nx\n",
         "This User ID is already in use!"},
        {{"users", "add", "--name", "Other", "--id", "Supervisor"},
         "boss\nx\nx\n",
         "This User ID is already in use!"},
        {{"users", "add", "--name", "Other", "--id", "other"},
         "boss\none\ntwo\n",
         "Reentered Password is different!"},
        {{"users", "add", "--name", "Other", "--id", "other"}, "boss\n", "no new password was given"},
        {{"users", "add", "--name", "Other", "--id", "other"}, "Boss\nx\nx\n", "Incorrect Login!"},
        {{"users", "add", "--name", "Ot\u0127er", "--id", "other"},
         "boss\nx\nx\n",
         "--name holds characters"},
        {{"users", "remove", "--id", "Anna"}, "boss\n", "there is no account with the user ID Anna"},
        {{"users", "passwd", "--id", "bernd"}, "boss\nx\nx\n", "there is no account with the user ID bernd"},
        {{"users", "passwd"}, "wrong\nx\nx\n", "Wrong Password!"},
        {{"users", "passwd", "--id", "anna"},
         "boss\n123456789012345678901\n",
         "a password is at most 20 characters"},
        {{"--user", "anna", "users", "list"}, "tulip\n", "only the Supervisor keeps the user accounts"},
        {{"--user", "anna", "users", "passwd"},
         "tulip\nx\nx\n",
         "only the Supervisor keeps the user accounts"},
    };
    // Every case must end with status 1 and its message and leave users.lst byte for byte as
    // before.
    for (const auto& c : cases) {
        const CliRun run = cli(root.path(), c.arguments, c.input);
        EXPECT_EQ(run.status, 1) << c.message << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tessary-cli: ") + QString::fromUtf8(c.message)))
            << run.err.toStdString();
        EXPECT_EQ(readFile(root.file("users.lst")), before) << c.message;
    }
    EXPECT_EQ(root.logIn("Supervisor", "boss"), security::LogInResult::Ok);
}

// A shared catalog whose security settings ask for the log-in: the jobs log in as the program does.
struct SharedCatalog : Database
{
    // Writes three stamps, then saves settings with a hashed supervisor password, usersCount 1 and
    // passwordMode 0, and three accounts: anna read-only, carla with no access and bernd not
    // active.
    SharedCatalog()
    {
        open();
        appendStamps(3);
        close();
        settings::ProgramSettings program;
        program.passwordMode = 0;
        program.usersCount = 1;
        program.dataRoot = session.folders.dataRoot;
        program.supervisorPassword = security::HashPassword("boss");
        settings::SaveProgramSettings(program, session.folders.dataRoot, session.folders.dataRoot);
        security::TUserList users;
        users.AddUser("Anna", "anna", security::TUserRec::AccessReadOnly, 0, "tulip");
        users.AddUser("Carla", "carla", security::TUserRec::AccessNone, 0, "iris");
        users.AddUser("Bernd", "bernd", 0, security::TUserRec::StatusNotActive, "rose");
        users.Save(session.folders.dataRoot);
    }
    QString publicTable() const { return session.folders.publicDatabase + "/data.dbf"; }
};

// Without --user a job logs in as the Supervisor; user IDs match case exactly, an inactive account
// gets the deactivation message, and carla's no-access account cannot reach the public table.
TEST(UsersCommands, JobsOnASharedCatalogLogInFirst)
{
    SharedCatalog catalog;
    const QString root = catalog.session.folders.dataRoot;
    const struct
    {
        QStringList arguments;
        QByteArray input;
        int status;
        const char* err;
    } cases[] = {
        {{"summary", "--by", "Stamp Description"}, "", 1, "Incorrect Login!"},
        {{"summary", "--by", "Stamp Description"}, "Boss\n", 1, "Incorrect Login!"},
        {{"summary", "--by", "Stamp Description"}, "boss\n", 0, ""},
        {{"--user", "Anna", "summary", "--by", "Stamp Description"}, "tulip\n", 1, "Incorrect Login!"},
        {{"--user", "bernd", "summary", "--by", "Stamp Description"},
         "rose\n",
         1,
         "Your acount has been disactivated! Please, contact the System Supervisor."},
        {{"--user", "anna", "--database", catalog.publicTable(), "summary", "--by", "Stamp Description"},
         "tulip\n",
         0,
         ""},
        {{"--user", "carla", "--database", catalog.publicTable(), "summary", "--by", "Stamp Description"},
         "iris\n",
         1,
         "the public databases are out of reach"},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(root, c.arguments, c.input);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.status ? QStringLiteral("tessary-cli: ") + c.err : QString()))
            << run.err.toStdString();
        if (c.status == 0) {
            // A passing summary must hold Stamp 2 followed by a tab and 1.
            EXPECT_TRUE(run.out.contains("Stamp 2\t1")) << run.out.toStdString();
        }
    }
    // A user works in her own folder unless she names another database.
    const CliRun own = cli(root, {"--user", "anna", "summary", "--by", "Stamp Description"}, "tulip\n");
    EXPECT_EQ(own.status, 1);
    EXPECT_TRUE(own.err.contains(catalog.program.file("data0001/data.dbf"))) << own.err.toStdString();
}

} // namespace
