/*
 * Reads passwords from standard input. At a terminal, the label is written to standard error and
 * HiddenInput turns echo off for exactly the time getline reads. Its destructor restores the saved
 * settings even when the read throws. Piped input is read line by line with no prompt. Both paths
 * then drop a trailing carriage return and refuse a password longer than security::PasswordLength.
 */
#include "TerminalQuestions.h"

#include "Catalog.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

// Echo is off while the password is typed, and on again whatever happens.
class HiddenInput
{
public:
    HiddenInput()
    {
        // If the terminal settings cannot be read, nothing is changed, and the destructor restores
        // nothing.
        m_hidden = ::tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_hidden)
            return;
        termios quiet = m_saved;
        // Only the ECHO bit is cleared. TCSAFLUSH drops input typed before the prompt.
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~HiddenInput()
    {
        if (!m_hidden)
            return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
        // A newline goes to standard error because the Enter that ended the password was not
        // echoed.
        std::fputs("\n", stderr);
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    termios m_saved{};
    bool m_hidden = false;
};

} // namespace

std::optional<QString> TerminalQuestions::askPassword(const QString& label)
{
    std::string line;
    bool read = false;
    if (::isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s ", qPrintable(label));
        std::fflush(stderr);
        HiddenInput hidden;
        read = static_cast<bool>(std::getline(std::cin, line));
    } else {
        read = static_cast<bool>(std::getline(std::cin, line));
    }
    if (!read)
        return std::nullopt;
    // A line piped in with CRLF endings keeps its '\r' after getline, so it is removed here.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const QString password = QString::fromStdString(line);
    if (password.size() > security::PasswordLength)
        throw JobError{
            QStringLiteral("a password is at most %1 characters long").arg(security::PasswordLength)};
    return password;
}

} // namespace cli
