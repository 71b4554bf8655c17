/*
 * Tests ChangePassword and ChangeOwnPassword with a scripted person at the keyboard:
 * ScriptedQuestions hands out prepared answers and records each label asked, and ScriptedPrompts
 * records messages as "kind: text" and answers yes/no questions. The table test drives
 * ChangePassword alone against a given stored password. The later tests go through an Installation
 * to see where a change lands: the supervisor's password is hashed into the settings, and a user's
 * into users.lst. Other accounts and files are checked to stay as they were.
 */
#include "Installation.h"
#include "ScriptedPrompts.h"
#include "security/LogIn.h"
#include "security/PasswordChange.h"
#include "security/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

using security::TUserRec;

// The person at the keyboard answers each password question from a script; a missing answer is Cancel.
class ScriptedQuestions : public security::PasswordQuestions
{
public:
    // A nullopt placed in the list cancels at that exact question, which the cancel rows use.
    explicit ScriptedQuestions(QList<std::optional<QString>> answers) : m_answers(std::move(answers)) {}
    std::optional<QString> askPassword(const QString& label) override
    {
        // The label is recorded before answering, so a question that was cancelled still shows in
        // asked.
        asked.append(label);
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }
    QStringList asked;

private:
    QList<std::optional<QString>> m_answers;
};

// These are the exact labels ChangePassword asks with, so comparing asked against them checks both
// the order and the number of questions.
const QString oldLabel = QStringLiteral("Enter Your Old Password:");
const QString newLabel = QStringLiteral("Enter New Password:");
const QString againLabel = QStringLiteral("Reenter New Password:");

// A passwordMode of 0 puts passwords in force; usersCount keeps its default.
settings::ProgramSettings passwordsRequired(const QString& supervisorPassword)
{
    settings::ProgramSettings program;
    program.passwordMode = 0;
    program.supervisorPassword = supervisorPassword;
    return program;
}

