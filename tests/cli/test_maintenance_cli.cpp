/*
 * Runs the command-line maintenance commands (backup, reindex, pack, repair, restore, check) as
 * separate processes against catalogs built straight through the table engine, and checks their
 * exit status, output, activity log entries and reminder dates. Records are compared as sorted
 * per-record digests that leave out the record number, so a command that renumbers still counts as
 * keeping every record. Snapshots of every file's bytes show whether a refused or failed command
 * left the disk as it was. The last two tests run the commands on a small tmpfs in a private
 * namespace and under random SIGKILLs, then reopen the catalog and check that every record and the
 * backup survive.
 */
#include "DatabaseFixture.h"
#include "maintenance/CatalogMaintenance.h"
#include "maintenance/FileReplacement.h"
#include "maintenance/ReminderDates.h"
#include "ProgramRun.h"
#include "security/ActivityLog.h"
#include "store/FileNames.h"
#include "TablePeer.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Column indices into data.dbf, as passed to setString, setMemoLines and setBlob below; column 0
// holds the record number set with setNumber.
constexpr int description = 2;
constexpr int smallPicture = 11;
constexpr int notes = 22;
constexpr int picture = 29;

using Result = ProgramRun;

// Every launch goes through runProgram, and callers read its status, out and err.
Result run(const QString& program, const QStringList& arguments)
{
    return runProgram(program, arguments);
}

// Puts --data-root and the catalog's root ahead of the command's own arguments, so each command
// works on the given catalog.
Result cli(const QString& root, const QStringList& arguments)
{
    return run(cliProgram, QStringList{"--data-root", root} + arguments);
}

// Fills size bytes from the caller's generator; bounded(256) yields 0 to 255, one value per byte,
// so the same seed always gives the same bytes.
QByteArray randomBytes(int size, QRandomGenerator& generator)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A catalog of count records with memos and pictures, written straight through the engine; every tenth
// record is deleted (a pack has something to do); the backup folder holds a backup of the same records.
struct BigCatalog : Database
{
    // Appends count records and then deletes record 1 and every tenth one; for count 30 that
    // removes records 1, 10, 20 and 30, which leaves the 26 live records the first test expects in
    // its log lines.
    explicit BigCatalog(int count, int pictureBytes = 600)
    {
        open();
        close();
        dbase::Table table;
        table.open(store::localPath(session.folders.database), "data.dbf", true);
        // A fixed seed keeps the picture bytes, and so the digests, the same on every run.
        QRandomGenerator generator(20000);
        for (int done = 0; done < count;) {
            // The inner loop stops at 500 appends or at count, whichever comes first, so each
            // batch covers at most 500 records.
            dbase::TableBatch batch(table);
            for (int i = 0; i < 500 && done < count; ++i, ++done) {
                table.append();
                table.setNumber(0, done + 1);
                table.setString(description, "Stamp " + std::to_string(done + 1));
                table.setMemoLines(notes, {"note of stamp " + std::to_string(done + 1), "second line"});
                table.setBlob(picture, randomBytes(pictureBytes, generator).toStdString());
                // Every third record (done 0, 3, 6, ...) also gets a small picture a quarter the
                // size, so the records differ in which blobs they carry.
                if (done % 3 == 0)
                    table.setBlob(smallPicture, randomBytes(pictureBytes / 4, generator).toStdString());
                table.post();
            }
        }
        for (table.first(); !table.eof(); table.next())
            if (table.asNumber(0) == 1 || static_cast<int>(table.asNumber(0)) % 10 == 0)
                table.deleteRecord();
        table.close();
        // The backup is taken after the deletions, so BACKUP holds the same live records as
        // data.dbf.
        EXPECT_TRUE(maintenance::CatalogMaintenance(session).Backup().succeeded());
    }
    QString root() const { return session.folders.dataRoot; }
};

// Every live record's values but its number (repair, backup and restore renumber), as sorted digests.
std::vector<QByteArray> recordDigests(const QString& folder, const QString& fileName)
{
    std::vector<QByteArray> digests;
    dbase::Table table;
    table.open(store::localPath(folder), store::localPath(fileName));
    for (table.first(); !table.eof(); table.next()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Each value is hashed after its length, so text split differently across columns gives a
        // different digest: "ab","c" feeds 2ab1c while "a","bc" feeds 1a2bc.
        for (std::size_t column = 1; column < table.fieldCount(); ++column) {
            const std::string value = table.asString(column);
            hash.addData(QByteArray::number(static_cast<qsizetype>(value.size())));
            hash.addData(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
        }
        digests.push_back(hash.result());
    }
    // Sorting makes the comparison independent of record order.
    std::sort(digests.begin(), digests.end());
    return digests;
}

void copyFolder(const QString& from, const QString& to)
{
    // The target is emptied first, so no file from an earlier attempt is carried into the next
    // one.
    QDir(to).removeRecursively();
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        // The part of the path after from is kept, so the same tree is rebuilt under to.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// Every file under folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Files that cannot be opened are left out of the map; keys are paths relative to folder,
        // so snapshots of different roots can be compared.
        if (file.open(QIODevice::ReadOnly))
            contents.insert(path.mid(folder.size()), file.readAll());
    }
    return contents;
}

