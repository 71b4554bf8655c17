/*
 * Keeps the process-wide list of commands, which each command's file fills through a static
 * CommandRegistration. The list is sorted by name, so lookups and the usage text follow that
 * order. CommandContext opens its Catalog lazily on the first catalog() call and owns it until the
 * context ends.
 */
#include "Commands.h"

#include "Catalog.h"
#include "CommandLine.h"

#include <algorithm>

namespace cli {

namespace {

QList<CommandSpec>& registry()
{
    // A function-local static is built on first use, so registrations made by other files' static
    // initializers find it ready whatever order those files are initialized in.
    static QList<CommandSpec> commands;
    return commands;
}

} // namespace

CommandContext::CommandContext(const CommandLine& line, store::ProgramFolders installation, QTextStream& out,
                               security::PasswordQuestions& questions)
    : line(line), out(out), installation(std::move(installation)), questions(questions)
{}

CommandContext::~CommandContext() = default;

Catalog& CommandContext::catalog()
{
    if (!m_catalog)
        m_catalog = std::make_unique<Catalog>(line, installation, questions);
    return *m_catalog;
}

const QList<CommandSpec>& Commands()
{
    return registry();
}

const CommandSpec* FindCommand(const QString& name)
{
    for (const CommandSpec& spec : registry()) {
        if (spec.name == name)
            return &spec;
    }
    return nullptr;
}

bool StartsCommand(const QString& word)
{
    for (const CommandSpec& spec : registry()) {
        // Matches the word followed by a space, so "users" starts "users add" but "user" does not.
        if (spec.name.startsWith(word + QLatin1Char(' ')))
            return true;
    }
    return false;
}

CommandRegistration::CommandRegistration(CommandSpec spec)
{
    QList<CommandSpec>& commands = registry();
    // upper_bound keeps the list sorted by name. A duplicate name lands after the existing entry,
    // which FindCommand goes on finding first.
    const auto at = std::upper_bound(commands.begin(), commands.end(), spec.name,
                                     [](const QString& name, const CommandSpec& s) { return name < s.name; });
    commands.insert(at, std::move(spec));
}

QStringList ScopeChoices()
{
    return {QStringLiteral("all"), QStringLiteral("normal"), QStringLiteral("reversed")};
}

} // namespace cli
