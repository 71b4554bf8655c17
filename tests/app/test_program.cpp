/*
 * Runs the whole program on a temporary folder and checks what carries over from one run to the
 * next. This covers typed record values, the window placement in DATA/wnd.dat, and DATA/shut.dat,
 * whose content tells a normal end from an unclean one. It also covers the reminder dates in
 * DATA/remind.dat and the clearing of leftover maintenance work. Most tests use ProgramRun in two
 * scopes: the end of the first scope ends that run, and the next run starts on the files it left.
 * One test starts the built program as a separate process to send it termination signals.
 */
#include "app/Program.h"
#include "editors/TCurrencyEdit.h"
#include "editors/TDateEdit.h"
#include "editors/TLookup.h"
#include "mainwindow/TForm1.h"
#include "ModalWatcher.h"
#include "options/TTrayForm.h"
#include "pictures/TDbMultiImgControl.h"
#include "ProgramFolder.h"
#include "ProgramRun.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QtEndian>
#include <QTest>

namespace {

QWidget* field(TForm1* window, int number)
{
    // Fields are found by object name, "L" followed by the field number, so field 28 is "L28".
    return window->findChild<QWidget*>(QStringLiteral("L%1").arg(number));
}

QByteArray bitmap(QColor colour)
{
    // A plain 24 by 16 image in one colour, encoded as BMP bytes. The picture field must hand
    // these bytes back unchanged after a restart.
    QImage image(24, 16, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

std::array<qint32, 5> placement(const ProgramFolder& folder)
{
    const QByteArray bytes = folder.read("DATA/wnd.dat");
    std::array<qint32, 5> values{};
    // Reads five little-endian 32-bit values only when the file is exactly 20 bytes. Any other
    // size gives all zeros, so a file of the wrong size fails the checks and is never read past
    // its end.
    if (bytes.size() == 20)
        for (int i = 0; i < 5; ++i)
            values[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
    return values;
}

} // namespace

TEST(Program, TypedValuesOnEveryPageSurviveARestart)
{
    ProgramFolder folder;
    const QByteArray picture = bitmap(Qt::darkCyan);
    {
        ProgramRun run(folder);
        // A fresh data folder has no record table yet: it is made from the template without a word.
        EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join(" | ").toStdString();
        TForm1* window = run.window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(QDir(folder.file("DATA/BACKUP")).exists());
        // While a run is going, shut.dat holds "#10*". After a normal end it holds "@a$)", as
        // checked once the scope closes.
        EXPECT_EQ(folder.read("DATA/shut.dat"), "#10*");
        EXPECT_EQ(window->recordPages()->count(), 4);
        // The status shows "New Record" on the empty table; after a restart with one saved record
        // it shows "Read/Write Access".
        EXPECT_EQ(window->statusText(), "New Record");

        // Field 1 gets real keystrokes; the others are set directly through their editors'
        // setters.
        QTest::keyClicks(static_cast<QLineEdit*>(field(window, 1)), "Penny Black");
        static_cast<TLookup*>(field(window, 2))->setEditText("Gro\u00dfbritannien");
        static_cast<TDateEdit*>(field(window, 6))->setDate(QDate(1840, 5, 6));
        static_cast<TCurrencyEdit*>(field(window, 8))->setValue(1234.5);
        static_cast<QLineEdit*>(field(window, 11))->setText("Black");
        static_cast<QPlainTextEdit*>(field(window, 21))->setPlainText("Plate 1a\nFour margins");
        static_cast<TDbMultiImgControl*>(field(window, 28))->setPictureData(picture);
    }
    EXPECT_EQ(folder.read("DATA/shut.dat"), "@a$)");

    ProgramRun run(folder);
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join(" | ").toStdString();
    TForm1* window = run.window();
    EXPECT_EQ(window->statusText(), "Read/Write Access");
    EXPECT_EQ(static_cast<QLineEdit*>(field(window, 1))->text(), "Penny Black");
    EXPECT_EQ(static_cast<TLookup*>(field(window, 2))->currentText(), "Gro\u00dfbritannien");
    EXPECT_EQ(static_cast<TDateEdit*>(field(window, 6))->date(), QDate(1840, 5, 6));
    // The currency field formats the stored value with a thousands separator and two decimals:
    // 1234.5 is shown as "1,234.50".
    EXPECT_EQ(static_cast<TCurrencyEdit*>(field(window, 8))->text(), "1,234.50");
    EXPECT_EQ(static_cast<QLineEdit*>(field(window, 11))->text(), "Black");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(field(window, 21))->toPlainText(), "Plate 1a\nFour margins");
    EXPECT_EQ(static_cast<TDbMultiImgControl*>(field(window, 28))->pictureData(), picture);
}

TEST(Program, CaptionLabelsCarryTheirFieldNumbers)
{
    ProgramFolder folder;
    ProgramRun run(folder);
    const QList<QWidget*>& labels = run.window()->captionLabels();
    // There are 28 fields, and each caption and control carries a "tag" property equal to its
    // index plus one.
    ASSERT_EQ(labels.size(), 28);
    ASSERT_EQ(run.window()->fieldControls().size(), 28);
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(labels[i]->property("tag").toInt(), i + 1);
        EXPECT_EQ(run.window()->fieldControls()[i]->property("tag").toInt(), i + 1);
    }
    EXPECT_EQ(static_cast<QLabel*>(labels[0])->text(), "Stamp Description:");
    EXPECT_EQ(static_cast<QLabel*>(labels[27])->text(), "Picture:");
}

TEST(Program, WindowPlacementIsKeptForNormalAndMaximizedWindows)
{
    ProgramFolder folder;
    {
        ProgramRun run(folder);
        run.window()->setGeometry(40, 60, 700, 520);
    }
    const auto normal = placement(folder);
    // Index 2 holds the width and index 3 the height of the window set in the first run.
    EXPECT_EQ(normal[2], 700);
    EXPECT_EQ(normal[3], 520);
    EXPECT_GT(normal[4], 0);
    {
        ProgramRun run(folder);
        // The second start restores the saved size, 700 by 520.
        EXPECT_EQ(run.window()->size(), QSize(700, 520));
        run.window()->showMaximized();
        QTest::qWait(20);
    }
    // A maximized window is saved as twenty zero bytes, and the next start shows the window
    // maximized again.
    EXPECT_EQ(folder.read("DATA/wnd.dat"), QByteArray(20, '\0'));
    ProgramRun run(folder);
    EXPECT_TRUE(run.window()->windowState() & Qt::WindowMaximized);
}

TEST(Program, AnUncleanEndIsReportedOnceAtTheNextStart)
{
    ProgramFolder folder;
    QDir().mkpath(folder.file("DATA"));
    // Writing the running content by hand makes the start see a run that never ended normally.
    folder.write("DATA/shut.dat", "#10*");
    {
        ProgramRun run(folder);
        // Only warnings with this phrase are counted, so other start-up messages do not affect the
        // count of exactly one.
        const QStringList warnings = run.messages().filter("was not Closed normally");
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(
            warnings[0].startsWith("Kestovan Stamp Tessary was not Closed normally!\nIt is STRONGLY"));
    }
    ProgramRun run(folder);
    // The first run ended normally and rewrote shut.dat, so this start reports nothing.
    EXPECT_TRUE(run.messages().isEmpty()) << run.messages().join(" | ").toStdString();
}

TEST(Program, EndingTheSessionSavesTheRecordWithoutAsking)
{
    ProgramFolder folder;
    {
        ProgramRun run(folder);
        static_cast<QLineEdit*>(field(run.window(), 3))->setText("saved on the way out");
        const auto before = run.messages().size();
        // endSession closes the tray and saves the edited record. The unchanged message count
        // shows that no box was shown along the way.
        run.program().endSession();
        EXPECT_TRUE(run.program().trayForm()->isClosed());
        EXPECT_EQ(run.messages().size(), before) << "nothing is asked when the session ends";
    }
    ProgramRun run(folder);
    EXPECT_EQ(static_cast<QLineEdit*>(field(run.window(), 3))->text(), "saved on the way out");
}

TEST(Program, TerminationSignalsEndTheRunInOrder)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        ProgramFolder folder;
        // A data folder with its record table, so nothing is asked at start-up.
        QDir().mkpath(folder.file("DATA"));
        // Copies the table files from the folder's top into DATA, so the separate process asks
        // nothing at start-up, since no one could answer it.
        for (const char* name : {"data.dbf", "data.dbt", "data.mdx"})
            ASSERT_TRUE(QFile::copy(folder.file(name), folder.file(QStringLiteral("DATA/") + name)));
        const QString executable = folder.file("tessary");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARY_PROGRAM_DIR "/tessary"), executable));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the GUI program run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(executable, {});
        ASSERT_TRUE(process.waitForStarted());
        // Waits up to 200 times 25 ms, five seconds, for the running content of shut.dat, so the
        // signal comes only after start-up has finished.
        for (int i = 0; i < 200 && folder.read("DATA/shut.dat") != "#10*"; ++i)
            QTest::qWait(25);
        ASSERT_EQ(folder.read("DATA/shut.dat"), "#10*");
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        // A normal exit, together with the clean-end content of shut.dat and a 20-byte wnd.dat,
        // shows that the signal led through the usual end of a run instead of killing the process.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(folder.read("DATA/shut.dat"), "@a$)") << signal;
        EXPECT_EQ(folder.read("DATA/wnd.dat").size(), 20);
    }
}

