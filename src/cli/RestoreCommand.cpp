// "restore": the database from its backup; the table it replaces is kept as TEMP$$$.DBF.
#include "CommandLine.h"
#include "Commands.h"
#include "MaintenanceJob.h"

#include <QDir>

namespace cli {

namespace {

void RunRestoreCommand(CommandContext& context)
{
    const CommandLine& line = context.line;
    maintenance::RestoreSource from;
    if (line.has(QStringLiteral("archive")))
        from.archive = QDir::cleanPath(QDir().absoluteFilePath(line.option(QStringLiteral("archive"))));
    from.previousGeneration = line.has(QStringLiteral("previous"));
    // --archive and --previous are checked before RunMaintenanceJob, so this usage error comes
    // before any interrupted work is completed or the log is touched.
    if (!from.archive.isEmpty() && from.previousGeneration)
        throw UsageError{QStringLiteral("--archive and --previous name two different backups")};
    const bool withLists = line.has(QStringLiteral("lists"));
    RunMaintenanceJob(context, maintenance::Operation::Restore, [&](maintenance::CatalogMaintenance& work) {
        return work.Restore(withLists, nullptr, from);
    });
}

// The last list names options taken without a value. --lists and --previous are only tested with
// has(), while --archive carries a file.
const CommandRegistration registration({
    QStringLiteral("restore"),
    {QStringLiteral("archive")},
    {},
    {},
    QStringLiteral("  restore [--archive FILE | --previous] [--lists]\n"
                   "      puts the records of the backup in place of the database's (kept as TEMP$$$.DBF):\n"
                   "      the BACKUP folder's, the one before it (--previous) or a zip file backup wrote;\n"
                   "      with --lists the lookup lists too\n"),
    RunRestoreCommand,
    {QStringLiteral("lists"), QStringLiteral("previous")},
});

} // namespace

} // namespace cli
