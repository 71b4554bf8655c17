/*
 * Checks that a file-set replacement described by a ReplacementPlan ends one of two ways, whatever
 * point the process stopped at: either the new files are in place, or the old ones are untouched.
 * A Scene builds the plan in a temporary folder and stages the new contents. Each test then
 * commits the plan whole, or writes the journal and replays some of the commit's renames by hand,
 * or leaves only pre-journal leftovers. It then calls CompleteInterruptedWork as the next open
 * would. expectReplaced and expectUntouched describe the two allowed end states, and both require
 * that the staging folder and the journal are gone.
 */
#include "maintenance/FileReplacement.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A failed open stops only this helper, through ASSERT_TRUE's return, and the test goes on to
// compare contents.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as the marker text rather than as empty bytes, so a
    // failed expectation shows that the file was absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A table of three files replaced by a new one, the old one put aside as "TEMP$$$", an old list retired
// without a successor, and an older aside file of another letter case dropped.
struct Scene
{
    QTemporaryDir dir;
    maintenance::ReplacementPlan plan;

    Scene()
    {
        const QString folder = dir.path();
        plan = {folder, "data", folder, folder, {}, {}, {}};
        for (const char* ext : {"dbf", "dbt", "mdx"}) {
            write(folder + "/data." + ext, QByteArray("old ") + ext);
            // Both names of each new file are data.<ext>. The third name is where the current file
            // is put aside, with its extension upper-cased, so data.dbf goes aside as TEMP$$$.DBF.
            plan.newFiles.append(
                maintenance::NewFile{QStringLiteral("data.%1").arg(ext), QStringLiteral("data.%1").arg(ext),
                                     QStringLiteral("TEMP$$$.%1").arg(QString::fromLatin1(ext).toUpper())});
        }
        write(folder + "/list4.dbf", "old list");
        // The retired file has no successor, so the commit only deletes it, as the second step of
        // commitSteps shows.
        plan.retiredFiles.append(maintenance::RetiredFile{"list4.dbf", {}});
        write(folder + "/temp$$$.dbt", "older aside");
        plan.staleAsideFiles << "temp$$$.dbt";
        // Staging is prepared first, and only then are the new contents written into
        // plan.stagingFolder(). The journal is not written here; the kill test writes it itself.
        EXPECT_TRUE(maintenance::PrepareStaging(plan));
        for (const char* ext : {"dbf", "dbt", "mdx"})
            write(plan.stagingFolder() + "/data." + ext, QByteArray("new ") + ext);
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    // Checking that the staging folder and journal are gone is what separates a finished commit
    // from one that only moved the files.
    void expectReplaced() const
    {
        for (const char* ext : {"dbf", "dbt", "mdx"}) {
            EXPECT_EQ(read(file(QStringLiteral("data.%1").arg(ext))), QByteArray("new ") + ext);
            EXPECT_EQ(read(file(QStringLiteral("TEMP$$$.%1").arg(QString::fromLatin1(ext).toUpper()))),
                      QByteArray("old ") + ext);
        }
        EXPECT_FALSE(QFile::exists(file("list4.dbf")));
        EXPECT_FALSE(QFile::exists(file("temp$$$.dbt")));
        EXPECT_FALSE(QFile::exists(plan.stagingFolder()));
        EXPECT_FALSE(QFile::exists(plan.journalPath()));
    }

    // Unlike expectReplaced, this leaves the stale aside file unchecked, so a rollback may either
    // keep it or drop it.
    void expectUntouched() const
    {
        for (const char* ext : {"dbf", "dbt", "mdx"})
            EXPECT_EQ(read(file(QStringLiteral("data.%1").arg(ext))), QByteArray("old ") + ext);
        EXPECT_EQ(read(file("list4.dbf")), "old list");
        EXPECT_FALSE(QFile::exists(plan.stagingFolder()));
        EXPECT_FALSE(QFile::exists(plan.journalPath()));
    }
};

// The renames a commit makes, in its order, as a process killed after any of them leaves them.
QList<QPair<QString, QString>> commitSteps(const Scene& scene)
{
    QList<QPair<QString, QString>> steps;
    // An empty target marks a deletion: first the stale aside file, then the retired list.
    steps.append({scene.file("temp$$$.dbt"), {}});
    steps.append({scene.file("list4.dbf"), {}});
    for (const char* ext : {"dbf", "dbt", "mdx"}) {
        // For each extension, the current file is moved aside before the staged file takes its
        // name, so the data name is briefly missing between these two steps. That makes six
        // renames, and eight steps with the two deletions.
        steps.append({scene.file(QStringLiteral("data.%1").arg(ext)),
                      scene.file(QStringLiteral("TEMP$$$.%1").arg(QString::fromLatin1(ext).toUpper()))});
        steps.append({scene.plan.stagingFolder() + QStringLiteral("/data.%1").arg(ext),
                      scene.file(QStringLiteral("data.%1").arg(ext))});
    }
    return steps;
}

} // namespace

