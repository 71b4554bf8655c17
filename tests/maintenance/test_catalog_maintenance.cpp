/*
 * Tests each catalog maintenance operation against a Database fixture on disk: repair, backup with
 * a previous generation or an archive, restore, pack, reindex, index deletion, record deletion and
 * check. A test fills the catalog through the record window's table, closes it, runs one
 * CatalogMaintenance call, and then compares the table files, the BACKUP folder and the returned
 * OperationResult. Values and record numbers are compared apart, because repair, backup and
 * restore renumber the records but keep their values. expectNoLeftovers asserts that no staging
 * folder, journal or partial file remains, and the list helpers write and read the list*.dbf and
 * list*.mdx pairs that travel with backups.
 */
#include "DamagedMemo.h"
#include "DatabaseFixture.h"
#include "maintenance/BackupArchive.h"
#include "maintenance/CatalogMaintenance.h"
#include "maintenance/FileReplacement.h"
#include "maintenance/MaintenanceTexts.h"
#include "store/ColumnValues.h"
#include "TablePeer.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

using maintenance::CatalogMaintenance;
using Outcome = maintenance::OperationResult::Outcome;

// Keeps what an operation reports: start gives the record count and advance adds one step; total
// stays -1 if start is never called.
class Progress : public store::CopyProgress
{
public:
    void start(int count) override { total = count; }
    void advance() override { ++steps; }
    int total = -1;
    int steps = 0;
};

// The same size and seed always give the same bytes, so a picture is checked by computing it
// again; bounded(256) covers every byte value from 0 to 255.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A catalog with a memo, pictures holding every byte value (end-of-file marks and NULs included) and an
// empty picture; the record window's tables are closed again, as the maintenance window finds them.
void fillCatalog(Database& db)
{
    db.open();
    // The third memo entry holds \x1a, the end-of-file character, so the memo must be stored and
    // read without stopping there.
    db.appendStamp("Penny Black", {"first line", "", "third line with \x1a inside"}, randomBytes(5000, 1));
    // A stamp with no memo entries and an empty picture.
    db.appendStamp("Inverted Jenny", {}, {});
    db.appendStamp("Blue Mauritius", {"one"}, randomBytes(70000, 2));
    // The last record, Blue Mauritius, also gets a small picture and a cost, so a second blob
    // column and a number column are covered.
    dbase::Table& table = db.folder->browseTable();
    table.last();
    table.edit();
    store::setColumnBlob(table, Database::smallPicture, randomBytes(300, 3));
    table.setNumber(Database::cost, 1234.5);
    table.post();
    db.close();
}

void addStamps(Database& db, int count)
{
    db.open();
    db.appendStamps(count);
    db.close();
}

QStringList listFilesIn(const QString& folder)
{
    // Only names starting with list, sorted, so the catalog's own data files are left out.
    return QDir(folder).entryList({"list*"}, QDir::Files, QDir::Name);
}

void writeLists(const QString& folder, int count, const QByteArray& content)
{
    for (int n = 1; n <= count; ++n) {
        for (const char* ext : {"dbf", "mdx"}) {
            // For n = 2 and content "first" this writes list2.dbf and list2.mdx, both holding
            // first2, which later tests read back to tell the copies apart.
            QFile file(QStringLiteral("%1/list%2.%3").arg(folder).arg(n).arg(ext));
            // A failed open ends only this helper, not the calling test, because a fatal assertion
            // returns from the function it is in.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content + QByteArray::number(n));
        }
    }
}

std::string local(const QString& path)
{
    // The dbase calls take file names as std::string, so paths are converted to the local file
    // name encoding.
    return QFile::encodeName(path).toStdString();
}

