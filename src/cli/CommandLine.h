#pragma once

#include "store/TIndex.h"

#include <optional>
#include <QMap>
#include <QString>
#include <QStringList>

namespace cli {

// A command line as tessary-cli reads it:
//   tessary-cli [--data-root DIR] [--database NAME] [--order CAPTION] [--user ID] COMMAND [OPTIONS]
// Options take their value as the next argument or after "="; a flag takes none. A command may be two
// words ("users add").
struct CommandLine
{
    QString dataRoot;               // empty: the data root the program would use
    QString database;               // empty: the database the program would open
    QString order;                  // a field's caption; empty: the saved sort order
    QString user;                   // who logs in; empty: the supervisor
    QString command;                // a registered command; empty for --help
    QMap<QString, QString> options; // a flag given has an empty value

    QString option(const QString& name) const { return options.value(name); }
    bool has(const QString& name) const { return options.contains(name); }
};

// A usage error: what was wrong, for the line before the usage text.
struct UsageError
{
    QString message;
};

// Parses the arguments after the program name. Throws UsageError for an unknown command or option, an
// option without its value, or a missing required option.
CommandLine ParseCommandLine(const QStringList& arguments);

// The filter scope of --scope; all records without it.
store::FilterScope FilterScopeOf(const CommandLine& line);

// What --help prints, and what follows a usage error.
QString UsageText();

} // namespace cli
