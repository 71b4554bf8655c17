/*
 * Tests store::TableMaintenance's repair, backup, restore, pack, reindex and empty operations, and
 * store::CopyListFiles, against the catalog table of a Database fixture. Each test opens the
 * fixture, fills, changes or damages the table, and runs one operation through a TableMaintenance
 * built over the fixture's folder and scripted prompts. It then checks the outcome and counts in
 * the result, the files in the database and BACKUP folders, the record numbers, and that the
 * browse table is open again with its active tag. Repair and restore are expected to keep the
 * previous table as TEMP$$$.DBF.
 */
#include "DamagedMemo.h"
#include "DatabaseFixture.h"
#include "store/ListFiles.h"
#include "store/TableMaintenance.h"
#include "TablePeer.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

using Outcome = store::MaintenanceResult::Outcome;

// Records the count passed to start, which stays -1 until it is called, and how many times advance
// runs, so a test can check that an operation reported one step per record it copied.
class Progress : public store::CopyProgress
{
public:
    void start(int count) override { total = count; }
    void advance() override { ++steps; }
    int total = -1;
    int steps = 0;
};

// A fixed seed gives the same bytes on every call, so a test can rebuild an expected picture
// later, as the damaged-memo test does with randomBytes(5000, 1). bounded(256) yields 0 to 255, so
// any byte value can occur.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A catalog with a memo, pictures holding every byte value (end-of-file marks and NULs included) and an
// empty picture.
void fillCatalog(Database& db)
{
    db.appendStamp("Penny Black", {"first line", "", "third line with \x1a inside"}, randomBytes(5000, 1));
    db.appendStamp("Inverted Jenny", {}, {});
    db.appendStamp("Blue Mauritius", {"one"}, randomBytes(70000, 2));
    // The last stamp appended, Blue Mauritius, also gets a small picture and a cost, so the copies
    // cover columns that appendStamp does not fill.
    dbase::Table& table = db.folder->browseTable();
    table.last();
    table.edit();
    store::setColumnBlob(table, Database::smallPicture, randomBytes(300, 3));
    table.setNumber(Database::cost, 1234.5);
    table.post();
}

QStringList listFilesIn(const QString& folder)
{
    // Only names starting with "list", sorted by name, so a test can compare the result with an
    // ordered QStringList.
    return QDir(folder).entryList({"list*"}, QDir::Files, QDir::Name);
}

// Writes listN.dbf and listN.mdx for N from 1 to count, each holding content followed by N ("live"
// and 2 give "live2"), so a test can tell which write a file came from. A failed ASSERT here
// returns from this helper, not from the test.
void writeLists(const QString& folder, int count, const QByteArray& content)
{
    for (int n = 1; n <= count; ++n) {
        for (const char* ext : {"dbf", "mdx"}) {
            QFile file(QStringLiteral("%1/list%2.%3").arg(folder).arg(n).arg(ext));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content + QByteArray::number(n));
        }
    }
}

} // namespace

TEST(TableMaintenance, RepairRenumbersTheRecordsInTheirOrderAndTheNextRecordFollows)
{
    Database db;
    db.open();
    dbase::Table& table = db.folder->browseTable();
    // The numbers in column 0 are stored out of order (5, 9, 7, 12), so the repair's renumbering
    // can be told apart from the stored values.
    for (int number : {5, 9, 7, 12}) {
        table.append();
        table.setNumber(0, number);
        store::setColumnText(table, Database::description, QStringLiteral("Stamp %1").arg(number));
        table.post();
    }
    table.first();
    // From the first record, moveBy(2) reaches the third, number 7; deleting it leaves 5, 9 and
    // 12, the three records the repair copies.
    table.moveBy(2);
    table.deleteRecord();
    table.setActiveTag("IDX0");
    // Snapshot taken after the delete; the repaired table must give the same values even though
    // its numbers become 1, 2 and 3.
    const auto values = tableValues(db.session.folders.database, "data.dbf");

    Progress progress;
    const store::MaintenanceResult result =
        store::TableMaintenance(*db.folder, db.prompts).RepairTable(&progress);
    EXPECT_EQ(result.outcome, Outcome::Succeeded);
    EXPECT_EQ(result.storedRecords, 3);
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(progress.steps, 3);

    EXPECT_EQ(tableValues(db.session.folders.database, "data.dbf"), values);
    EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tableNumbers(db.session.folders.database, "TEMP$$$.DBF"), (std::vector<int>{5, 9, 12}))
        << "the original file is kept";
    // No TEMP$00.DBF may be left behind once the repair has finished.
    EXPECT_FALSE(QFile::exists(db.file("TEMP$00.DBF")));
    ASSERT_TRUE(table.isOpen()) << "the browse table is open again";
    EXPECT_EQ(table.activeTag(), "IDX0");
    // After the repair the next record gets number 4, following the renumbered records rather than
    // the old highest number, 12.
    db.appendStamps(1);
    EXPECT_EQ(recordNumbers(table), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
}