// What a finished operation must never leave: staging folders and journals.
void expectNoLeftovers(const Database& db)
{
    // Both the database folder and its BACKUP folder are searched, for files and folders alike.
    for (const QString& folder : {db.session.folders.database, db.file("BACKUP")}) {
        EXPECT_TRUE(QDir(folder)
                        .entryList({"*.staging", "*.replace", "*.tmp", "*.part"},
                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                        .isEmpty())
            << folder.toStdString();
    }
}

void deleteFirstRecord(Database& db)
{
    db.open();
    dbase::Table& table = db.folder->browseTable();
    table.first();
    table.deleteRecord();
    db.close();
}

} // namespace

TEST(CatalogMaintenance, RepairRenumbersTheRecordsInTheirOrderAndTheNextRecordFollows)
{
    Database db;
    db.open();
    dbase::Table& table = db.folder->browseTable();
    // Numbers are set by hand and out of order, to see that repair numbers by position and not by
    // the old numbers.
    for (int number : {5, 9, 7, 12}) {
        table.append();
        table.setNumber(0, number);
        store::setColumnText(table, Database::description, QStringLiteral("Stamp %1").arg(number));
        table.post();
    }
    table.first();
    // first then moveBy(2) lands on the third record, number 7, so 5, 9 and 12 remain.
    table.moveBy(2);
    table.deleteRecord();
    db.close();
    // Taken after the deletion. Repair must give back these values while the numbers become 1, 2,
    // 3, so tableValues leaves the number column out.
    const auto values = tableValues(db.session.folders.database, "data.dbf");

    Progress progress;
    const maintenance::OperationResult result = CatalogMaintenance(db.session).Repair(&progress);
    EXPECT_EQ(result.outcome, Outcome::Succeeded) << result.reason.toStdString();
    EXPECT_EQ(result.records, 3);
    // One progress step for each kept record.
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(progress.steps, 3);

    EXPECT_EQ(tableValues(db.session.folders.database, "data.dbf"), values);
    EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tableNumbers(db.session.folders.database, "TEMP$$$.DBF"), (std::vector<int>{5, 9, 12}))
        << "the original file is kept";
    // The rebuilt table passes the dbase check.
    EXPECT_TRUE(dbase::checkTable(local(db.session.folders.database), "data.dbf").sound());
    expectNoLeftovers(db);
    db.open();
    dbase::Table& reopened = db.folder->browseTable();
    EXPECT_EQ(reopened.tags().size(), 1u) << "the repaired table has the template's tags";
    db.appendStamps(1);
    // The next appended record follows the renumbered ones with 4, not 13.
    EXPECT_EQ(recordNumbers(reopened), (std::vector<int>{1, 2, 3, 4}));
    // Opening the repaired table raised no prompt.
    EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
}

TEST(CatalogMaintenance, RepairKeepsWhatCanBeReadOfARecordWithADamagedMemo)
{
    Database db;
    fillCatalog(db);
    // Record 1 is Penny Black, and its notes are damaged; its description and its 5000-byte
    // picture must survive.
    damageMemo(db.file("data.dbf"), 1, Database::notes);

    const maintenance::OperationResult result = CatalogMaintenance(db.session).Repair();
    EXPECT_EQ(result.outcome, Outcome::RecordsFailed);
    EXPECT_EQ(result.failedRecords, 1);
    EXPECT_EQ(result.records, 3) << "the damaged record stays, without its memo";
    EXPECT_EQ(maintenance::MessageFor(maintenance::Operation::Repair, result).text,
              "1 records could not be Recovered!");
    dbase::Table table;
    table.open(local(db.session.folders.database), "data.dbf");
    table.first();
    EXPECT_EQ(store::columnText(table, Database::description), "Penny Black");
    // The damaged memo is left null, not partly filled.
    EXPECT_TRUE(table.isNull(Database::notes));
    EXPECT_EQ(store::columnBlob(table, Database::picture), randomBytes(5000, 1));
}

