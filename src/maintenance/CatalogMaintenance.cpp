/*
 * Runs the maintenance operations on the open catalog table: reindex, index removal, pack, record
 * deletion, repair, backup, restore and a consistency check. CatalogWork holds what they share:
 * opening the table for exclusive use with no prompts, building a renumbered copy in a staging
 * folder and planning how the staged files replace the live ones. Repair, Backup and Restore
 * follow the same order: prepare staging, build, plan, sync, commit, and abandon the plan on any
 * exception. The other operations run inside withExclusiveUse. MessageFor and LogDescriptionFor
 * turn a result into a user message and a log text.
 */
#include "CatalogMaintenance.h"

#include "BackupArchive.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "dbase/TablePack.h"
#include "FileReplacement.h"
#include "MaintenanceTexts.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace maintenance {

namespace {

using Outcome = OperationResult::Outcome;

// Nobody is asked anything while an operation runs: a question is answered No.
class SilentPrompts : public store::Prompts
{
public:
    void error(const QString&, int) override {}
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    bool askYesNo(const QString&, int) override { return false; }
};

// The three files making up one table; planTable and the pack cleanup go through each of them.
const QStringList tableExtensions = {QStringLiteral("dbf"), QStringLiteral("dbt"), QStringLiteral("mdx")};
// Tags DeleteIndexes leaves in place, compared without regard to case.
const QStringList keptTags = {QStringLiteral("IDX0"), QStringLiteral("IDX1")};

QString reasonOf(const std::exception& error)
{
    return QString::fromLocal8Bit(error.what());
}

// records and failedRecords keep their defaults; only the outcome and reason are set.
OperationResult failure(Outcome outcome, const QString& reason = {})
{
    OperationResult result;
    result.outcome = outcome;
    result.reason = reason;
    return result;
}

OperationResult done(int records)
{
    OperationResult result;
    result.outcome = Outcome::Succeeded;
    result.records = records;
    return result;
}

// completeBaseName drops only the last extension: "a.b.dbf" gives "a.b".
QString stemOf(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

// The file of a table with the given extension in folder, by its name on disk; empty when there is none.
QString companionName(const QString& folder, const QString& tableFileName, const QString& ext)
{
    // The result is the name as it is on disk, so "DATA.DBT" keeps its case even when
    // tableFileName is "data.dbf".
    const QString path = store::findFileNoCase(folder, stemOf(tableFileName) + '.' + ext);
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

bool isListFile(const QString& name)
{
    // Anchored on both ends: "list12.MDX" matches, but "list.dbf", "list1.dbt" and "mylist1.dbf"
    // do not.
    static const QRegularExpression pattern(QStringLiteral("^list[0-9]+\\.(dbf|mdx)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QStringList listFilesIn(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (isListFile(name))
            names << name;
    return names;
}

// The lookup lists "list1" ... of source, copied into target while both files of a list exist (expanding
// compressed files); the pass for the first incomplete list still copies the file it has.
void copyLists(const QString& source, const QString& target)
{
    for (int number = 1;; ++number) {
        bool complete = true;
        for (const char* ext : {"dbf", "mdx"}) {
            const QString name = QStringLiteral("list%1.%2").arg(number).arg(QLatin1String(ext));
            const QString path = store::findFileNoCase(source, name);
            if (path.isEmpty()) {
                complete = false;
                continue;
            }
            // The copy is always written under the lower-case name built above, whatever case the
            // source file has.
            dbase::lzExpandCopy(store::localPath(path), store::localPath(target + '/' + name));
        }
        if (!complete)
            return;
    }
}

// A table whose records are being copied: open with exclusive use where it can be had.
enum class Access
{
    Exclusive,
    InUse,
    Unusable
};

struct Built
{
    // The counts from copying, including the next record number given out and the records that
    // failed.
    store::CopyResult copy;
    int stored = 0;

    // Done, with the records that could not be copied.
    OperationResult result() const
    {
        // A build with any failed records still reports the stored count, but as RecordsFailed.
        OperationResult result = done(stored);
        result.failedRecords = copy.failedRecords;
        if (result.failedRecords > 0)
            result.outcome = Outcome::RecordsFailed;
        return result;
    }
};

} // namespace

// The catalog's files and the steps every operation shares.
class CatalogWork
{
public:
    // m_folder is built from m_session and m_prompts, so those two must stay declared before it.
    explicit CatalogWork(const store::Session& session)
        : m_session(session), m_folder(m_session, m_prompts), m_database(session.folders.database),
          m_name(session.tableFileName)
    {}

    const QString& database() const { return m_database; }
    const QString& name() const { return m_name; }

    // reason is set only when the table cannot be had; on success it is left untouched.
    Access openExclusively(dbase::Table& table, const QString& folder, const QString& fileName,
                           QString& reason)
    {
        if (m_folder.OpenTableWithRepair(table, folder, fileName, true))
            return Access::Exclusive;
        // One more try tells a table in use from one that cannot be read.
        try {
            table.open(store::localPath(folder), store::localPath(fileName), true);
            return Access::Exclusive;
        } catch (const dbase::LockError& error) {
            reason = reasonOf(error);
            return Access::InUse;
        } catch (const dbase::DatabaseError& error) {
            reason = reasonOf(error);
            return Access::Unusable;
        }
    }

    // A fresh table from the template under the live table's name in the staging folder, filled with the
    // records of source, renumbered; with keepTags it gets the template's tags, built after the records.
    // Checked and flushed; throws when anything fails.
    Built build(dbase::Table& source, const QString& staging, bool keepTags, store::CopyProgress* progress)
    {
        if (!m_folder.CreateTableFromTemplate(staging, m_name, false))
            throw std::runtime_error("cannot create a table in " + staging.toStdString());
        const std::string folder = store::localPath(staging);
        const std::string file = store::localPath(m_name);
        std::vector<dbase::TagInfo> tags;
        // The tags come from the template table data.dbf in the program folder.
        if (keepTags) {
            dbase::Table templateTable;
            templateTable.open(store::localPath(m_session.folders.program), "data.dbf");
            tags = templateTable.tags();
        }
        Built built;
        {
            dbase::Table target;
            target.open(folder, file, true);
            built.copy = store::CopyRecords(source, target, progress);
            for (const dbase::TagInfo& tag : tags)
                target.addTag(tag);
            target.saveChanges();
        }
        // Records are numbered from 1 as they are copied, so a nextNumber of 51 means 50 records
        // were stored.
        built.stored = built.copy.nextNumber - 1;
        dbase::Table check;
        check.open(folder, file);
        // A count that differs from the records copied, or any problem found by checkTable,
        // throws, so a short or damaged table is never planned in.
        if (check.recordCount() != built.stored)
            throw std::runtime_error("the new table does not hold every record copied");
        check.close();
        const dbase::CheckReport report = dbase::checkTable(folder, file);
        if (!report.sound())
            throw std::runtime_error("the new table is not sound: " + report.problems.front());
        return built;
    }

    // The new table of the staging folder in place of the table of target (both by their names on disk);
    // the old one goes aside as asideStem.EXT, or under its own name in the aside folder.
    void planTable(ReplacementPlan& plan, const QString& asideStem)
    {
        // For each extension: the staged file takes the live file's name on disk when there is
        // one, otherwise its own; a live file with no staged counterpart is retired. With
        // asideStem "X", the old DBT goes aside as "X.DBT"; with none, under its own name.
        const QString staging = plan.stagingFolder();
        QStringList destinations;
        for (const QString& ext : tableExtensions) {
            const QString staged = companionName(staging, m_name, ext);
            const QString live = companionName(plan.targetFolder, m_name, ext);
            const QString target = live.isEmpty() ? staged : live;
            const QString aside = asideStem.isEmpty() ? target : asideStem + '.' + ext.toUpper();
            if (!staged.isEmpty())
                plan.newFiles.append(NewFile{staged, target, aside});
            else if (!live.isEmpty())
                plan.retiredFiles.append(RetiredFile{live, aside});
            destinations << aside;
        }
        // An older table put aside under the same names goes; so do its files of other letter cases.
        for (const QString& ext : tableExtensions) {
            // Any other file in the aside folder with the same stem and extension in another
            // letter case is marked stale, so the aside folder ends up with one copy.
            const QString stem = asideStem.isEmpty() ? stemOf(m_name) : asideStem;
            for (const QString& name : QDir(plan.asideFolder).entryList(QDir::Files))
                if (name.compare(stem + '.' + ext, Qt::CaseInsensitive) == 0 && !destinations.contains(name))
                    plan.staleAsideFiles << name;
        }
    }

    // With keepOldAside the old lists go aside under their own names and the lists already aside
    // are stale; without it the old lists are replaced or retired with no copy kept.
    void planLists(ReplacementPlan& plan, bool keepOldAside)
    {
        const QStringList staged = listFilesIn(plan.stagingFolder());
        for (const QString& name : staged)
            plan.newFiles.append(NewFile{name, name, keepOldAside ? name : QString()});
        for (const QString& name : listFilesIn(plan.targetFolder))
            if (!staged.contains(name))
                plan.retiredFiles.append(RetiredFile{name, keepOldAside ? name : QString()});
        if (keepOldAside) {
            for (const QString& name : listFilesIn(plan.asideFolder))
                plan.staleAsideFiles << name;
        }
    }

    void setLastRecordNumber(int number)
    {
        try {
            dbase::Table list;
            list.open(store::localPath(m_database), store::localPath(store::tablelist::fileName));
            for (list.first(); !list.eof(); list.next()) {
                // compare gives nonzero for a different name, so only the row for this table is
                // edited, and only the first such row.
                if (store::columnText(list, store::tablelist::fileNameColumn)
                        .compare(m_name, Qt::CaseInsensitive))
                    continue;
                list.edit();
                list.setNumber(store::tablelist::lastNumberColumn, number);
                list.post();
                return;
            }
        } catch (const dbase::DatabaseError&) {
            // The entry keeps a higher number: the numbers given out next are still unique.
        }
    }

    // The table list after a pack or reindex of the table: packed too, when nobody else has it open.
    void packTableList()
    {
        try {
            dbase::Table list;
            // Opened for exclusive use, so the pack is skipped when the list is open elsewhere;
            // any error is ignored.
            list.open(store::localPath(m_database), store::localPath(store::tablelist::fileName), true);
            list.pack(true);
        } catch (const dbase::DatabaseError&) {
        }
    }

    // Opens the table for exclusive use; the failure to report when it cannot be had.
    std::optional<OperationResult> openForWork(dbase::Table& table)
    {
        // An empty result means the table is now open for exclusive use; InUse and Unusable become
        // different outcomes so MessageFor can tell them apart.
        QString reason;
        switch (openExclusively(table, m_database, m_name, reason)) {
        case Access::InUse:
            return failure(Outcome::TableInUse, reason);
        case Access::Unusable:
            return failure(Outcome::Failed, reason);
        case Access::Exclusive:
            break;
        }
        return std::nullopt;
    }

    // Runs work on the table open for exclusive use; the result of work is the record count reported.
    template <typename Work>
    OperationResult withExclusiveUse(Work work)
    {
        // An exception thrown by work becomes a Failed result carrying its text.
        dbase::Table table;
        if (const auto refusal = openForWork(table))
            return *refusal;
        try {
            return done(work(table));
        } catch (const std::exception& error) {
            return failure(Outcome::Failed, reasonOf(error));
        }
    }

private:
    store::Session m_session;
    SilentPrompts m_prompts;
    store::DatabaseFolder m_folder;
    QString m_database;
    QString m_name;
};

CatalogMaintenance::CatalogMaintenance(const store::Session& session) : m_session(session) {}

QString CatalogMaintenance::backupFolder() const
{
    // The backup lives inside the database folder, and its previous generation inside the backup
    // folder.
    return m_session.folders.database + '/' + texts::backupFolder;
}

QString CatalogMaintenance::previousBackupFolder() const
{
    return backupFolder() + '/' + texts::previousBackupFolder;
}

QString CatalogMaintenance::tablePath() const
{
    return m_session.folders.database + '/' + m_session.tableFileName;
}

OperationResult CatalogMaintenance::Reindex()
{
    CatalogWork work(m_session);
    // The table list is packed only after a successful reindex.
    OperationResult result = work.withExclusiveUse([](dbase::Table& table) {
        table.regenerateIndexes();
        return static_cast<int>(table.recordCount());
    });
    if (result.succeeded())
        work.packTableList();
    return result;
}

OperationResult CatalogMaintenance::DeleteIndexes()
{
    CatalogWork work(m_session);
    return work.withExclusiveUse([](dbase::Table& table) {
        // A tag whose name is in keptTags is skipped; the record count reported is unchanged by
        // the deletions.
        for (const dbase::TagInfo& tag : table.tags()) {
            if (keptTags.contains(QString::fromStdString(tag.name), Qt::CaseInsensitive))
                continue;
            try {
                table.deleteTag(tag.name);
            } catch (const dbase::DatabaseError&) {
                // A tag that cannot be deleted stays; the others still go.
            }
        }
        return static_cast<int>(table.recordCount());
    });
}

OperationResult CatalogMaintenance::Pack()
{
    CatalogWork work(m_session);
    // path stays empty when the table could not be opened, and then no cleanup is tried.
    std::string path;
    OperationResult result = work.withExclusiveUse([&path](dbase::Table& table) {
        path = table.path();
        table.pack(true);
        return static_cast<int>(table.recordCount());
    });
    if (result.succeeded()) {
        work.packTableList();
    } else if (!path.empty()) {
        // A pack that failed before its commit (a full disk) leaves its half-written files: they go now,
        // not at the next open, so that the space is free again.
        for (const QString& ext : tableExtensions) {
            const QString companion = companionName(m_session.folders.database, m_session.tableFileName, ext);
            // A packing file is removed only while no commit marker exists for the table's path;
            // this is checked for each of the table's files that exists.
            if (!companion.isEmpty() && !QFile::exists(QString::fromStdString(dbase::packCommitMarker(path))))
                QFile::remove(QString::fromStdString(
                    dbase::packingName(store::localPath(m_session.folders.database + '/' + companion))));
        }
    }
    return result;
}

OperationResult CatalogMaintenance::DeleteAllRecords()
{
    CatalogWork work(m_session);
    return work.withExclusiveUse([](dbase::Table& table) {
        const int count = static_cast<int>(table.recordCount());
        table.emptyTable();
        return count;
    });
}

OperationResult CatalogMaintenance::DeleteSelectedRecords(store::FilterScope scope)
{
    // NormalFilter deletes the records whose column 1 holds "2" or "3"; any other scope deletes
    // those holding "0" or "1". A mark longer than one character is never deleted.
    const QString marks =
        scope == store::FilterScope::NormalFilter ? QStringLiteral("23") : QStringLiteral("01");
    CatalogWork work(m_session);
    return work.withExclusiveUse([&marks](dbase::Table& table) {
        int deleted = 0;
        dbase::TableBatch batch(table);
        table.first();
        // After a delete the cursor is not advanced, because the walk continues from the row it
        // now stands on; a record number of 0 also ends the walk.
        while (!table.eof() && table.recordNumber() != 0) {
            const std::string mark = table.asString(1);
            if (mark.size() == 1 && marks.contains(QLatin1Char(mark[0]))) {
                const auto before = table.recordNumber();
                table.deleteRecord();
                ++deleted;
                // Deleting the last row moves back to the one before: the walk is over.
                if (table.recordNumber() == 0 || table.recordNumber() < before)
                    break;
            } else {
                table.next();
            }
        }
        batch.end();
        return deleted;
    });
}

OperationResult CatalogMaintenance::Repair(store::CopyProgress* progress)
{
    CatalogWork work(m_session);
    dbase::Table source;
    // source stays open for exclusive use through the swap and is closed only after the commit.
    if (const auto refusal = work.openForWork(source))
        return *refusal;
    // Every folder of this plan is the database folder, so the old table goes aside there as
    // texts::previousTable with each extension in capitals.
    ReplacementPlan plan{work.database(), stemOf(work.name()), work.database(), work.database(), {}, {}, {}};
    if (!PrepareStaging(plan))
        return failure(Outcome::Failed, QStringLiteral("cannot create ") + plan.stagingFolder());
    Built built;
    try {
        // Tags are kept, so the repaired table gets the template's tags.
        built = work.build(source, plan.stagingFolder(), true, progress);
        work.planTable(plan, texts::previousTable);
        SyncStaging(plan);
        // The live table stays locked while its files are swapped.
        CommitReplacement(plan);
    } catch (const std::exception& error) {
        AbandonReplacement(plan);
        return failure(Outcome::Failed, reasonOf(error));
    }
    source.close();
    // The table list's last number is set to the stored count, since build renumbered the records
    // from 1.
    work.setLastRecordNumber(built.stored);
    return built.result();
}

OperationResult CatalogMaintenance::Backup(store::CopyProgress* progress, const QString& archive)
{
    CatalogWork work(m_session);
    dbase::Table source;
    if (const auto refusal = work.openForWork(source))
        return *refusal;
    const QString backup = backupFolder();
    if (!QDir().mkpath(backup))
        return failure(Outcome::Failed, QStringLiteral("cannot create ") + backup);
    ReplacementPlan plan{
        backup, stemOf(work.name()), backup, backup + '/' + texts::previousBackupFolder, {}, {}, {}};
    if (!PrepareStaging(plan))
        return failure(Outcome::Failed, QStringLiteral("cannot create ") + plan.stagingFolder());
    Built built;
    try {
        // No tags for the backup copy; source is closed as soon as its records are copied, before
        // the lists are copied.
        built = work.build(source, plan.stagingFolder(), false, progress);
        source.close();
        copyLists(work.database(), plan.stagingFolder());
        work.planTable(plan, {});
        // The current backup's table and lists move aside into the previous-generation folder, and
        // what was there before is removed as stale.
        work.planLists(plan, true);
        SyncStaging(plan);
        // The archive is written from the staging folder before the commit, so a failed archive
        // abandons the whole backup.
        if (!archive.isEmpty())
            WriteArchive(plan.stagingFolder(), archive);
        CommitReplacement(plan);
    } catch (const std::exception& error) {
        AbandonReplacement(plan);
        return failure(Outcome::Failed, reasonOf(error));
    }
    return built.result();
}

OperationResult CatalogMaintenance::Restore(bool withLists, store::CopyProgress* progress,
                                            const RestoreSource& from)
{
    CatalogWork work(m_session);
    ReplacementPlan plan{work.database(), stemOf(work.name()), work.database(), work.database(), {}, {}, {}};
    if (!PrepareStaging(plan))
        return failure(Outcome::Failed, QStringLiteral("cannot create ") + plan.stagingFolder());
    QString source = from.previousGeneration ? previousBackupFolder() : backupFolder();
    if (!from.archive.isEmpty()) {
        // The archive is unpacked inside the staging folder and read from there instead of the
        // backup folder.
        source = plan.stagingFolder() + QStringLiteral("/archive");
        try {
            ReadArchive(from.archive, source);
        } catch (const std::exception& error) {
            AbandonReplacement(plan);
            // An unreadable archive is reported as a missing backup, like a backup table that
            // cannot be opened.
            return failure(Outcome::BackupMissing, reasonOf(error));
        }
    }
    dbase::Table backupTable;
    try {
        backupTable.open(store::localPath(source), store::localPath(work.name()));
    } catch (const dbase::DatabaseError& error) {
        AbandonReplacement(plan);
        return failure(Outcome::BackupMissing, reasonOf(error));
    }
    dbase::Table live;
    QString reason;
    // A table too damaged to open is what a restore is for: it is replaced all the same.
    if (dbase::tableExists(store::localPath(work.database()), store::localPath(work.name())) &&
        work.openExclusively(live, work.database(), work.name(), reason) == Access::InUse) {
        AbandonReplacement(plan);
        return failure(Outcome::TableInUse, reason);
    }
    Built built;
    try {
        // The restored table gets the template's tags, so its indexes exist again.
        built = work.build(backupTable, plan.stagingFolder(), true, progress);
        backupTable.close();
        if (withLists)
            copyLists(source, plan.stagingFolder());
        work.planTable(plan, texts::previousTable);
        // Lists are planned only when they were copied; without withLists the live lists are left
        // alone.
        if (withLists)
            work.planLists(plan, false);
        SyncStaging(plan);
        CommitReplacement(plan);
    } catch (const std::exception& error) {
        // The backup table is closed here as well, because the throw may come before the close in
        // the try block.
        backupTable.close();
        AbandonReplacement(plan);
        return failure(Outcome::Failed, reasonOf(error));
    }
    // live, when it was opened, held the old table during the commit and is closed only now.
    live.close();
    work.setLastRecordNumber(built.stored);
    return built.result();
}

CatalogMaintenance::CheckResult CatalogMaintenance::Check() const
{
    CheckResult result;
    const QString folder = m_session.folders.database;
    // The database and backup folders are both scanned: each "*.replace" file and "*.staging"
    // folder found there is listed as pending work.
    for (const QString& where : {folder, backupFolder()}) {
        const QDir dir(where);
        for (const QString& name : dir.entryList({QStringLiteral("*.replace")}, QDir::Files))
            result.pendingWork << dir.filePath(name);
        for (const QString& name : dir.entryList({QStringLiteral("*.staging")}, QDir::Dirs))
            result.pendingWork << dir.filePath(name);
    }
    result.report = dbase::checkTable(store::localPath(folder), store::localPath(m_session.tableFileName));
    try {
        dbase::Table table;
        table.open(store::localPath(folder), store::localPath(m_session.tableFileName));
        result.records = static_cast<int>(table.recordCount());
    } catch (const dbase::DatabaseError& error) {
        // A table that cannot be opened adds its error to the report's problems, and records keeps
        // its default.
        result.report.problems.push_back(error.what());
    }
    return result;
}

ResultMessage MessageFor(Operation operation, const OperationResult& result)
{
    // A refused exclusive use gives the same message for every operation.
    if (result.outcome == Outcome::TableInUse)
        return {texts::exclusiveUseRefused, true};
    const bool ok = result.succeeded();
    const bool some = result.outcome == Outcome::RecordsFailed;
    const QString count = QString::number(result.failedRecords);
    switch (operation) {
    case Operation::Reindex:
    case Operation::DeleteIndexes:
    case Operation::Pack:
        // These three operations report nothing on success.
        return ok ? ResultMessage{}
                  : ResultMessage{QStringLiteral("Function Failed!\n") + result.reason, true};
    case Operation::DeleteAllRecords:
        return ok ? ResultMessage{texts::allDeleted, false}
                  : ResultMessage{QStringLiteral("Function Failed!\n") + result.reason, true};
    case Operation::DeleteSelectedRecords:
        return ok ? ResultMessage{texts::selectedDeleted, false}
                  : ResultMessage{QStringLiteral("Function Failed!\n") + result.reason, true};
    case Operation::Repair:
        // With some records failed, the message starts with their count, as "3" followed by
        // texts::notRecovered.
        return ok ? ResultMessage{texts::repaired, false}
                  : ResultMessage{some ? count + texts::notRecovered : texts::repairFailed, true};
    case Operation::Backup:
        return ok ? ResultMessage{texts::backedUp, false}
                  : ResultMessage{some ? count + texts::notBackedUp : texts::backupFailed, true};
    case Operation::Restore:
        if (result.outcome == Outcome::BackupMissing)
            return {texts::backupNotFound, true};
        return ok ? ResultMessage{texts::restored, false}
                  : ResultMessage{some ? count + texts::notRestored : texts::restoreFailed, true};
    }
    return {};
}

QString LoggedDatabaseName(const store::Session& session)
{
    try {
        dbase::Table list;
        list.open(store::localPath(session.folders.database), store::localPath(store::tablelist::fileName));
        // The first row with this table's file name gives the logged name; with no such row, or an
        // unreadable list, the table file name is used.
        for (list.first(); !list.eof() && list.recordNumber() != 0; list.next()) {
            if (store::columnText(list, store::tablelist::fileNameColumn)
                    .compare(session.tableFileName, Qt::CaseInsensitive) == 0)
                return store::columnText(list, store::tablelist::databaseNameColumn);
        }
    } catch (const dbase::DatabaseError&) {
    }
    return session.tableFileName;
}

QString LogDescriptionFor(Operation operation, const OperationResult& result)
{
    // A result that has not succeeded gets an empty description.
    if (!result.succeeded())
        return {};
    switch (operation) {
    case Operation::Reindex:
        return texts::logReindexed;
    case Operation::DeleteIndexes:
        return texts::logIndexesDeleted;
    case Operation::Pack:
        return texts::logPacked;
    case Operation::DeleteAllRecords:
        return texts::logAllDeleted(result.records);
    case Operation::DeleteSelectedRecords:
        return texts::logSelectedDeleted(result.records);
    case Operation::Repair:
        return texts::logRepaired;
    case Operation::Backup:
        return texts::logBackedUp(result.records);
    case Operation::Restore:
        return texts::logRestored(result.records);
    }
    return {};
}

} // namespace maintenance