TEST(PasswordChange, TheStepsOfAChange)
{
    // current is the stored password: empty when none is set yet, a hash, or an older plain form.
    // result is the new password that is returned, or nullopt when nothing is accepted.
    struct Case
    {
        const char* name;
        QString current;
        QList<std::optional<QString>> answers;
        QStringList asked;
        std::optional<QString> result;
        QStringList messages;
    };
    const QString accepted = QStringLiteral("information: New Password accepted!");
    const QString boss = security::HashPassword("boss");
    // With no current password the old one is not asked for. A stored plain "plain" is still
    // checked against the typed old password. An empty password typed twice is accepted and
    // returned as "", not nullopt. Answers are cut to 20 characters before they are compared, so
    // two answers that differ only after the 20th agree, and the first 20 characters are returned.
    // A cancel stops the steps without any message.
    const Case cases[] = {
        {"the first change asks only for the new one twice",
         {},
         {"new", "new"},
         {newLabel, againLabel},
         "new",
         {accepted}},
        {"old, new, new",
         boss,
         {"boss", "next", "next"},
         {oldLabel, newLabel, againLabel},
         "next",
         {accepted}},
        {"an older stored form",
         "plain",
         {"plain", "next", "next"},
         {oldLabel, newLabel, againLabel},
         "next",
         {accepted}},
        {"wrong old password", boss, {"Boss"}, {oldLabel}, std::nullopt, {"error: Wrong Password!"}},
        {"different answers",
         {},
         {"one", "two"},
         {newLabel, againLabel},
         std::nullopt,
         {"error: Reentered Password is different!"}},
        {"cancel at the old one", boss, {std::nullopt}, {oldLabel}, std::nullopt, {}},
        {"cancel at the new one", {}, {std::nullopt}, {newLabel}, std::nullopt, {}},
        {"cancel at the second", {}, {"new", std::nullopt}, {newLabel, againLabel}, std::nullopt, {}},
        {"an empty new password twice",
         boss,
         {"boss", "", ""},
         {oldLabel, newLabel, againLabel},
         QString(""),
         {accepted}},
        {"answers alike in their first 20 characters",
         {},
         {"12345678901234567890x", "12345678901234567890y"},
         {newLabel, againLabel},
         "12345678901234567890",
         {accepted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets fresh settings and a fresh script, since ChangePassword may change program
        // and each answer can be taken only once.
        settings::ProgramSettings program = passwordsRequired(c.current);
        ScriptedQuestions questions(c.answers);
        ScriptedPrompts prompts;
        // The returned value is the plain new password, as results such as "new" and "next" show.
        EXPECT_EQ(security::ChangePassword(c.current, program, questions, prompts), c.result);
        EXPECT_EQ(questions.asked, c.asked);
        EXPECT_EQ(prompts.messages, c.messages);
    }
}

TEST(PasswordChange, WithoutPasswordsInForceTheSystemMayBeSwitchedOnForTheNextStart)
{
    // Default settings leave passwords off. After an accepted change, the last message asks
    // whether to switch them on: yes gives passwordMode 0 and no gives 1.
    for (bool yes : {false, true}) {
        settings::ProgramSettings program;
        ScriptedQuestions questions({"new", "new"});
        ScriptedPrompts prompts;
        prompts.answerYes = yes;
        ASSERT_TRUE(security::ChangePassword({}, program, questions, prompts));
        EXPECT_EQ(prompts.messages.last(),
                  "question: Do you want to activate the Password System next time you "
                  "start the program?");
        EXPECT_EQ(program.passwordMode, yes ? 0 : 1);
    }
}

TEST(PasswordChange, TheSupervisorSetsAndRemovesThePasswordThatGuardsTheStart)
{
    // No supervisor password is set yet, so the first change asks only for the new one, twice.
    Installation install(passwordsRequired({}));
    ScriptedPrompts prompts;
    {
        ScriptedQuestions questions({"boss", "boss"});
        ASSERT_TRUE(security::ChangeOwnPassword(install.session, questions, prompts));
        EXPECT_EQ(questions.asked, QStringList({newLabel, againLabel}));
    }
    // Passwords required with a supervisor password bring up the gate even for one user, as in the
    // first log-in table.
    EXPECT_TRUE(security::LogInGateRequired(install.session.program));
    settings::ProgramSettings saved;
    // Loading the settings from the program folder shows that the hash was saved during the change
    // itself.
    ASSERT_TRUE(settings::LoadProgramSettings(saved, install.programFolder(), install.programFolder()));
    EXPECT_TRUE(security::PasswordMatches(saved.supervisorPassword, "boss")) << "written at once";
    for (const QString& file : {install.programFolder() + "/options.dat", install.inRoot("options.dat")}) {
        EXPECT_FALSE(install.read(file).contains("boss"));
        EXPECT_FALSE(install.read(file).contains(scrambled("boss")));
    }

    // The supervisor removes the password by giving the old one and then an empty one twice, and
    // it is stored as "" rather than as a hash.
    ScriptedQuestions questions({"boss", "", ""});
    ASSERT_TRUE(security::ChangeOwnPassword(install.session, questions, prompts));
    EXPECT_EQ(install.session.program.supervisorPassword, "");
    EXPECT_FALSE(security::LogInGateRequired(install.session.program)) << "the one-user log-in is off";
}

TEST(PasswordChange, AUserChangesThePasswordOfHisAccount)
{
    Installation install(passwordsRequired(security::HashPassword("boss")));
    install.write(install.inRoot("users.lst"), oldUsersFile({{1, "Anna", "anna", "tulip", "data0001"},
                                                             {2, "Bernd", "bernd", "rose", "data0002"}}));
    // A user who is not the supervisor changes the password of the account named by currentUserId.
    install.session.supervisor = false;
    install.session.currentUserId = "anna";
    ScriptedQuestions questions({"tulip", "lily of the valley", "lily of the valley"});
    ScriptedPrompts prompts;
    ASSERT_TRUE(security::ChangeOwnPassword(install.session, questions, prompts));
    EXPECT_EQ(questions.asked, QStringList({oldLabel, newLabel, againLabel}));
    EXPECT_EQ(security::LogIn(install.session, "anna", "lily of the valley").result,
              security::LogInResult::Ok);
    EXPECT_EQ(security::LogIn(install.session, "anna", "tulip").result, security::LogInResult::Failed);
    // Bernd's account still logs in, so rewriting the file keeps the accounts that were not
    // changed.
    EXPECT_EQ(security::LogIn(install.session, "bernd", "rose").result, security::LogInResult::Ok);
    // Besides the new and old passwords, Bernd's untouched "rose" must also be gone in both forms,
    // so the whole file is rewritten with hashes.
    const QByteArray file = install.read(install.inRoot("users.lst"));
    for (const QByteArray& password :
         {QByteArray("lily of the valley"), QByteArray("tulip"), QByteArray("rose")}) {
        EXPECT_FALSE(file.contains(password));
        EXPECT_FALSE(file.contains(scrambled(password)));
    }
    EXPECT_TRUE(install.read(install.inRoot("options.dat")).isEmpty())
        << "the program settings stay as they were";
}

TEST(PasswordChange, AUserWithoutAnAccountIsAskedNothing)
{
    Installation install(passwordsRequired({}));
    install.write(install.inRoot("users.lst"), oldUsersFile({{1, "Anna", "anna", "tulip", "data0001"}}));
    install.session.supervisor = false;
    install.session.currentUserId = "bernd"; // deleted while he was logged in
    ScriptedQuestions questions({"x", "y", "y"});
    ScriptedPrompts prompts;
    // An ID that is not in users.lst makes the call return false before any question or message.
    EXPECT_FALSE(security::ChangeOwnPassword(install.session, questions, prompts));
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

} // namespace