TEST(CatalogMaintenance, BackupThenRestoreGivesBackEveryRecordByteForByte)
{
    Database db;
    fillCatalog(db);
    const auto values = tableValues(db.session.folders.database, "data.dbf");
    CatalogMaintenance maintenance(db.session);

    Progress progress;
    const maintenance::OperationResult backup = maintenance.Backup(&progress);
    ASSERT_EQ(backup.outcome, Outcome::Succeeded) << backup.reason.toStdString();
    EXPECT_EQ(backup.records, 3);
    EXPECT_EQ(progress.steps, 3);
    // The backup table holds the same values as the catalog.
    EXPECT_EQ(tableValues(db.file("BACKUP"), "data.dbf"), values);
    {
        dbase::Table copy;
        copy.open(local(db.file("BACKUP")), "data.dbf");
        EXPECT_TRUE(copy.tags().empty()) << "a backup carries no index tags";
    }

    // Everything changes after the backup ...
    db.open();
    dbase::Table& table = db.folder->browseTable();
    table.first();
    table.deleteRecord();
    table.edit();
    store::setColumnText(table, Database::description, "changed");
    store::setColumnBlob(table, Database::picture, "other");
    table.post();
    db.appendStamps(2);
    db.close();

    // ... and the restore brings back what was backed up, renumbered.
    const maintenance::OperationResult restore = maintenance.Restore(false, &progress);
    ASSERT_EQ(restore.outcome, Outcome::Succeeded) << restore.reason.toStdString();
    EXPECT_EQ(restore.records, 3);
    EXPECT_EQ(tableValues(db.session.folders.database, "data.dbf"), values);
    EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), (std::vector<int>{1, 2, 3}));
    // The replaced table is kept as TEMP$$$.DBF: three backed-up records, plus two appended, less
    // the one deleted, make four.
    EXPECT_EQ(tableValues(db.session.folders.database, "TEMP$$$.DBF").size(), 4u);
    expectNoLeftovers(db);
    db.open();
    db.appendStamps(1);
    // Numbering goes on after the three restored records.
    EXPECT_EQ(recordNumbers(db.folder->browseTable()).back(), 4);
    EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
}