// The memo of record 1 is made to point far past the end of the memo file. The repair reports
// Failed with one failed record, yet all three records are stored, and the damaged one keeps its
// description and picture while its notes are null.
TEST(TableMaintenance, RepairKeepsWhatCanBeReadOfARecordWithADamagedMemo)
{
    Database db;
    db.open();
    fillCatalog(db);
    db.close();
    damageMemo(db.file("data.dbf"), 1, Database::notes);
    db.open();

    const store::MaintenanceResult result = store::TableMaintenance(*db.folder, db.prompts).RepairTable();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failedRecords, 1);
    EXPECT_EQ(result.storedRecords, 3) << "the damaged record stays, without its memo";
    dbase::Table& table = db.folder->browseTable();
    table.first();
    EXPECT_EQ(store::columnText(table, Database::description), "Penny Black");
    EXPECT_TRUE(table.isNull(Database::notes));
    EXPECT_EQ(store::columnBlob(table, Database::picture), randomBytes(5000, 1));
}

TEST(TableMaintenance, BackupThenRestoreGivesBackEveryRecordByteForByte)
{
    Database db;
    db.open();
    fillCatalog(db);
    const auto values = tableValues(db.session.folders.database, "data.dbf");
    store::TableMaintenance maintenance(*db.folder, db.prompts);

    Progress progress;
    const store::MaintenanceResult backup = maintenance.BackupTable(&progress);
    ASSERT_EQ(backup.outcome, Outcome::Succeeded);
    EXPECT_EQ(backup.storedRecords, 3);
    // Three steps, one per record copied into the BACKUP folder.
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(tableValues(db.session.folders.database + "/BACKUP", "data.dbf"), values);
    {
        dbase::Table copy;
        // The block closes this second handle on the backup before the live table is changed.
        copy.open(QFile::encodeName(db.file("BACKUP")).toStdString(), "data.dbf");
        EXPECT_TRUE(copy.tags().empty()) << "a backup carries no index tags";
    }

    // Everything changes after the backup ...
    dbase::Table& table = db.folder->browseTable();
    // Deletes the first record, edits it, then appends two more, so the live table differs from
    // the backup in every way the restore must undo.
    table.first();
    table.deleteRecord();
    table.edit();
    store::setColumnText(table, Database::description, "changed");
    store::setColumnBlob(table, Database::picture, "other");
    table.post();
    db.appendStamps(2);

    // ... and the restore brings back what was backed up, renumbered.
    const store::MaintenanceResult restore = maintenance.RestoreTable(false, &progress);
    ASSERT_EQ(restore.outcome, Outcome::Succeeded);
    EXPECT_EQ(restore.storedRecords, 3);
    EXPECT_EQ(tableValues(db.session.folders.database, "data.dbf"), values);
    EXPECT_EQ(tableNumbers(db.session.folders.database, "data.dbf"), (std::vector<int>{1, 2, 3}));
    // TEMP$$$.DBF holds the table as it was just before the restore, which tableValues reads as 4
    // entries.
    EXPECT_EQ(tableValues(db.session.folders.database, "TEMP$$$.DBF").size(), 4u);
    ASSERT_TRUE(table.isOpen());
    EXPECT_EQ(table.tags().size(), 1u) << "the restored table has the template's tags";
    db.appendStamps(1);
    // The next record after the restore gets number 4, following the three restored records.
    EXPECT_EQ(recordNumbers(table).back(), 4);
    EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
}

