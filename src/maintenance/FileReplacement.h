#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

// One new file of a replacement: built complete in the staging folder, it takes the place of the target
// file; the file it replaces is moved aside (under asideName in the aside folder) or, without an aside
// name, simply replaced.
struct NewFile
{
    QString stagedName;
    QString targetName;
    QString asideName;
};

// Files of the target folder that no new file replaces (a lookup list the new set lacks): moved aside
// under asideName, or deleted without one.
struct RetiredFile
{
    QString targetName;
    QString asideName;
};

// A set of files replaced in one step: the new files are complete and on disk before anything of the
// target folder changes, and a journal written beside the target makes the step finish at the next open
// when the process dies halfway. The target then holds either the old files or the new ones, never a mix.
struct ReplacementPlan
{
    QString journalFolder; // where the journal lives; the staging, target and aside folders lie inside it
    QString name;          // names the journal and the staging folder: usually the table's base name
    QString targetFolder;
    QString asideFolder;
    QList<NewFile> newFiles;
    QList<RetiredFile> retiredFiles;
    QStringList staleAsideFiles; // files of the aside folder that belong to the set being put aside

    QString stagingFolder() const;
    QString journalPath() const;
};

// The staging folder and journal of a name inside a folder.
QString StagingFolderOf(const QString& folder, const QString& name);
QString JournalPathOf(const QString& folder, const QString& name);

// Makes an empty staging folder for the plan (an old one is removed first). False when it cannot be made.
bool PrepareStaging(const ReplacementPlan& plan);
// Flushes every file of the staging folder and the folder itself to stable storage.
void SyncStaging(const ReplacementPlan& plan);
// Writes the journal that decides the replacement: from then on CompleteInterruptedWork carries it out.
// Throws std::runtime_error when it cannot be written; nothing has changed then.
void WriteJournal(const ReplacementPlan& plan);
// Writes the journal, then moves the files; throws std::runtime_error when the journal cannot be written
// (nothing has changed then). A failure after the journal was written is
// left to CompleteInterruptedWork, which the next open runs.
void CommitReplacement(const ReplacementPlan& plan);
// Removes the staging folder of an abandoned plan.
void AbandonReplacement(const ReplacementPlan& plan);

// At the opening of a database folder (and of its "BACKUP" folder): a replacement whose journal was written
// is finished, a staging folder without a journal (a build that was cut off) is removed. Returns a line
// for the activity log for each thing done; empty when there was nothing to do.
QStringList CompleteInterruptedWork(const QString& folder);

// Flushes a file or a folder to stable storage; false when it cannot be opened or flushed.
bool SyncPath(const QString& path);

} // namespace maintenance
