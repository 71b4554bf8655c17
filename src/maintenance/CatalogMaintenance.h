#pragma once

#include "dbase/TableCheck.h"
#include "store/RecordCopy.h"
#include "store/Session.h"
#include "store/TIndex.h"

#include <QString>
#include <QStringList>

namespace maintenance {

enum class Operation
{
    Reindex,
    DeleteIndexes,
    Pack,
    DeleteAllRecords,
    DeleteSelectedRecords,
    Repair,
    Backup,
    Restore
};

struct OperationResult
{
    enum class Outcome
    {
        Succeeded,
        Failed,        // nothing changed: a full disk, an unwritable folder, an unreadable table
        RecordsFailed, // done, but failedRecords records could not be copied
        TableInUse,    // exclusive use refused; nothing changed
        BackupMissing  // restore: there is no backup to restore from; nothing changed
    };
    Outcome outcome = Outcome::Failed;
    int records = 0;       // records written, deleted (delete operations) or in the table
    int failedRecords = 0; // records that could not be copied
    QString reason;        // the engine's or the system's words for a failure, for the curious

    bool succeeded() const { return outcome == Outcome::Succeeded; }
};

// The message a user is shown for the result of an operation; empty when there is none (a reindex that
// worked). The second member tells a warning from information.
struct ResultMessage
{
    QString text;
    bool warning = false;
};
ResultMessage MessageFor(Operation operation, const OperationResult& result);
// The activity log's description of a completed operation; empty when nothing is logged.
QString LogDescriptionFor(Operation operation, const OperationResult& result);
// The database's name in the table list, as the activity log names it; the table's file name when the
// list has no entry for it.
QString LoggedDatabaseName(const store::Session& session);

// Where a restore takes the backup from: "BACKUP" (the newest backup), "BACKUP/previous" (the one before
// it), or an archive that a backup wrote.
struct RestoreSource
{
    QString archive;
    bool previousGeneration = false;
};

// The maintenance of one record table of a database folder: the session's current table in its database
// folder, the templates of its program folder. Every operation takes the table for exclusive use (retried
// ten more times) and changes nothing when it cannot have it.
//
// Operations that put new files in place of the table's (repair, restore, backup) build them complete in a
// staging folder beside their target, check them (record count, the engine's check) and flush them to disk
// before a journalled swap puts them in place; a kill or a full disk on the way leaves the old files as
// they were, and CompleteInterruptedWork finishes or removes what a kill left. A backup keeps the backup it
// replaces in "BACKUP/previous"; a repair or restore keeps the table it replaces as "TEMP$$$.DBF".
class CatalogMaintenance
{
public:
    explicit CatalogMaintenance(const store::Session& session);

    OperationResult Reindex();
    OperationResult DeleteIndexes(); // keeps "IDX0" and "IDX1"
    OperationResult Pack();
    OperationResult DeleteAllRecords();
    // The records of the filter scope (marks "2" and "3" for the normal filter, "0" and "1" reversed).
    OperationResult DeleteSelectedRecords(store::FilterScope scope);
    OperationResult Repair(store::CopyProgress* progress = nullptr);
    // With an archive path, the backup is also written into that one .zip file.
    OperationResult Backup(store::CopyProgress* progress = nullptr, const QString& archive = {});
    OperationResult Restore(bool withLists, store::CopyProgress* progress = nullptr,
                            const RestoreSource& from = {});

    // The table as it stands, changing nothing: the engine's check and the records it holds.
    struct CheckResult
    {
        dbase::CheckReport report;
        int records = -1;        // -1 when the table does not open
        QStringList pendingWork; // journals and staging folders a kill left behind
    };
    CheckResult Check() const;

    QString backupFolder() const;
    QString previousBackupFolder() const;
    QString tablePath() const;

private:
    store::Session m_session;
};

} // namespace maintenance