TEST(TableMaintenance, ANewBackupReplacesTheOldOne)
{
    Database db;
    db.open();
    db.appendStamps(5);
    store::TableMaintenance maintenance(*db.folder, db.prompts);
    ASSERT_TRUE(maintenance.BackupTable().succeeded());
    dbase::Table& table = db.folder->browseTable();
    table.first();
    table.deleteRecord();
    // A second backup after deleting one of five records must replace the first. Its records come
    // out renumbered 1 to 4, and no TEMP$00.DBF may be left in the backup folder.
    ASSERT_TRUE(maintenance.BackupTable().succeeded());
    EXPECT_EQ(tableNumbers(db.file("BACKUP"), "data.dbf"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(QFile::exists(db.backupFile("TEMP$00.DBF")));
}

TEST(TableMaintenance, ABackupFolderThatIsMissingIsCreated)
{
    Database db;
    // Removing BACKUP before the fixture opens shows that BackupTable creates the folder itself.
    ASSERT_TRUE(QDir(db.file("BACKUP")).removeRecursively());
    db.open();
    db.appendStamps(2);
    EXPECT_TRUE(store::TableMaintenance(*db.folder, db.prompts).BackupTable().succeeded());
    EXPECT_EQ(tableNumbers(db.file("BACKUP"), "data.dbf"), (std::vector<int>{1, 2}));
}

TEST(TableMaintenance, RestoreWithoutABackupChangesNothing)
{
    Database db;
    db.open();
    db.appendStamps(2);
    const QByteArray records = db.read(db.file("data.dbf"));
    // No backup has been made. The restore must fail with no failed records, leave data.dbf byte
    // for byte as it was, leave no TEMP$$$.DBF behind, and keep both records.
    const store::MaintenanceResult result =
        store::TableMaintenance(*db.folder, db.prompts).RestoreTable(true);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failedRecords, 0);
    EXPECT_EQ(db.read(db.file("data.dbf")), records);
    EXPECT_FALSE(QFile::exists(db.file("TEMP$$$.DBF")));
    EXPECT_EQ(db.folder->browseTable().recordCount(), 2);
}

TEST(TableMaintenance, BackupLeavesExactlyTheFoldersListsInTheBackup)
{
    Database db;
    // The live folder has three lists and the backup five older ones. After the backup, list4 and
    // list5 must be gone from BACKUP and list2.mdx must hold the live content, "live2".
    writeLists(db.session.folders.database, 3, "live");
    writeLists(db.file("BACKUP"), 5, "old");
    db.open();
    ASSERT_TRUE(store::TableMaintenance(*db.folder, db.prompts).BackupTable().succeeded());
    EXPECT_EQ(listFilesIn(db.file("BACKUP")),
              QStringList({"list1.dbf", "list1.mdx", "list2.dbf", "list2.mdx", "list3.dbf", "list3.mdx"}));
    EXPECT_EQ(db.read(db.backupFile("list2.mdx")), "live2");
}

TEST(TableMaintenance, RestoreBringsBackTheListsOnlyWhenAsked)
{
    for (bool withLists : {false, true}) {
        SCOPED_TRACE(withLists);
        Database db;
        db.open();
        db.appendStamps(1);
        writeLists(db.session.folders.database, 2, "backed up");
        store::TableMaintenance maintenance(*db.folder, db.prompts);
        ASSERT_TRUE(maintenance.BackupTable().succeeded());
        // Two lists are backed up, then the live folder gets four changed ones. A restore with
        // lists leaves 4 files (two lists) holding the backed-up content; a restore without lists
        // leaves all 8 changed files.
        writeLists(db.session.folders.database, 4, "changed");
        ASSERT_TRUE(maintenance.RestoreTable(withLists).succeeded());
        if (withLists) {
            EXPECT_EQ(listFilesIn(db.session.folders.database).size(), 4u);
            EXPECT_EQ(db.read(db.file("list1.dbf")), "backed up1");
        } else {
            EXPECT_EQ(listFilesIn(db.session.folders.database).size(), 8u);
            EXPECT_EQ(db.read(db.file("list1.dbf")), "changed1");
        }
    }
}

TEST(TableMaintenance, CopyingListsStopsAtTheFirstIncompleteList)
{
    Database db;
    const QString source = db.folderBeside("source");
    const QString target = db.folderBeside("target");
    writeLists(source, 3, "s");
    // With list2.mdx missing, the copy takes list1's pair and list2.dbf, then stops before list3.
    ASSERT_TRUE(QFile::remove(source + "/list2.mdx"));
    store::CopyListFiles(source, target);
    EXPECT_EQ(listFilesIn(target), QStringList({"list1.dbf", "list1.mdx", "list2.dbf"}));
}

// Another user has the table open: nothing that needs the table to itself may go on, and nothing changes.
TEST(TableMaintenance, EveryOperationNeedingExclusiveUseRefusesWhileAnotherUserHasTheTable)
{
    Database db;
    db.open();
    db.appendStamps(3);
    store::TableMaintenance maintenance(*db.folder, db.prompts);
    ASSERT_TRUE(maintenance.BackupTable().succeeded());
    dbase::Table& table = db.folder->browseTable();
    table.first();
    table.deleteRecord();
    table.setActiveTag("IDX0");
    const QByteArray records = db.read(db.file("data.dbf"));
    // A second handle holds data.dbf open while the test runs, so every operation that needs the
    // table to itself must refuse.
    TablePeer peer = TablePeer::holdingOpen(db.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());

    struct Case
    {
        const char* name;
        std::function<bool()> run;
    };
    // The first three cases return a MaintenanceResult that must say TableInUse; the other three
    // return a bool, where false means refused.
    const std::vector<Case> cases{
        {"repair", [&] { return maintenance.RepairTable().outcome == Outcome::TableInUse; }},
        {"backup", [&] { return maintenance.BackupTable().outcome == Outcome::TableInUse; }},
        {"restore", [&] { return maintenance.RestoreTable(true).outcome == Outcome::TableInUse; }},
        {"pack", [&] { return !maintenance.PackTable(table, true); }},
        {"reindex", [&] { return !maintenance.RegenerateIndexes(table); }},
        {"empty", [&] { return !maintenance.EmptyTable(table); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared so that each case must produce exactly the one exclusive-use error
        // on its own.
        db.prompts.messages.clear();
        EXPECT_TRUE(c.run());
        EXPECT_EQ(db.prompts.messages,
                  QStringList("error: Function Failed!\nDatabase may be used by someone else - this function "
                              "requires Exclusive Database Use."));
        // The same checks follow every case, so a case that changed the file, closed the table or
        // dropped its tag shows up under its SCOPED_TRACE name.
        EXPECT_EQ(db.read(db.file("data.dbf")), records);
        ASSERT_TRUE(table.isOpen());
        EXPECT_EQ(table.activeTag(), "IDX0");
        EXPECT_EQ(table.recordCount(), 2);
    }
    EXPECT_FALSE(QFile::exists(db.file("TEMP$$$.DBF")));
    // The refused backup left the earlier backup with its three records.
    EXPECT_EQ(tableNumbers(db.file("BACKUP"), "data.dbf").size(), 3u) << "the backup is untouched";
}

TEST(TableMaintenance, PackRemovesDeletedRecordsAndLeavesTheTableAsItWas)
{
    Database db;
    db.open();
    db.appendStamps(4);
    dbase::Table& table = db.folder->browseTable();
    table.setActiveTag("IDX0");
    table.first();
    table.deleteRecord();
    store::TableMaintenance maintenance(*db.folder, db.prompts);
    // After packing, the table is back in shared use with its tag. The remaining records keep
    // their numbers (3, 4, 5), since a pack does not renumber the way a repair does.
    EXPECT_TRUE(maintenance.PackTable(table, true));
    EXPECT_FALSE(table.isExclusive());
    EXPECT_EQ(table.activeTag(), "IDX0");
    EXPECT_EQ(recordNumbers(table), (std::vector<int>{3, 4, 5}));
    {
        dbase::Table raw;
        // Opened with no tag, this handle shows the physical file: three records, and the first
        // record is now a live one, so the deleted record is really gone.
        raw.open(QFile::encodeName(db.session.folders.database).toStdString(), "data.dbf");
        EXPECT_EQ(raw.recordCount(), 3);
        EXPECT_EQ(raw.recordNumber(), 1u) << "the deleted record has left the file";
    }

    // Rebuilding the indexes afterwards must keep the same records in the same order.
    EXPECT_TRUE(maintenance.RegenerateIndexes(table));
    EXPECT_EQ(recordNumbers(table), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(db.prompts.messages.isEmpty()) << db.prompts.messages.join("\n").toStdString();
}

TEST(TableMaintenance, PackingTheTableListKeepsItOnTheOpenTablesEntry)
{
    Database db;
    db.open();
    db.appendStamps(1);
    dbase::Table& list = db.folder->tableList();
    list.append();
    // A deleted table-list entry is packed away while the browse table stays on data.dbf. The test
    // checks that the list keeps its tag, the folder still names data.dbf, and appending to the
    // browse table still works with numbers that go on.
    store::setColumnText(list, store::tablelist::fileNameColumn, "data_1.dbf");
    list.post();
    list.deleteRecord();
    store::TableMaintenance maintenance(*db.folder, db.prompts);
    EXPECT_TRUE(maintenance.PackTable(list, true));
    EXPECT_EQ(list.activeTag(), "IDX0");
    EXPECT_EQ(db.folder->databaseName(), "data.dbf");
    db.appendStamps(1);
    EXPECT_EQ(recordNumbers(db.folder->browseTable()), (std::vector<int>{2, 3}));
}

TEST(TableMaintenance, EmptyingRemovesEveryRecordButNumbersGoOn)
{
    Database db;
    db.open();
    fillCatalog(db);
    dbase::Table& table = db.folder->browseTable();
    EXPECT_TRUE(store::TableMaintenance(*db.folder, db.prompts).EmptyTable(table));
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_FALSE(table.isExclusive());
    db.appendStamps(1);
    // Emptying does not restart the numbering: the first record appended afterwards gets 5, not 1.
    EXPECT_EQ(recordNumbers(table), (std::vector<int>{5}));
}
