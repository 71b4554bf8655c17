// The real program started on damaged and foreign files: it never crashes or hangs, it repairs what it can
// or says clearly what is wrong, and it loses no record that was intact.
#include "dbase/TableCheck.h"
#include "mainwindow/dialogs/TLoadDbDlg.h"
#include "mainwindow/TForm1.h"
#include "NextModal.h"
#include "ProgramRun.h"
#include "RealProgram.h"
#include "search/ReplaceRun.h"
#include "search/TReplaceDlg.h"
#include "security/TLogForm.h"
#include "settings/DatabaseSettings.h"
#include "settings/ProgramSettings.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>
#include <QTreeWidget>

// gtest picks this overload up when printing a QString in a failed expectation, so texts show as
// quoted strings.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Prints a list as one bracketed line: {"a", "b"} prints as [a | b].
void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(" | ").toStdString() << ']';
}

namespace {

// Replaces the first occurrence of text in a file by another text of the same length.
void patchFile(const QString& path, const QByteArray& text, const QByteArray& replacement)
{
    QByteArray bytes = readFile(path);
    // indexOf finds only the first match; a negative result means the text is absent.
    const qsizetype at = bytes.indexOf(text);
    // A failed assertion here leaves only this helper, before anything is written.
    ASSERT_GE(at, 0) << text.toStdString() << " in " << path.toStdString();
    // Overwriting exactly replacement.size() bytes keeps the file's length and every later offset
    // unchanged when both texts have the same length, as each caller's pair does ("STR(RECNO" and
    // "STQ(RECNO" are 9 bytes each).
    bytes.replace(at, replacement.size(), replacement);
    writeFile(path, bytes);
}

bool isRunning(const Installation& installation)
{
    // True only when shut.dat holds exactly these four bytes; any other content keeps a waitFor
    // polling until its deadline.
    return readFile(installation.data("shut.dat")) == "#10*";
}

// The texts seedStamps(5) writes, in record order.
const QStringList fiveStamps = {"Stamp 1", "Stamp 2", "Stamp 3", "Stamp 4", "Stamp 5"};

// Starts the program on what the test prepared, lets it come up (or say something), and ends it.
struct RunCase
{
    // Shown as the parameter's name in test output through the PrintTo below.
    const char* name;
    // Changes the installation after the five stamps are seeded and before the program starts.
    std::function<void(const Installation&)> damage;
    QString message; // a part of the one message expected; empty when it starts without a word
    // Runs after the program has ended, so it sees the files as the run left them.
    std::function<void(const Installation&)> check;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedFiles : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(DamagedFiles, TheProgramRepairsOrSaysWhatIsWrongAndKeepsEveryIntactRecord)
{
    const RunCase& c = GetParam();
    Installation installation;
    // Every case starts from the same five records, so each check can compare with fiveStamps or a
    // part of it.
    installation.seedStamps(5);
    c.damage(installation);

    ProgramProcess run(installation);
    // With no message expected, the run counts as up once the marker file shows it running;
    // otherwise once the expected text has appeared on standard error.
    if (c.message.isEmpty())
        EXPECT_TRUE(run.waitFor([&] { return isRunning(installation); })) << run.errors().toStdString();
    else
        EXPECT_TRUE(run.waitForMessage(c.message)) << run.errors().toStdString();
    // end() reads the rest of standard error after the process stops, so the messages counted
    // below are complete.
    run.end();
    // A silent case must have shown no box at all; any other case must show its text in exactly
    // one box, so a repeated message fails too.
    if (c.message.isEmpty())
        EXPECT_EQ(run.messages(), QStringList());
    else
        EXPECT_EQ(run.messages().filter(c.message).size(), 1) << run.messages().join("\n").toStdString();
    c.check(installation);
}

void keepsTheStamps(const Installation& installation)
{
    // Field 1 of every record must read Stamp 1 to Stamp 5 in order, and the table must also pass
    // the structural check.
    EXPECT_EQ(installation.descriptions(), fiveStamps);
    const dbase::CheckReport report = dbase::checkTable(store::localPath(installation.data()), "data.dbf");
    // gtest builds the streamed text only when the expectation fails.
    EXPECT_TRUE(report.sound()) << report.problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    ::testing::Values(
        RunCase{"a tag that cannot be parsed",
                [](const Installation& i) { patchFile(i.data("data.mdx"), "STR(RECNO", "STQ(RECNO"); },
                {},
                [](const Installation& i) {
                    keepsTheStamps(i);
                    dbase::Table table;
                    table.open(store::localPath(i.data()), "data.dbf");
                    // After the run the table's index must report no problem, although the run
                    // itself showed no message about the damaged tag.
                    EXPECT_EQ(table.indexProblem(), "");
                }},
        RunCase{"a table list whose tag cannot be parsed",
                [](const Installation& i) { patchFile(i.data("master.mdx"), "UPPER(FI", "UPPEQ(FI"); },
                {},
                [](const Installation& i) {
                    keepsTheStamps(i);
                    // The damaged tag was in master.mdx, so master.dbf is the table whose check
                    // must pass afterwards.
                    EXPECT_TRUE(dbase::checkTable(store::localPath(i.data()), "master.dbf").sound());
                }},
        RunCase{"a table list with a damaged column name",
                [](const Installation& i) { patchFile(i.data("master.dbf"), "FILENAME", "FILENAMX"); },
                {},
                [](const Installation& i) {
                    keepsTheStamps(i);
                    dbase::Table list;
                    list.open(store::localPath(i.data()), "master.dbf");
                    // With five seeded stamps the highest record number is 5, so the list must
                    // hold one entry whose last-number column is 6.
                    ASSERT_EQ(list.recordCount(), 1) << "made anew from the template";
                    EXPECT_EQ(list.asNumber(store::tablelist::lastNumberColumn), 6)
                        << "counting on from the highest record number";
                }},
        RunCase{"records another program appended",
                [](const Installation& i) {
                    // The Perl XBase module writes record last_record + 1, one past the last
                    // record index, with the values 7, "2" and "Stamp 6" in its first three
                    // fields, outside the program.
                    writeFile(i.home() + "/append.pl", R"(
use strict; use XBase;
my $t = XBase->new(shift) or die XBase->errstr;
$t->set_record($t->last_record + 1, 7, "2", "Stamp 6") or die $t->errstr;
$t->close;
)");
                    QProcess perl;
                    perl.start(QStringLiteral("perl"), {i.home() + "/append.pl", i.data("data.dbf")});
                    ASSERT_TRUE(perl.waitForFinished());
                    ASSERT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
                    // The table must be unsound before the run, so the sound check afterwards
                    // shows the program changed something.
                    EXPECT_FALSE(dbase::checkTable(store::localPath(i.data()), "data.dbf").sound());
                },
                {},
                [](const Installation& i) {
                    // The check reads the index without touching it: the program rebuilt it.
                    const dbase::CheckReport report =
                        dbase::checkTable(store::localPath(i.data()), "data.dbf");
                    EXPECT_TRUE(report.sound()) << report.problems.front();
                    // The appended record must stay, as the sixth in record order.
                    EXPECT_EQ(i.descriptions(), fiveStamps + QStringList("Stamp 6"));
                }},
        RunCase{"a header that counts more records than the file holds",
                [](const Installation& i) {
                    QFile file(i.data("data.dbf"));
                    // Cutting 200 bytes off the end leaves the header's count of 5 as it was; the
                    // expected message names 4 whole records, and the check expects the first four
                    // stamps and no more.
                    ASSERT_TRUE(file.resize(file.size() - 200));
                },
                "its header counted 5 records, but the file holds only 4 whole ones",
                [](const Installation& i) { EXPECT_EQ(i.descriptions(), fiveStamps.mid(0, 4)); }},
        RunCase{"a table of another program",
                [](const Installation& i) {
                    // All three files of the catalog go, and a table whose one column is NAME
                    // takes data.dbf's place; a copy kept aside shows later whether the program
                    // rewrote it.
                    for (const char* ext : {"dbf", "dbt", "mdx"})
                        QFile::remove(i.data(QStringLiteral("data.") + ext));
                    dbase::createTable(store::localPath(i.data()), "data.dbf",
                                       {{"NAME", dbase::FieldType::Character, 30, 0}});
                    writeFile(i.home() + "/foreign.dbf", readFile(i.data("data.dbf")));
                },
                "The file data.dbf is not a stamp catalog: it has 1 columns where a stamp record has 30",
                [](const Installation& i) {
                    // Byte-for-byte equality shows the refused table stays untouched, and no index
                    // may be made for it.
                    EXPECT_EQ(readFile(i.data("data.dbf")), readFile(i.home() + "/foreign.dbf"));
                    EXPECT_FALSE(QFile::exists(i.data("data.mdx")));
                }},
        RunCase{"a damaged column name, not repaired",
                [](const Installation& i) { patchFile(i.data("data.dbf"), "DESCRIPT", "DESCRIPX"); },
                "is damaged: its column 3 is named \"DESCRIPX\" where a stamp record has \"DESCRIPT\"",
                [](const Installation& i) {
                    // Patching the name back would fail if the run had rewritten it; with the name
                    // restored, all five records must read as before.
                    patchFile(i.data("data.dbf"), "DESCRIPX", "DESCRIPT");
                    EXPECT_EQ(i.descriptions(), fiveStamps) << "nothing but the name was damaged";
                }},
        RunCase{"a last-used table that climbs out of its folder",
                [](const Installation& i) {
                    settings::DatabaseSettings stored;
                    // Taken from the DATA folder home/data/stamp-tessary/DATA, this name points at
                    // home/data/x.dbf, the file the check expects never to appear.
                    stored.lastTableFileName = "../../x.dbf";
                    stored.lastDatabaseFolder = i.data();
                    ASSERT_TRUE(settings::SaveDatabaseSettings(stored, i.data()));
                },
                {},
                [](const Installation& i) {
                    keepsTheStamps(i);
                    EXPECT_FALSE(QFile::exists(i.home() + "/data/x.dbf"));
                }},
        RunCase{"a last-used table that names the template beside the folder",
                [](const Installation& i) {
                    settings::DatabaseSettings stored;
                    // Taken from DATA, this name points at home/data/stamp-tessary/data.dbf in the
                    // data root, which must not be created.
                    stored.lastTableFileName = "../data.dbf";
                    stored.lastDatabaseFolder = i.data();
                    ASSERT_TRUE(settings::SaveDatabaseSettings(stored, i.data()));
                    // The program folder's template is copied aside, so the check can show that it
                    // stays unchanged.
                    writeFile(i.home() + "/template.dbf", readFile(i.program() + "/data.dbf"));
                },
                {},
                [](const Installation& i) {
                    keepsTheStamps(i);
                    EXPECT_FALSE(QFile::exists(i.dataRoot() + "/data.dbf"));
                    EXPECT_EQ(readFile(i.program() + "/data.dbf"), readFile(i.home() + "/template.dbf"));
                }},
        RunCase{
            "a settings file naming a data folder that is not there",
            [](const Installation& i) {
                // The settings written here name home/gone, a folder that does not exist; the
                // program must stop with its message and must not create that folder.
                settings::SaveProgramSettings({1, 0, i.home() + "/gone", 0, {}}, i.config(), i.dataRoot());
            },
            "cannot be found. Start-up cannot go on.",
            [](const Installation& i) { EXPECT_FALSE(QDir(i.home() + "/gone").exists()); }},
        RunCase{"settings files of random bytes",
                [](const Installation& i) {
                    // Each byte is (n × 7919) mod 251, so values run from 0 to 250: n = 1 gives
                    // 138, n = 2 gives 25, and the 600 bytes are the same on every run.
                    QByteArray noise;
                    for (int n = 0; n < 600; ++n)
                        noise.append(static_cast<char>((n * 7919) % 251));
                    QDir().mkpath(i.config());
                    // Every listed file gets the same noise while the catalog itself stays intact,
                    // so keepsTheStamps must still pass.
                    for (const QString& path :
                         {i.data("options.dat"), i.data("wnd.dat"), i.data("header.dat"), i.data("color.lst"),
                          i.data("data.idx"), i.data("labels.dat"), i.data("date.dat"), i.data("filters.tml"),
                          i.data("log.dat")})
                        writeFile(path, noise);
                },
                {},
                keepsTheStamps}));

// "wnd.dat" with sizes no screen holds: the window comes up on the screen, and the file is written back
// with bounds that fit it.
TEST(DamagedWindowPlacement, GeometryFromTheFileIsFittedToTheScreen)
{
    // The largest qint32; the rows run from every value at the limit to a negative corner and an
    // oversized but ordinary placement.
    constexpr qint32 huge = 2147483647;
    const std::array<qint32, 5> placements[] = {
        {huge, huge, huge, huge, huge},
        {-huge, -huge, huge, huge, 1},
        {0, 0, 100000, 80000, 99999},
    };
    for (const auto& stored : placements) {
        // A fresh installation for each row keeps one row's written-back file from feeding the
        // next.
        Installation installation;
        installation.seedStamps(1);
        // Five little-endian 32-bit values, at byte offsets 0, 4, 8, 12 and 16.
        QByteArray bytes(20, '\0');
        for (int i = 0; i < 5; ++i)
            qToLittleEndian(stored[static_cast<std::size_t>(i)], bytes.data() + 4 * i);
        writeFile(installation.data("wnd.dat"), bytes);
        ProgramProcess run(installation);
        EXPECT_TRUE(run.waitFor([&] { return isRunning(installation); })) << run.errors().toStdString();
        run.end();
        const QByteArray written = readFile(installation.data("wnd.dat"));
        // The file must come back as the same five values, each within 0 to 10000, so even {0, 0,
        // 100000, 80000, 99999} must come back reduced.
        ASSERT_EQ(written.size(), 20);
        for (int i = 0; i < 5; ++i) {
            const qint32 value = qFromLittleEndian<qint32>(written.constData() + 4 * i);
            EXPECT_GE(value, 0) << i;
            EXPECT_LE(value, 10000) << i;
        }
    }
}

// A second copy on the same data folder while the first runs: no false alarm; after a crash: the warning.
TEST(SecondCopy, OnlyACrashIsReportedAsAnUncleanEnd)
{
    const QString warning = QStringLiteral("was not Closed normally!");
    Installation installation;
    installation.seedStamps(2);
    ProgramProcess first(installation);
    // Without the first copy up, the second has nothing to run beside, so the test stops here.
    ASSERT_TRUE(first.waitFor([&] { return isRunning(installation); })) << first.errors().toStdString();
    {
        // A message is told before it is shown, so whatever the second copy says is heard by its end.
        ProgramProcess second(installation);
        // The second copy gets one and a half seconds to say anything before it is ended.
        QTest::qWait(1500);
        second.end();
        // No warning of an unclean end may come from the second copy while the first still runs.
        EXPECT_EQ(second.messages().filter(warning), QStringList());
    }
    EXPECT_EQ(readFile(installation.data("shut.dat")), "#10*") << "the first copy still runs";
    // QProcess::kill sends SIGKILL on Unix, so the first copy ends without its normal shutdown.
    first.crash();

    ProgramProcess third(installation);
    // Only now, with shut.dat still holding what the killed copy left, must the warning come.
    EXPECT_TRUE(third.waitForMessage(warning)) << third.errors().toStdString();
    third.end();
    // After a normal end shut.dat holds other bytes than while running, and the fourth run must
    // start on them without a word.
    EXPECT_EQ(readFile(installation.data("shut.dat")), "@a$)");
    ProgramProcess fourth(installation);
    EXPECT_TRUE(fourth.waitFor([&] { return isRunning(installation); }));
    // Half a second more gives a late message time to reach standard error before the run is
    // ended.
    QTest::qWait(500);
    fourth.end();
    EXPECT_EQ(fourth.messages(), QStringList());
    // Both seeded records survive the crash and the three later runs.
    EXPECT_EQ(installation.descriptions(), QStringList({"Stamp 1", "Stamp 2"}));
}

// A portable program folder copied elsewhere keeps to its own catalog.
TEST(PortableFolder, ACopyUsesItsOwnData)
{
    Installation installation;
    const QString original = installation.program();
    QDir().mkpath(original + "/DATA");
    // The settings name the data root, as once the collector chose it in the Options window.
    settings::ProgramSettings chosen;
    // The program folder itself is named as the data root, and the settings are written there.
    chosen.dataRoot = original;
    settings::SaveProgramSettings(chosen, original, original);
    {
        ProgramProcess run(installation);
        // The marker appears under the program folder's own DATA, not under the XDG data root.
        EXPECT_TRUE(run.waitFor([&] { return readFile(original + "/DATA/shut.dat") == "#10*"; }));
        run.end();
    }
    ASSERT_TRUE(QFile::exists(original + "/options.dat"));
    QTemporaryDir copy;
    // QDir::Files copies only plain files, so DATA is not carried over and is made empty below.
    for (const QString& name : QDir(original).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(original + "/" + name, copy.filePath(name)));
    QDir().mkpath(copy.filePath("DATA"));
    // Read before the copy runs, so any change the copy makes to the original's marker shows in
    // the comparison.
    const QByteArray originalMarker = readFile(original + "/DATA/shut.dat");
    // The same environment but the copied executable, so only the folder it sits in differs.
    ProgramProcess run(installation, copy.filePath("tessary"));
    EXPECT_TRUE(run.waitFor([&] { return readFile(copy.filePath("DATA/shut.dat")) == "#10*"; }))
        << run.errors().toStdString();
    run.end();
    EXPECT_EQ(readFile(original + "/DATA/shut.dat"), originalMarker);
    EXPECT_TRUE(QFile::exists(copy.filePath("DATA/data.dbf")));
    EXPECT_FALSE(QDir(installation.dataRoot()).exists()) << "nothing went to the XDG folders";
}

// --- The same damage met by the program in this process, where the test answers its questions ---------

QString firstField(const ProgramRun& run)
{
    return run.window()->findChild<QLineEdit*>(QStringLiteral("L1"))->text();
}

TEST(DamagedFilesInTheWindow, ATableOfAnotherProgramLeadsToTheDatabaseList)
{
    Installation installation;
    // The stamps go into data_1.dbf, and data.dbf becomes a one-column table the program must
    // refuse.
    installation.seedStamps(3, QStringLiteral("data_1.dbf"));
    dbase::createTable(store::localPath(installation.data()), "data.dbf",
                       {{"NAME", dbase::FieldType::Character, 30, 0}});
    QStringList listed;
    // Set before the run starts, because the database list comes up while the program is starting;
    // it records every listed name, then loads with the Load button.
    onNextModal<TLoadDbDlg>([&](TLoadDbDlg* dialog) {
        for (int row = 0; row < dialog->DbList->count(); ++row)
            listed.append(dialog->DbList->item(row)->text());
        dialog->LoadBtn->click();
    });
    ProgramRun run(installation.folders());
    ASSERT_NE(run.window(), nullptr);
    EXPECT_EQ(run.messages().filter("is not a stamp catalog").size(), 1)
        << run.messages().join("\n").toStdString();
    // The refused data.dbf must not be offered, which leaves data_1.dbf as the only entry.
    EXPECT_EQ(listed, QStringList("data_1.dbf")) << "the refused table is no database of the folder";
    EXPECT_FALSE(run.window()->failedToOpen());
    EXPECT_TRUE(run.window()->windowTitle().contains("data_1.dbf"));
    EXPECT_EQ(firstField(run), "Stamp 1");
}

TEST(DamagedFilesInTheWindow, ADamagedColumnNameIsRepairedWhenTheUserSaysYes)
{
    Installation installation;
    installation.seedStamps(2);
    patchFile(installation.data("data.dbf"), "DESCRIPT", "DESCRIPX");
    // Yes answers the repair question; it must be the only message, and afterwards the catalog
    // opens for writing with its first record shown.
    ProgramRun run(installation.folders(), QMessageBox::Yes);
    ASSERT_NE(run.window(), nullptr);
    EXPECT_EQ(run.messages().size(), 1);
    EXPECT_TRUE(run.messages().value(0).endsWith("Repair the names of its columns?"));
    EXPECT_EQ(run.window()->statusText(), "Read/Write Access");
    EXPECT_EQ(firstField(run), "Stamp 1");
}

TEST(DamagedFilesInTheWindow, ATagThatCannotBeParsedLeavesTheRecordsWritable)
{
    Installation installation;
    installation.seedStamps(2);
    patchFile(installation.data("data.mdx"), "STR(RECNO", "STQ(RECNO");
    ProgramRun run(installation.folders());
    EXPECT_EQ(run.messages(), QStringList());
    // The damaged tag must not leave the status of a record in use.
    EXPECT_EQ(run.window()->statusText(), "Read/Write Access") << "not taken for a record in use";
}

// The one activity log of the run: an entry of maintenance and one of Replace both stay.
TEST(ActivityLogOfTheRun, EveryWriterGoesThroughTheOneLog)
{
    Installation installation;
    installation.seedStamps(3);
    {
        ProgramRun run(installation.folders(), QMessageBox::Yes);
        TLogForm* log = run.program().logForm();
        ASSERT_NE(log, nullptr);
        // One entry written straight to the run's log form, before Replace adds the second.
        log->AddEntry(QStringLiteral("data.dbf"), QStringLiteral("Database Packed."));

        run.window()->command(TForm1::Command::Replace)->trigger();
        auto* replace = run.window()->findChild<TReplaceDlg*>();
        ASSERT_NE(replace, nullptr);
        // The Replace dialog is set to Stamp Description in substring mode with the two texts
        // "Stamp" and "Cover"; the expected "3 Records Replaced." matches the three seeded
        // records.
        replace->FieldList->setCurrentIndex(
            replace->FieldList->findText("Stamp Description", Qt::MatchStartsWith));
        replace->Modes.at(search::ReplaceRequest::Substring)->setChecked(true);
        replace->SecondEdit->setText(QStringLiteral("Stamp"));
        replace->OneLineEdit->setText(QStringLiteral("Cover"));
        replace->ReplaceBtn->click();
        // A short wait lets the replace run finish before the dialog closes.
        QTest::qWait(50);
        replace->close();

        log->show();
        // The form must list both entries, in the order they were written.
        ASSERT_EQ(log->LogList->topLevelItemCount(), 2);
        EXPECT_EQ(log->LogList->topLevelItem(0)->text(3), "Database Packed.");
        EXPECT_EQ(log->LogList->topLevelItem(1)->text(3), "3 Records Replaced.");
        log->hide();
    }
    // The block has ended, so the ProgramRun destructor has ended the program; the log file, read
    // afresh, must hold the same two entries.
    security::ActivityLog written(installation.data(security::ActivityLog::FileName));
    ASSERT_EQ(written.entries().size(), 2);
    EXPECT_EQ(written.entries().at(1).Description, "3 Records Replaced.");
}

} // namespace
