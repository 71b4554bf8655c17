#pragma once

#include "security/PasswordChange.h"

namespace cli {

// Passwords never go on the command line. At a terminal each one is asked for on standard error and typed
// without echo; otherwise standard input gives one per line (a script pipes them in). The end of the input
// cancels the question. A password longer than one can be typed in the program's windows is refused.
class TerminalQuestions : public security::PasswordQuestions
{
public:
    std::optional<QString> askPassword(const QString& label) override;
};

} // namespace cli