// Runs the engine's own checker on one table file; the kill test counts status 0 as a passing
// check.
Result tessaryDbCheck(const QString& tablePath)
{
    return run(QStringLiteral(TESSARY_PROGRAM_DIR "/tessary-db"), {"check", tablePath});
}

} // namespace

// Runs every command in turn on one 30-record catalog; after each, stderr must be empty, the
// live-record digests must equal those at the start, and the newest log entry must carry the
// expected text and name data.dbf.
TEST(MaintenanceCommands, EachCommandWorksLogsAndRecordsItsDate)
{
    BigCatalog catalog(30);
    const QString root = catalog.root();
    const QString folder = catalog.session.folders.database;
    const auto digests = recordDigests(folder, "data.dbf");
    QTemporaryDir away;
    const QString archive = away.filePath("stamps.zip");

    struct Case
    {
        QStringList arguments;
        QString out;
        QString log;
    };
    // The restore --archive case reads the zip the backup case writes, so the cases must keep this
    // order; each restore and backup log line reports 26 records, the live count BigCatalog
    // leaves.
    const std::vector<Case> cases{
        {{"backup", "--archive", archive},
         "Database Backed Up Successfully. IMPORTANT: You should now copy all files from BACKUP directory to "
         "a "
         "diskette or backup media. You may have to use some compression or backup software.",
         "Database Backed Up - 26 records."},
        {{"reindex"}, "", "Database Reindexed."},
        {{"pack"}, "", "Database Packed."},
        {{"repair"},
         "Data File Repaired Successfully. The original file is saved as TEMP$$$.DBF",
         "Database Repaired."},
        {{"restore", "--lists"},
         "Data File Restored Successfully. Original File Renamed To: TEMP$$$.DBF",
         "Database Restored from backup - 26 records."},
        {{"restore", "--archive", archive},
         "Data File Restored Successfully. Original File Renamed To: TEMP$$$.DBF",
         "Database Restored from backup - 26 records."},
        {{"restore", "--previous"},
         "Data File Restored Successfully. Original File Renamed To: TEMP$$$.DBF",
         "Database Restored from backup - 26 records."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = cli(root, c.arguments);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(result.out.trimmed(), c.out);
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        EXPECT_EQ(recordDigests(folder, "data.dbf"), digests);
        const security::ActivityLog log(catalog.session.folders.settings + "/log.dat");
        ASSERT_FALSE(log.entries().isEmpty());
        EXPECT_EQ(log.entries().last().Description, c.log);
        EXPECT_EQ(log.entries().last().DatabaseFile, "data.dbf");
    }
    // After the run, both the last backup and last maintenance dates must be set, and backup must
    // also set the backup reminder to the same value.
    maintenance::Reminders reminders;
    reminders.LoadReminderDates(catalog.session.folders.settings);
    EXPECT_GT(reminders.dates.LastBackup, 0);
    EXPECT_GT(reminders.dates.LastMaintenance, 0);
    EXPECT_EQ(reminders.dates.LastBackup, reminders.dates.LastBackupReminder);

    // check must report the 26 live records and end its output with sound.
    const Result check = cli(root, {"check"});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("records: 26\n")) << check.out.toStdString();
    EXPECT_TRUE(check.out.endsWith("sound\n")) << check.out.toStdString();
}

TEST(MaintenanceCommands, CheckTellsADamagedTableWithoutTouchingIt)
{
    BigCatalog catalog(5);
    const QString table = catalog.file("data.dbf");
    {
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The two bytes are written at offset 10, and the file is closed at the end of the block
        // before the command runs.
        file.seek(10);
        file.write("\x01\x00", 2); // a record length no column layout has
    }
    // The snapshot is taken after the damage, so comparing it afterwards shows that check itself
    // writes nothing.
    const auto before = folderContents(catalog.root());
    const Result result = cli(catalog.root(), {"check"});
    // A damaged table gives status 1, a problem line on stdout and the damage message on stderr.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.contains("problem: ")) << result.out.toStdString();
    EXPECT_TRUE(result.err.startsWith("tessary-cli: the database is damaged")) << result.err.toStdString();
    EXPECT_EQ(folderContents(catalog.root()), before);
}

