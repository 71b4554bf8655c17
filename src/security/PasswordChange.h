#pragma once

#include "settings/ProgramSettings.h"

#include <optional>
#include <QString>

namespace store {
class Prompts;
struct Session;
} // namespace store

namespace security {

// How a password is asked for: the window shows the label over a box that hides what is typed; the
// command-line tool reads a line. Nothing when the question was cancelled.
class PasswordQuestions
{
public:
    virtual ~PasswordQuestions() = default;
    virtual std::optional<QString> askPassword(const QString& label) = 0;
};

// A password is at most this long where it is typed.
constexpr int PasswordLength = 20;

inline constexpr char OldPasswordLabel[] = "Enter Your Old Password:";
inline constexpr char NewPasswordLabel[] = "Enter New Password:";
inline constexpr char ReenterPasswordLabel[] = "Reenter New Password:";
inline constexpr char WrongPasswordMessage[] = "Wrong Password!";
inline constexpr char DifferentPasswordMessage[] = "Reentered Password is different!";
inline constexpr char PasswordAcceptedMessage[] = "New Password accepted!";
inline constexpr char ActivateQuestion[] =
    "Do you want to activate the Password System next time you start the program?";
inline constexpr char PasswordNotStoredMessage[] = "The new password could not be stored!";

// The new password, asked twice; nothing when either question is cancelled or the answers differ (then
// with "Reentered Password is different!").
std::optional<QString> AskNewPassword(PasswordQuestions& questions, store::Prompts& prompts);

// Asks for the old password when one is stored (current is the stored form) and then for the new one
// twice; "New Password accepted!" ends a change that went through. While passwords are not required, the
// question that follows may switch them on for the next start (in program). Nothing when the change was
// cancelled or refused.
std::optional<QString> ChangePassword(const QString& current, settings::ProgramSettings& program,
                                      PasswordQuestions& questions, store::Prompts& prompts);

// The Password command: the supervisor changes the supervisor password, which is written to the
// program-level settings at once; a user changes the password of his account in the accounts file. A user
// whose account is gone is asked nothing. True when a new password was stored.
bool ChangeOwnPassword(store::Session& session, PasswordQuestions& questions, store::Prompts& prompts);

} // namespace security
