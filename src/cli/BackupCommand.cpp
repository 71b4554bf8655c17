// "backup": the database into its "BACKUP" folder (the backup it replaces kept in "BACKUP/previous"), and
// with --archive also into one zip file.
#include "CommandLine.h"
#include "Commands.h"
#include "MaintenanceJob.h"

#include <QDir>

namespace cli {

namespace {

void RunBackupCommand(CommandContext& context)
{
    const QString archive =
        context.line.has(QStringLiteral("archive"))
            ? QDir::cleanPath(QDir().absoluteFilePath(context.line.option(QStringLiteral("archive"))))
            : QString();
    RunMaintenanceJob(context, maintenance::Operation::Backup,
                      [&](maintenance::CatalogMaintenance& work) { return work.Backup(nullptr, archive); });
}

const CommandRegistration registration({
    QStringLiteral("backup"),
    {QStringLiteral("archive")},
    {},
    {},
    QStringLiteral(
        "  backup [--archive FILE]\n"
        "      copies the database's records and lookup lists into its BACKUP folder (the backup\n"
        "      they replace is kept in BACKUP/previous), and with --archive also into one zip file\n"),
    RunBackupCommand,
});

} // namespace

} // namespace cli