// A second process keeps data.dbf open; every command must then fail with status 1 and the
// exclusive-use message, and the snapshot must stay byte for byte the same.
TEST(MaintenanceCommands, RefusedWhileAnotherProcessHasTheTableAndNothingChanges)
{
    BigCatalog catalog(10);
    TablePeer peer = TablePeer::holdingOpen(catalog.session.folders.database, "data.dbf", false);
    ASSERT_TRUE(peer.ready());
    const auto before = folderContents(catalog.root());
    for (const char* command : {"backup", "restore", "repair", "pack", "reindex"}) {
        SCOPED_TRACE(command);
        const Result result = cli(catalog.root(), {command});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "tessary-cli: Function Failed! Database may be used by someone else - this "
                              "function requires Exclusive Database Use.\n");
        EXPECT_EQ(folderContents(catalog.root()), before);
    }
}

TEST(MaintenanceCommands, RestoreWithoutABackupSaysSo)
{
    BigCatalog catalog(3);
    // Removing BACKUP leaves restore with no backup to read, so it must fail with status 1 and the
    // not-found message.
    ASSERT_TRUE(QDir(catalog.file("BACKUP")).removeRecursively());
    const Result result = cli(catalog.root(), {"restore"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.startsWith("tessary-cli: Backup Data File not found!"))
        << result.err.toStdString();
}

// A filesystem that fills up halfway through: a tmpfs of a fixed size, mounted in a user and mount
// namespace of its own (no root needed where the system allows unprivileged namespaces).
TEST(MaintenanceCommands, AFullDiskEndsEachOperationWithItsMessageAndLosesNothing)
{
    // unshare -rm true tests whether a user namespace with a private mount namespace can be made;
    // without one the tmpfs cannot be mounted and the test is skipped.
    if (QProcess::execute("unshare", {"-rm", "true"}) != 0)
        GTEST_SKIP() << "unprivileged user and mount namespaces are not available here";
    BigCatalog catalog(400, 2000);
    const QString root = catalog.root();
    // The byte total of every file under the data root sizes the tmpfs: for 1,000,000 bytes the
    // mount gets (1,000,000 + 250,000) / 1024 + 64 = 1284 KiB.
    qint64 size = 0;
    for (const QByteArray& bytes : folderContents(root))
        size += bytes.size();
    struct Case
    {
        const char* command;
        const char* message;
    };
    for (const Case& c :
         {Case{"backup", "Backup Failed! Check if you have enough free disk space."},
          Case{"repair", "Data File Repair Failed! Check if you have enough free disk space."},
          Case{"restore", "Restore Failed! Check if you have enough free disk space."},
          Case{"pack", "Function Failed!"}}) {
        SCOPED_TRACE(c.command);
        QTemporaryDir work;
        const QString mount = work.filePath("small");
        const QString after = work.filePath("after");
        QDir().mkpath(mount);
        // Room for the catalog and a quarter of a copy of it.
        const QString script =
            QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$1\" && cp -a \"$2\"/. \"$1\"/ && "
                           "\"$3\" --data-root \"$1\" %2; status=$?; cp -a \"$1\"/. \"$4\"/; "
                           "exit $status")
                .arg((size + size / 4) / 1024 + 64)
                .arg(QString::fromLatin1(c.command));
        // The script mounts the tmpfs on $1, copies the catalog in from $2, runs the program $3
        // there, copies whatever is left to $4 whether or not the command succeeded, and exits
        // with the command's status; the sh after the script fills $0.
        const Result result =
            run("unshare", {"-rm", "sh", "-c", script, "sh", mount, root, cliProgram, after});
        EXPECT_EQ(result.status, 1) << result.out.toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("tessary-cli: ") + c.message))
            << result.err.toStdString();
        // The expected state is the untouched source root; only files ending in log.dat are taken
        // from the run's copy.
        auto expected = folderContents(root);
        const auto found = folderContents(after);
        // The log and the settings the run may write are not the catalog.
        for (const QString& name : found.keys())
            if (name.endsWith("log.dat"))
                expected.insert(name, found.value(name));
        // Keys are compared on their own first, so an added or missing file shows in the failure
        // before any byte difference.
        EXPECT_EQ(found.keys(), expected.keys());
        EXPECT_TRUE(found == expected) << "the catalog and its backup are as they were";
    }
}