TEST(FileReplacement, ACommitPutsTheNewFilesInPlaceAndTheOldOnesAside)
{
    Scene scene;
    maintenance::CommitReplacement(scene.plan);
    scene.expectReplaced();
    EXPECT_TRUE(maintenance::CompleteInterruptedWork(scene.dir.path()).isEmpty());
}

// Whatever step the kill came after, the next open ends with the new set in place, never a mix.
TEST(FileReplacement, AKillAfterTheJournalAtAnyStepIsFinishedAtTheNextOpen)
{
    // A throwaway Scene only supplies the step count, which is eight for any folder. done then
    // runs from 0, a kill right after the journal, to 8, where every rename is made but staging
    // and journal are still present.
    const int stepCount = static_cast<int>(commitSteps(Scene()).size());
    for (int done = 0; done <= stepCount; ++done) {
        SCOPED_TRACE(done);
        Scene scene;
        // The journal is written by hand before any step, so from here on recovery is expected to
        // go forward.
        maintenance::WriteJournal(scene.plan);
        const auto steps = commitSteps(scene);
        for (int i = 0; i < done; ++i) {
            // A step with no target is a deletion; the others use std::rename, where a zero return
            // means success.
            if (steps[i].second.isEmpty())
                ASSERT_TRUE(QFile::remove(steps[i].first));
            else
                ASSERT_EQ(std::rename(QFile::encodeName(steps[i].first).constData(),
                                      QFile::encodeName(steps[i].second).constData()),
                          0);
        }
        const QStringList notes = maintenance::CompleteInterruptedWork(scene.dir.path());
        EXPECT_EQ(notes, QStringList("Interrupted replacement of data completed."));
        scene.expectReplaced();
        // A second recovery must report nothing, so finishing the work also removes whatever made
        // it look interrupted.
        EXPECT_TRUE(maintenance::CompleteInterruptedWork(scene.dir.path()).isEmpty()) << "once is enough";
    }
}

// Before the journal the old files are the catalog: what was built is thrown away.
TEST(FileReplacement, AKillBeforeTheJournalLeavesTheOldFilesAndRemovesTheUnfinishedOnes)
{
    struct Case
    {
        const char* name;
        std::function<void(const Scene&)> leave;
    };
    const std::vector<Case> cases{
        {"staging folder only", [](const Scene&) {}},
        {"journal half written",
         [](const Scene& s) {
             // A journal file under a .tmp name. The last check below expects recovery to remove
             // it along with the staging folder.
             write(s.plan.journalFolder + "/data.replace.tmp", "tessary replacement 1\n");
         }},
        {"journal without its end",
         [](const Scene& s) {
             // The journal's own name exists but its content lacks its end, so it still counts as
             // written before the commit was decided.
             write(s.plan.journalPath(), "tessary replacement 1\nstaging\tdata.staging\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.leave(scene);
        const QStringList notes = maintenance::CompleteInterruptedWork(scene.dir.path());
        EXPECT_EQ(notes, QStringList("Unfinished work on data removed."));
        scene.expectUntouched();
        EXPECT_FALSE(QFile::exists(scene.file("data.replace.tmp")));
    }
}

TEST(FileReplacement, TheBackupFolderIsLookedAtToo)
{
    QTemporaryDir dir;
    // Only a staging folder inside BACKUP, with no data files at all: recovery searches that
    // subfolder as well and reports the work under the name data.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("BACKUP/data.staging")));
    EXPECT_EQ(maintenance::CompleteInterruptedWork(dir.path()),
              QStringList("Unfinished work on data removed."));
    EXPECT_FALSE(QFile::exists(dir.filePath("BACKUP/data.staging")));
}