// Without "remind.dat" the first close of the record window reminds of both kinds; the end of the run
// writes now for the dates that were never set, and the next run is quiet.
TEST(Program, TheFirstCloseRemindsAndTheRunEndsWithTheDatesWritten)
{
    ProgramFolder folder;
    {
        ProgramRun run(folder);
        run.end();
        EXPECT_EQ(run.reminders(), 1);
    }
    const QByteArray bytes = folder.read("DATA/remind.dat");
    // remind.dat holds four little-endian doubles, 8 bytes each.
    ASSERT_EQ(bytes.size(), 32);
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const quint64 raw = qFromLittleEndian<quint64>(bytes.constData() + 8 * i);
        // Each 64-bit pattern is copied into a double rather than cast, so its bits are read as a
        // double without breaking aliasing rules.
        std::memcpy(&values[i], &raw, 8);
    }
    EXPECT_GT(values[0], 40000) << "the backup date became now";
    EXPECT_GT(values[1], 40000) << "the reminder was given now";
    EXPECT_GT(values[2], 40000);
    EXPECT_GT(values[3], 40000);
    ProgramRun again(folder);
    again.end();
    // The dates were written at the end of the first run, so a second close reminds of nothing.
    EXPECT_EQ(again.reminders(), 0);
}

// What a killed maintenance operation left is dealt with before the database opens, and logged.
TEST(Program, AMaintenanceCutOffByAKillIsClearedAtStart)
{
    ProgramFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file("DATA/data.staging")));
    // A half-written table in a staging folder is what a killed maintenance operation would leave
    // behind.
    folder.write("DATA/data.staging/data.dbf", "half a table");
    ProgramRun run(folder);
    EXPECT_FALSE(QFile::exists(folder.file("DATA/data.staging")));
    EXPECT_TRUE(folder.read("DATA/log.dat").contains("Unfinished work on data removed."));
}