// Each operation is killed at random moments by a real SIGKILL; after each kill the program's open finds
// the catalog whole, the engine's check passes, and the backup still restores.
TEST(MaintenanceCommands, AKillAtAnyMomentLosesNoRecord)
{
    // 20,000 records give each command enough running time for the random kills to land partway
    // through it.
    BigCatalog pristine(20000);
    const QString original = pristine.root();
    const auto digests = recordDigests(pristine.session.folders.database, "data.dbf");
    const auto backupDigests = recordDigests(pristine.file("BACKUP"), "data.dbf");
    ASSERT_EQ(digests, backupDigests);
    // A SIGKILL leaves what was written in the page cache, so the kills need no real disk: memory is faster.
    QTemporaryDir work(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/tessary-kill-XXXXXX")
                                                 : QDir::tempPath() + QStringLiteral("/tessary-kill-XXXXXX"));
    const QString root = work.filePath("root");
    // The session points at the work copy: database, settings and public database all become
    // root/DATA, while the program folder stays on the pristine root.
    store::Session session = pristine.session;
    session.folders.dataRoot = root;
    session.folders.publicDatabase = session.folders.settings = session.folders.database = root + "/DATA";
    session.folders.program = original;
    // A fixed seed repeats the same kill moments on each run.
    QRandomGenerator generator(19);
    // Up to three times killsWanted attempts are allowed, since a drawn sleep can outlast the
    // process and then that attempt kills nothing.
    constexpr int killsWanted = 30;

    const auto backup = folderContents(pristine.file("BACKUP"));
    for (const char* command : {"backup", "restore", "repair", "pack", "reindex"}) {
        SCOPED_TRACE(command);
        const bool backs = QByteArray(command) == "backup";
        copyFolder(original, root);
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(cli(root, {command}).status, 0);
        // One uninterrupted run sets the range of sleeps before each kill, with 50 ms as the
        // floor: a command finishing in 20 ms still gets sleeps of 0 to 49 ms from bounded.
        const qint64 duration = std::max<qint64>(timer.elapsed(), 50);
        std::printf("%s on 20,000 records: %lld ms uninterrupted\n", command,
                    static_cast<long long>(duration));
        int kills = 0;
        for (int attempt = 0; kills < killsWanted && attempt < 3 * killsWanted; ++attempt) {
            // Every attempt starts from a fresh copy of the pristine catalog, so one kill's
            // leftovers never meet the next.
            copyFolder(original, root);
            QProcess process;
            process.start(cliProgram, {"--data-root", root, command});
            ASSERT_TRUE(process.waitForStarted());
            QThread::msleep(static_cast<unsigned long>(generator.bounded(duration)));
            // Only a process still running is killed and counted; one that already finished just
            // goes through the checks.
            if (process.state() == QProcess::Running) {
                ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
                ++kills;
            }
            // The process is waited for before its files are inspected.
            process.waitForFinished();

            // The program's open: what a kill left is finished or removed first.
            maintenance::CompleteInterruptedWork(session.folders.database);
            {
                ScriptedPrompts prompts;
                store::DatabaseFolder folder(session, prompts);
                // The open must succeed; the prompts' collected messages are printed if it does
                // not.
                ASSERT_TRUE(folder.OpenDatabase()) << prompts.messages.join('\n').toStdString();
            }
            // Whatever moment the kill struck, the live records must equal the pristine ones.
            ASSERT_EQ(recordDigests(session.folders.database, "data.dbf"), digests) << "attempt " << attempt;
            const Result check = tessaryDbCheck(session.folders.database + "/data.dbf");
            ASSERT_EQ(check.status, 0) << check.out.toStdString();
            // After a killed backup, BACKUP must hold the same records and pass the checker; for
            // every other command BACKUP must be byte for byte as before.
            if (backs) {
                ASSERT_EQ(recordDigests(session.folders.database + "/BACKUP", "data.dbf"), digests);
                ASSERT_EQ(tessaryDbCheck(session.folders.database + "/BACKUP/data.dbf").status, 0);
            } else {
                ASSERT_TRUE(folderContents(session.folders.database + "/BACKUP") == backup)
                    << "the backup is untouched";
            }
            // No files or folders with these working extensions may remain in the data folder or
            // in BACKUP once the open has run.
            for (const QString& where : {session.folders.database, session.folders.database + "/BACKUP"})
                ASSERT_TRUE(QDir(where)
                                .entryList({"*.staging", "*.replace", "*.tmp"},
                                           QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                                .isEmpty());
        }
        // Each command must have been killed exactly killsWanted times within the allowed
        // attempts.
        EXPECT_EQ(kills, killsWanted);
        // The backup a kill left restores.
        ASSERT_TRUE(maintenance::CatalogMaintenance(session).Restore(true).succeeded());
        EXPECT_EQ(recordDigests(session.folders.database, "data.dbf"), digests);
    }
}