// The backup a new one replaces stays as the previous generation, and a restore can take it.
TEST(CatalogMaintenance, ANewBackupKeepsThePreviousOneWhichCanBeRestored)
{
    Database db;
    addStamps(db, 5);
    writeLists(db.session.folders.database, 2, "first");
    CatalogMaintenance maintenance(db.session);
    ASSERT_TRUE(maintenance.Backup().succeeded());
    // Between the two backups the first record is deleted, list1 is rewritten as second1 and list2
    // is removed, so the two copies differ in records and lists.
    deleteFirstRecord(db);
    writeLists(db.session.folders.database, 1, "second");
    QFile::remove(db.file("list2.dbf"));
    QFile::remove(db.file("list2.mdx"));
    ASSERT_TRUE(maintenance.Backup().succeeded());

    // The new backup holds four records renumbered 1 to 4; the previous one keeps all five.
    EXPECT_EQ(tableNumbers(db.file("BACKUP"), "data.dbf"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(tableNumbers(db.file("BACKUP/previous"), "data.dbf"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(listFilesIn(db.file("BACKUP")), QStringList({"list1.dbf", "list1.mdx"}));
    EXPECT_EQ(listFilesIn(db.file("BACKUP/previous")),
              QStringList({"list1.dbf", "list1.mdx", "list2.dbf", "list2.mdx"}));
    expectNoLeftovers(db);

    // With an empty archive path and the second member true, the restore reads the previous copy,
    // as the five records and first2 in list2.mdx show. The leading true brings the lists back.
    const maintenance::OperationResult restore = maintenance.Restore(true, nullptr, {{}, true});
    ASSERT_TRUE(restore.succeeded()) << restore.reason.toStdString();
    EXPECT_EQ(restore.records, 5);
    EXPECT_EQ(db.read(db.file("list2.mdx")), "first2");
}

TEST(CatalogMaintenance, ABackupFolderThatIsMissingIsCreated)
{
    Database db;
    // BACKUP is removed, so Backup must create it.
    ASSERT_TRUE(QDir(db.file("BACKUP")).removeRecursively());
    addStamps(db, 2);
    EXPECT_TRUE(CatalogMaintenance(db.session).Backup().succeeded());
    // The backup is numbered from 1.
    EXPECT_EQ(tableNumbers(db.file("BACKUP"), "data.dbf"), (std::vector<int>{1, 2}));
}

TEST(CatalogMaintenance, RestoreWithoutABackupChangesNothing)
{
    Database db;
    addStamps(db, 2);
    // The data file's bytes are kept to show that the failed restore leaves it as it was.
    const QByteArray records = db.read(db.file("data.dbf"));
    const maintenance::OperationResult result = CatalogMaintenance(db.session).Restore(true);
    EXPECT_EQ(result.outcome, Outcome::BackupMissing);
    EXPECT_EQ(maintenance::MessageFor(maintenance::Operation::Restore, result).text,
              "Backup Data File not found!");
    EXPECT_EQ(db.read(db.file("data.dbf")), records);
    // Nothing is set aside when there is nothing to restore.
    EXPECT_FALSE(QFile::exists(db.file("TEMP$$$.DBF")));
    expectNoLeftovers(db);
}

// A catalog too damaged to open is what a restore is for.
TEST(CatalogMaintenance, RestoreReplacesATableThatNoLongerOpens)
{
    Database db;
    addStamps(db, 3);
    CatalogMaintenance maintenance(db.session);
    ASSERT_TRUE(maintenance.Backup().succeeded());
    // data.dbf is overwritten with text that is not a table, so the table being replaced cannot be
    // opened.
    db.program.write("DATA/data.dbf", "not a table at all");
    const maintenance::OperationResult result = maintenance.Restore(false);
    ASSERT_TRUE(result.succeeded()) << result.reason.toStdString();
    EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), (std::vector<int>{1, 2, 3}));
    // The unreadable file is kept byte for byte as TEMP$$$.DBF.
    EXPECT_EQ(db.read(db.file("TEMP$$$.DBF")), "not a table at all");
}

TEST(CatalogMaintenance, BackupLeavesExactlyTheFoldersListsInTheBackup)
{
    Database db;
    addStamps(db, 1);
    writeLists(db.session.folders.database, 3, "live");
    // BACKUP already holds five older lists; after the backup only the three live lists may be
    // there.
    writeLists(db.file("BACKUP"), 5, "old");
    ASSERT_TRUE(CatalogMaintenance(db.session).Backup().succeeded());
    EXPECT_EQ(listFilesIn(db.file("BACKUP")),
              QStringList({"list1.dbf", "list1.mdx", "list2.dbf", "list2.mdx", "list3.dbf", "list3.mdx"}));
    // The list contents come from the live folder.
    EXPECT_EQ(db.read(db.backupFile("list2.mdx")), "live2");
}

TEST(CatalogMaintenance, RestoreBringsBackTheListsOnlyWhenAsked)
{
    // Each case gets its own catalog, so the two runs share no files.
    for (bool withLists : {false, true}) {
        SCOPED_TRACE(withLists);
        Database db;
        addStamps(db, 1);
        writeLists(db.session.folders.database, 2, "backed up");
        CatalogMaintenance maintenance(db.session);
        ASSERT_TRUE(maintenance.Backup().succeeded());
        // Four changed lists are written over the two backed up: list1 and list2 are overwritten,
        // and list3 and list4 are new.
        writeLists(db.session.folders.database, 4, "changed");
        ASSERT_TRUE(maintenance.Restore(withLists).succeeded());
        if (withLists) {
            // With lists, the folder is made to match the backup, so list3 and list4 go and four
            // files stay.
            EXPECT_EQ(listFilesIn(db.session.folders.database).size(), 4u);
            EXPECT_EQ(db.read(db.file("list1.dbf")), "backed up1");
        } else {
            // Without lists, all eight changed files stay as they were.
            EXPECT_EQ(listFilesIn(db.session.folders.database).size(), 8u);
            EXPECT_EQ(db.read(db.file("list1.dbf")), "changed1");
        }
    }
}

TEST(CatalogMaintenance, CopyingListsStopsAtTheFirstIncompleteList)
{
    Database db;
    addStamps(db, 1);
    writeLists(db.session.folders.database, 3, "s");
    ASSERT_TRUE(QFile::remove(db.file("list2.mdx")));
    ASSERT_TRUE(CatalogMaintenance(db.session).Backup().succeeded());
    // list1 is copied whole and list2.dbf is copied before the missing mdx is found; list3 is
    // never reached.
    EXPECT_EQ(listFilesIn(db.file("BACKUP")), QStringList({"list1.dbf", "list1.mdx", "list2.dbf"}));
}

TEST(CatalogMaintenance, AnArchiveBackupRestoresWithoutTheBackupFolder)
{
    Database db;
    fillCatalog(db);
    writeLists(db.session.folders.database, 2, "archived");
    const auto values = tableValues(db.session.folders.database, "data.dbf");
    QTemporaryDir away;
    const QString archive = away.filePath("catalog.zip");
    CatalogMaintenance maintenance(db.session);
    ASSERT_TRUE(maintenance.Backup(nullptr, archive).succeeded());
    // The archive is written under a .part name first, and none of those may remain.
    EXPECT_FALSE(QFile::exists(archive + ".part"));

    // The archive holds the catalog's own files, as any tool unpacks them.
    const QString unpacked = away.filePath("unpacked");
    // Unpacked with the plain archive reader, it holds the table, its memo and index files and
    // both list pairs, nothing more.
    maintenance::ReadArchive(archive, unpacked);
    EXPECT_EQ(QDir(unpacked).entryList(QDir::Files),
              QStringList(
                  {"data.dbf", "data.dbt", "data.mdx", "list1.dbf", "list1.mdx", "list2.dbf", "list2.mdx"}));
    EXPECT_EQ(tableValues(unpacked, "data.dbf"), values);

    // BACKUP is removed, so the restore can only come from the archive.
    ASSERT_TRUE(QDir(db.file("BACKUP")).removeRecursively());
    addStamps(db, 2);
    writeLists(db.session.folders.database, 2, "changed");
    // The archive path with false picks the archive, and the leading true brings its lists back,
    // so archived1 replaces changed1.
    const maintenance::OperationResult restore = maintenance.Restore(true, nullptr, {archive, false});
    ASSERT_TRUE(restore.succeeded()) << restore.reason.toStdString();
    EXPECT_EQ(tableValues(db.session.folders.database, "data.dbf"), values);
    EXPECT_EQ(db.read(db.file("list1.dbf")), "archived1");
    expectNoLeftovers(db);
}

TEST(CatalogMaintenance, ADamagedOrForeignArchiveIsRefusedAndChangesNothing)
{
    Database db;
    addStamps(db, 2);
    const QByteArray records = db.read(db.file("data.dbf"));
    QTemporaryDir away;
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    // One file that is not a zip, and one path where no file exists; the second case writes
    // nothing because its content is empty.
    for (const Case& c : {Case{"not a zip", "plain text"}, Case{"missing", {}}}) {
        SCOPED_TRACE(c.name);
        const QString archive = away.filePath(QString::fromLatin1(c.name) + ".zip");
        if (!c.content.isEmpty()) {
            QFile file(archive);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        const maintenance::OperationResult result =
            CatalogMaintenance(db.session).Restore(true, nullptr, {archive, false});
        // Both are reported as a missing backup.
        EXPECT_EQ(result.outcome, Outcome::BackupMissing);
        EXPECT_EQ(db.read(db.file("data.dbf")), records);
        expectNoLeftovers(db);
    }
}

// Another user, in a process of its own, has the table open: nothing that needs the table to itself may go
// on, and nothing changes.
TEST(CatalogMaintenance, EveryOperationNeedingExclusiveUseRefusesWhileAnotherProcessHasTheTable)
{
    Database db;
    addStamps(db, 3);
    CatalogMaintenance maintenance(db.session);
    ASSERT_TRUE(maintenance.Backup().succeeded());
    deleteFirstRecord(db);
    const QByteArray records = db.read(db.file("data.dbf"));
    const QByteArray backup = db.read(db.backupFile("data.dbf"));
    // TablePeer keeps data.dbf open from another process for the rest of the test.
    TablePeer peer = TablePeer::holdingOpen(db.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());

    using maintenance::Operation;
    struct Case
    {
        Operation operation;
        std::function<maintenance::OperationResult()> run;
    };
    const std::vector<Case> cases{
        {Operation::Repair, [&] { return maintenance.Repair(); }},
        {Operation::Backup, [&] { return maintenance.Backup(); }},
        {Operation::Restore, [&] { return maintenance.Restore(true); }},
        {Operation::Pack, [&] { return maintenance.Pack(); }},
        {Operation::Reindex, [&] { return maintenance.Reindex(); }},
        {Operation::DeleteIndexes, [&] { return maintenance.DeleteIndexes(); }},
        {Operation::DeleteAllRecords, [&] { return maintenance.DeleteAllRecords(); }},
        {Operation::DeleteSelectedRecords,
         [&] { return maintenance.DeleteSelectedRecords(store::FilterScope::ReversedFilter); }},
    };
    for (const Case& c : cases) {
        // The operation's number labels any failure.
        SCOPED_TRACE(static_cast<int>(c.operation));
        const maintenance::OperationResult result = c.run();
        EXPECT_EQ(result.outcome, Outcome::TableInUse);
        EXPECT_EQ(maintenance::MessageFor(c.operation, result).text,
                  "Function Failed!\nDatabase may be used by someone else - this function requires Exclusive "
                  "Database Use.");
        // Neither the table nor the backup may change.
        EXPECT_EQ(db.read(db.file("data.dbf")), records);
        EXPECT_EQ(db.read(db.backupFile("data.dbf")), backup);
        expectNoLeftovers(db);
    }
    // No operation set the table aside.
    EXPECT_FALSE(QFile::exists(db.file("TEMP$$$.DBF")));
}

TEST(CatalogMaintenance, PackRemovesDeletedRecordsAndReindexKeepsThem)
{
    Database db;
    addStamps(db, 4);
    deleteFirstRecord(db);
    CatalogMaintenance maintenance(db.session);
    // Four stamps numbered 2 to 5, with the first deleted, leave three.
    const maintenance::OperationResult pack = maintenance.Pack();
    EXPECT_TRUE(pack.succeeded()) << pack.reason.toStdString();
    EXPECT_EQ(pack.records, 3);
    {
        dbase::Table raw;
        raw.open(local(db.session.folders.database), "data.dbf");
        EXPECT_EQ(raw.recordCount(), 3);
        // The packed file starts at position 1 with a live record, so the deleted one is gone.
        EXPECT_EQ(raw.recordNumber(), 1u) << "the deleted record has left the file";
    }
    EXPECT_EQ(maintenance.Reindex().outcome, Outcome::Succeeded);
    // Reindex keeps the numbers 3, 4 and 5 and does not renumber.
    EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(dbase::checkTable(local(db.session.folders.database), "data.dbf").sound());
    EXPECT_EQ(maintenance::LogDescriptionFor(maintenance::Operation::Pack, pack), "Database Packed.");
}

TEST(CatalogMaintenance, DeletingIndexesKeepsIdx0AndIdx1)
{
    Database db;
    addStamps(db, 2);
    {
        dbase::Table table;
        // This open passes true, unlike the reading opens elsewhere; the block closes the table
        // before DeleteIndexes runs.
        table.open(local(db.session.folders.database), "data.dbf", true);
        for (const char* name : {"IDX1", "SORT3", "SORT4"})
            table.addTag({name, "UPPER(DESCRIPT)", false});
    }
    EXPECT_TRUE(CatalogMaintenance(db.session).DeleteIndexes().succeeded());
    dbase::Table table;
    table.open(local(db.session.folders.database), "data.dbf");
    std::vector<std::string> names;
    for (const dbase::TagInfo& tag : table.tags())
        names.push_back(tag.name);
    // IDX0 comes with the catalog and IDX1 was added above; SORT3 and SORT4 are removed.
    EXPECT_EQ(names, (std::vector<std::string>{"IDX0", "IDX1"}));
}

TEST(CatalogMaintenance, DeleteAllRecordsCountsThemAndNumbersGoOn)
{
    Database db;
    fillCatalog(db);
    // Records 2, 3 and 4 of fillCatalog are deleted.
    const maintenance::OperationResult result = CatalogMaintenance(db.session).DeleteAllRecords();
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(maintenance::LogDescriptionFor(maintenance::Operation::DeleteAllRecords, result),
              "All Records Deleted - 3 records.");
    db.open();
    EXPECT_EQ(db.folder->browseTable().recordCount(), 0);
    db.appendStamps(1);
    // The next record is numbered 5: deleting all records does not reset the numbering.
    EXPECT_EQ(recordNumbers(db.folder->browseTable()), (std::vector<int>{5}));
}

// Each scope deletes exactly the records whose filter mark it shows.
TEST(CatalogMaintenance, DeleteSelectedRecordsTakesExactlyTheMarksOfTheScope)
{
    struct Case
    {
        store::FilterScope scope;
        std::vector<int> kept;
    };
    // Records 2 to 8 get the marks 0, 2, 1, 3, 2, 0 and a blank. The reversed filter deletes 2, 4
    // and 7 (marks 0, 1, 0), and the normal filter deletes 3, 5 and 6 (marks 2, 3, 2); record 8,
    // with the blank, stays in both.
    const QStringList marks = {"0", "2", "1", "3", "2", "0", " "};
    // Records are numbered from 2 on: the table list's entry starts with 1 given out.
    for (const Case& c : {Case{store::FilterScope::ReversedFilter, {3, 5, 6, 8}},
                          Case{store::FilterScope::NormalFilter, {2, 4, 7, 8}}}) {
        SCOPED_TRACE(static_cast<int>(c.scope));
        Database db;
        db.open();
        dbase::Table& table = db.folder->browseTable();
        for (const QString& mark : marks) {
            table.append();
            // Column 1 holds the filter mark.
            table.setString(1, mark.toStdString());
            table.post();
        }
        db.close();
        const maintenance::OperationResult result =
            CatalogMaintenance(db.session).DeleteSelectedRecords(c.scope);
        ASSERT_TRUE(result.succeeded()) << result.reason.toStdString();
        // Each scope deletes three records.
        EXPECT_EQ(result.records, 3);
        EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), c.kept);
        EXPECT_EQ(maintenance::LogDescriptionFor(maintenance::Operation::DeleteSelectedRecords, result),
                  "Selected Records Deleted - 3 records.");
    }
}

TEST(CatalogMaintenance, CheckReportsTheTableAndWhatAKillLeftWithoutChangingAnything)
{
    Database db;
    addStamps(db, 4);
    // A staging folder, as a killed operation leaves it.
    QDir().mkpath(db.file("data.staging"));
    const QByteArray records = db.read(db.file("data.dbf"));
    const CatalogMaintenance::CheckResult check = CatalogMaintenance(db.session).Check();
    EXPECT_TRUE(check.report.sound());
    EXPECT_EQ(check.records, 4);
    // The leftover is reported as pending work.
    EXPECT_EQ(check.pendingWork, QStringList(db.file("data.staging")));
    // Check leaves the folder in place and the table bytes unchanged.
    EXPECT_TRUE(QDir(db.file("data.staging")).exists());
    EXPECT_EQ(db.read(db.file("data.dbf")), records);
}
