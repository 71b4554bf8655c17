/*
 * Holds the user-facing messages, questions and activity-log descriptions of the maintenance
 * operations, together with the folder and file names that backup, restore and repair refer to.
 * The strings are C++17 inline variables, so every file that includes this header shares one
 * object per name. The log functions put a count into their text with QString::arg.
 */
#pragma once

#include <QString>

// The texts of the maintenance operations, shared by the window and tessary-cli.
namespace maintenance::texts {

// This folder name is also written into the backedUp message, so the two must be changed together.
inline const QString backupFolder = QStringLiteral("BACKUP");
inline const QString previousBackupFolder = QStringLiteral("previous"); // inside "BACKUP"
// This is a base name without an extension; the repaired and restored messages spell it out as
// "TEMP$$$.DBF", so a change here has to be made there too.
inline const QString previousTable = QStringLiteral("TEMP$$$"); // the table a repair or restore replaced

inline const QString exclusiveUseRefused =
    QStringLiteral("Function Failed!\nDatabase may be used by someone else - this function requires "
                   "Exclusive Database Use.");

inline const QString reindexQuestion =
    QStringLiteral("Rebuilding indexes may be time consuming. Are you sure you want to do this?");
inline const QString deleteIndexesQuestion =
    QStringLiteral("Deleting indexes may be time consuming. Are you sure you want to do this?");
inline const QString packQuestion =
    QStringLiteral("Packing the Database may be time consuming. Are you sure you want to do this?");
inline const QString restoreListsQuestion =
    QStringLiteral("Do you also want to Restore Lists?\n(Recommended Answer - YES)");
inline const QString filterNeeded = QStringLiteral("You have to set a Normal or Reversed Filter first!");

inline const QString allDeleted = QStringLiteral("All Records Deleted.");
inline const QString selectedDeleted = QStringLiteral("All Displayed Records Deleted.");
inline const QString repaired =
    QStringLiteral("Data File Repaired Successfully. The original file is saved as TEMP$$$.DBF");
inline const QString repairFailed =
    QStringLiteral("Data File Repair Failed! Check if you have enough free disk space.");
inline const QString backedUp = QStringLiteral(
    "Database Backed Up Successfully.\nIMPORTANT: You should now copy all files from BACKUP directory to a "
    "diskette or backup media. You may have to use some compression or backup software.");
inline const QString backupFailed =
    QStringLiteral("Backup Failed! Check if you have enough free disk space.");
inline const QString restored =
    QStringLiteral("Data File Restored Successfully. Original File Renamed To: TEMP$$$.DBF");
inline const QString backupNotFound = QStringLiteral("Backup Data File not found!");
// A restore that could not be finished for another reason than a missing backup (a full disk).
inline const QString restoreFailed =
    QStringLiteral("Restore Failed! Check if you have enough free disk space.");
// Each of these three texts starts with a space and is meant to follow a count, for example "3"
// plus notRecovered gives "3 records could not be Recovered!".
inline const QString notRecovered = QStringLiteral(" records could not be Recovered!");
inline const QString notBackedUp = QStringLiteral(" records could not be Backed Up!");
inline const QString notRestored = QStringLiteral(" records could not be Restored!");

// Activity log descriptions.
inline const QString logReindexed = QStringLiteral("Database Reindexed.");
inline const QString logIndexesDeleted = QStringLiteral("Indexes Deleted.");
inline const QString logPacked = QStringLiteral("Database Packed.");
inline const QString logRepaired = QStringLiteral("Database Repaired.");
// %1 takes the count, so 12 gives "All Records Deleted - 12 records."
inline QString logAllDeleted(int count)
{
    return QStringLiteral("All Records Deleted - %1 records.").arg(count);
}
// Counts the deleted records of the filter scope; 5 gives "Selected Records Deleted - 5 records."
inline QString logSelectedDeleted(int count)
{
    return QStringLiteral("Selected Records Deleted - %1 records.").arg(count);
}
// A count of 0 still produces a log line: "Database Backed Up - 0 records."
inline QString logBackedUp(int count)
{
    return QStringLiteral("Database Backed Up - %1 records.").arg(count);
}
// The count is inserted as it is given, for example 40 gives "Database Restored from backup - 40
// records."
inline QString logRestored(int count)
{
    return QStringLiteral("Database Restored from backup - %1 records.").arg(count);
}

} // namespace maintenance::texts
