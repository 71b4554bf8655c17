#include "CommandLine.h"

namespace cli {

namespace {

struct CommandSpec
{
    QString name;
    QStringList options;  // every option takes a value
    QStringList required; // of the options
};

const QList<CommandSpec>& commands()
{
    static const QList<CommandSpec> specs = {
        {QStringLiteral("report"),
         {QStringLiteral("pdf"), QStringLiteral("template"), QStringLiteral("one-record"),
          QStringLiteral("scope")},
         {QStringLiteral("pdf")}},
        {QStringLiteral("summary"),
         {QStringLiteral("by"), QStringLiteral("value"), QStringLiteral("sort"), QStringLiteral("pdf"),
          QStringLiteral("scope")},
         {QStringLiteral("by")}},
    };
    return specs;
}

const QStringList globalOptions = {QStringLiteral("data-root"), QStringLiteral("database")};

// The allowed words of options that take one of a few.
const QMap<QString, QStringList>& choices()
{
    static const QMap<QString, QStringList> map = {
        {QStringLiteral("sort"), {QStringLiteral("name"), QStringLiteral("value")}},
        {QStringLiteral("scope"),
         {QStringLiteral("all"), QStringLiteral("normal"), QStringLiteral("reversed")}},
    };
    return map;
}

} // namespace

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
    return QStringLiteral(
        "usage: tessary-cli [--data-root DIR] [--database NAME] COMMAND [OPTIONS]\n"
        "\n"
        "Runs the bulk jobs of Stamp Tessary without a window, on the data the program uses.\n"
        "  --data-root DIR   the data root (default: the one the program uses)\n"
        "  --database NAME   a database of the table list, or a table file name (default: the one the\n"
        "                    program opens)\n"
        "\n"
        "Commands:\n"
        "  report --pdf FILE [--template NAME] [--one-record NUMBER] [--scope all|normal|reversed]\n"
        "      prints the current report definition, or the named report template, over the records of the\n"
        "      saved sort order in the filter scope (default all), or only the record with that number\n"
        "  summary --by CAPTION [--value CAPTION] [--sort name|value] [--pdf FILE]\n"
        "          [--scope all|normal|reversed]\n"
        "      groups the records by a field and sums a numeric field (default: the market value); writes\n"
        "      the table as tab-separated text, or the printed summary into a PDF file\n"
        "  --help\n"
        "      this text\n"
        "\n"
        "Exit status: 0 done, 1 the job failed (the reason on standard error), 2 a usage error.\n");
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    const CommandSpec* command = nullptr;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.command.clear();
            return line;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            if (command)
                throw UsageError{QStringLiteral("unexpected argument '%1'").arg(argument)};
            for (const CommandSpec& spec : commands()) {
                if (spec.name == argument)
                    command = &spec;
            }
            if (!command)
                throw UsageError{QStringLiteral("unknown command '%1'").arg(argument)};
            line.command = argument;
            continue;
        }
        QString name = argument.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            throw UsageError{QStringLiteral("option --%1 needs a value").arg(name)};
        }
        const bool global = globalOptions.contains(name);
        if (!global && !(command && command->options.contains(name)))
            throw UsageError{QStringLiteral("unknown option --%1").arg(name)};
        if (choices().contains(name) && !choices().value(name).contains(value))
            throw UsageError{
                QStringLiteral("--%1 takes %2").arg(name, choices().value(name).join(QLatin1Char('|')))};
        if (name == QLatin1String("data-root"))
            line.dataRoot = value;
        else if (name == QLatin1String("database"))
            line.database = value;
        else
            line.options.insert(name, value);
    }
    if (!command)
        throw UsageError{QStringLiteral("no command given")};
    for (const QString& required : command->required) {
        if (!line.has(required))
            throw UsageError{QStringLiteral("%1 needs --%2").arg(command->name, required)};
    }
    return line;
}

} // namespace cli
