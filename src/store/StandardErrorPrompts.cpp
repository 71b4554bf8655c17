/*
 * Writes each message to standard error as one line, with newlines turned into spaces.
 */
#include "StandardErrorPrompts.h"

#include <cstdio>

namespace store {

void StandardErrorPrompts::say(QString text) const
{
    std::fprintf(stderr, "%s: %s\n", m_programName,
                 qPrintable(text.replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

} // namespace store
