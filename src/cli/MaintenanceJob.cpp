/*
 * Runs one maintenance operation in a fixed order: work a killed run left unfinished is completed
 * and logged, then the caller's run performs the operation on a CatalogMaintenance built over the
 * command's session. The result decides the rest. A failure throws before anything is logged or
 * any date recorded. A success is written to the activity log, may update the reminder dates, and
 * prints its message.
 */
#include "MaintenanceJob.h"

#include "Catalog.h"
#include "Commands.h"
#include "maintenance/FileReplacement.h"
#include "maintenance/ReminderDates.h"
#include "security/ActivityLog.h"

namespace cli {

namespace {

// The parameter is taken by value, so replace() changes only the copy. A multi-line message
// becomes one line that fits a JobError or a single output line.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

void RunMaintenanceJob(
    CommandContext& context, maintenance::Operation operation,
    const std::function<maintenance::OperationResult(maintenance::CatalogMaintenance&)>& run)
{
    using maintenance::Operation;
    const store::Session& session = context.catalog().session();
    security::ActivityLog log(session.folders.settings + '/' + security::ActivityLog::FileName);
    const QString name = maintenance::LoggedDatabaseName(session);
    // This runs before the new operation starts, so the operation never meets half-finished files.
    // Each note is logged under the database's logged name.
    for (const QString& note : maintenance::CompleteInterruptedWork(session.folders.database))
        log.AddEntry(name, note);

    maintenance::CatalogMaintenance maintenance(session);
    const maintenance::OperationResult result = run(maintenance);
    const maintenance::ResultMessage message = maintenance::MessageFor(operation, result);
    if (!result.succeeded()) {
        QString text = oneLine(message.text);
        // For any outcome but TableInUse, the reason is appended in parentheses: text "Pack
        // failed." with reason "disk full" gives "Pack failed. (disk full)".
        if (!result.reason.isEmpty() && result.outcome != maintenance::OperationResult::Outcome::TableInUse)
            text += QStringLiteral(" (") + oneLine(result.reason) + ')';
        throw JobError{text};
    }
    log.AddEntry(name, maintenance::LogDescriptionFor(operation, result));
    if (operation == Operation::Backup || operation == Operation::Reindex || operation == Operation::Pack) {
        maintenance::Reminders reminders;
        // The saved dates are loaded first, so the date not recorded here keeps its value when the
        // file is saved again.
        reminders.LoadReminderDates(session.folders.settings);
        if (operation == Operation::Backup)
            reminders.RecordBackupDate();
        else
            reminders.RecordMaintenanceDate();
        reminders.SaveReminderDates(session.folders.settings);
    }
    if (!message.text.isEmpty())
        context.out << oneLine(message.text) << '\n';
}

} // namespace cli
