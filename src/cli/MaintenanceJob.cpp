#include "MaintenanceJob.h"

#include "Catalog.h"
#include "Commands.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "maintenance/FileReplacement.h"
#include "maintenance/ReminderDates.h"
#include "security/ActivityLog.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"

namespace cli {

namespace {

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The database's name in the table list, as the log names it; the file name when it has no entry.
QString databaseName(const store::Session& session)
{
    try {
        dbase::Table list;
        list.open(store::localPath(session.folders.database), store::localPath(store::tablelist::fileName));
        for (list.first(); !list.eof() && list.recordNumber() != 0; list.next()) {
            if (store::columnText(list, store::tablelist::fileNameColumn)
                    .compare(session.tableFileName, Qt::CaseInsensitive) == 0)
                return store::columnText(list, store::tablelist::databaseNameColumn);
        }
    } catch (const dbase::DatabaseError&) {
    }
    return session.tableFileName;
}

} // namespace

void RunMaintenanceJob(
    CommandContext& context, maintenance::Operation operation,
    const std::function<maintenance::OperationResult(maintenance::CatalogMaintenance&)>& run)
{
    using maintenance::Operation;
    const store::Session& session = context.catalog().session();
    security::ActivityLog log(session.folders.settings + '/' + security::ActivityLog::FileName);
    const QString name = databaseName(session);
    for (const QString& note : maintenance::CompleteInterruptedWork(session.folders.database))
        log.AddEntry(name, note);

    maintenance::CatalogMaintenance maintenance(session);
    const maintenance::OperationResult result = run(maintenance);
    const maintenance::ResultMessage message = maintenance::MessageFor(operation, result);
    if (!result.succeeded()) {
        QString text = oneLine(message.text);
        if (!result.reason.isEmpty() && result.outcome != maintenance::OperationResult::Outcome::TableInUse)
            text += QStringLiteral(" (") + oneLine(result.reason) + ')';
        throw JobError{text};
    }
    log.AddEntry(name, maintenance::LogDescriptionFor(operation, result));
    if (operation == Operation::Backup || operation == Operation::Reindex || operation == Operation::Pack) {
        maintenance::Reminders reminders;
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
