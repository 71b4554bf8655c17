/*
 * Turns the arguments into a CommandLine: one or two bare words choose a registered command, the
 * four global options fill their own fields, and the command's own options go into a map. Flags,
 * allowed values and required options are checked against the chosen CommandSpec, and every
 * failure is a UsageError. UsageText builds the help from each registered command's usage text,
 * and FilterScopeOf maps --scope to a filter scope.
 */
#include "CommandLine.h"

#include "Commands.h"

namespace cli {

namespace {

// Accepted with any command and stored in CommandLine's own fields, not in its options map.
const QStringList globalOptions = {QStringLiteral("data-root"), QStringLiteral("database"),
                                   QStringLiteral("order"), QStringLiteral("user")};

} // namespace

// Any value other than "normal" or "reversed", or no --scope at all, selects all records.
store::FilterScope FilterScopeOf(const CommandLine& line)
{
    const QString scope = line.option(QStringLiteral("scope"));
    if (scope == QLatin1String("normal"))
        return store::FilterScope::NormalFilter;
    if (scope == QLatin1String("reversed"))
        return store::FilterScope::ReversedFilter;
    return store::FilterScope::AllRecords;
}

QString UsageText()
{
    QString text = QStringLiteral(
        "usage: tessary-cli [--data-root DIR] [--database NAME] [--order CAPTION] [--user ID] COMMAND\n"
        "                   [OPTIONS]\n"
        "\n"
        "Runs the bulk jobs of Stamp Tessary without a window, on the data the program uses.\n"
        "  --data-root DIR   the data root (default: the one the program uses)\n"
        "  --database NAME   a database of the table list, or a table file name (default: the one the\n"
        "                    program opens)\n"
        "  --order CAPTION   the records in the order of that field (default: the saved sort order)\n"
        "  --user ID         log in as this user (default: the Supervisor); the log-in is asked for when\n"
        "                    the data root's security settings ask for it. Passwords never go on the\n"
        "                    command line: they are asked for at the terminal, or read from standard\n"
        "                    input, one per line, when that is not a terminal\n"
        "\n"
        "Commands:\n");
    // The commands' usage texts appear in the order Commands() returns them.
    for (const CommandSpec& spec : Commands())
        text += spec.usage;
    text += QStringLiteral("  --help\n"
                           "      this text\n"
                           "\n"
                           "Exit status: 0 done, 1 the job failed (the reason on standard error), 2 a usage "
                           "error.\n");
    return text;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    const CommandSpec* command = nullptr;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // --help or -h anywhere returns at once with no command, ignoring every other argument,
        // even invalid ones.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.command.clear();
            return line;
        }
        // A bare word is the command, or the first word of a two-word command: for "A B", "A" is
        // kept when it only starts a command, then "A B" is looked up; once a command is found,
        // any further bare word is an error.
        if (!argument.startsWith(QLatin1String("--"))) {
            if (command)
                throw UsageError{QStringLiteral("unexpected argument '%1'").arg(argument)};
            const QString name =
                line.command.isEmpty() ? argument : line.command + QLatin1Char(' ') + argument;
            command = FindCommand(name);
            // A full command match is tried first, so a word that is both a command and the start
            // of a longer one is taken as the command.
            if (!command && line.command.isEmpty() && StartsCommand(argument)) {
                line.command = argument;
                continue;
            }
            if (!command)
                throw UsageError{QStringLiteral("unknown command '%1'").arg(name)};
            line.command = name;
            continue;
        }
        QString name = argument.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // Flags are known only once the command word has been read; before it, the same option
        // would take the next argument as its value.
        if (command && command->flags.contains(equals >= 0 ? name.left(equals) : name)) {
            if (equals >= 0)
                throw UsageError{QStringLiteral("--%1 takes no value").arg(name.left(equals))};
            line.options.insert(name, QString());
            continue;
        }
        // "--order=Country" and "--order Country" give the same value; the next argument is taken
        // as the value even when it starts with "--".
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            throw UsageError{QStringLiteral("option --%1 needs a value").arg(name)};
        }
        const bool global = globalOptions.contains(name);
        // Command options are rejected when they come before the command, since no spec is known
        // yet.
        if (!global && !(command && command->options.contains(name)))
            throw UsageError{QStringLiteral("unknown option --%1").arg(name)};
        // A non-global name that passed the check above implies a command is set, so command is
        // not null here.
        if (!global && command->choices.contains(name) && !command->choices.value(name).contains(value))
            throw UsageError{QStringLiteral("--%1 takes %2")
                                 .arg(name, command->choices.value(name).join(QLatin1Char('|')))};
        if (name == QLatin1String("data-root"))
            line.dataRoot = value;
        else if (name == QLatin1String("database"))
            line.database = value;
        else if (name == QLatin1String("order"))
            line.order = value;
        else if (name == QLatin1String("user"))
            line.user = value;
        else
            line.options.insert(name, value);
    }
    // Only the first word of a two-word command was given.
    if (!command && !line.command.isEmpty())
        throw UsageError{QStringLiteral("%1 needs one of its commands").arg(line.command)};
    if (!command)
        throw UsageError{QStringLiteral("no command given")};
    // Checked after all arguments, so required options may come anywhere after the command.
    for (const QString& required : command->required) {
        if (!line.has(required))
            throw UsageError{QStringLiteral("%1 needs --%2").arg(command->name, required)};
    }
    return line;
}

} // namespace cli
