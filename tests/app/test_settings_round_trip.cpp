// Every setting the program keeps reads back at the next start as it was written: runs that change
// nothing leave every settings file as the run before wrote it.
#include "app/Program.h"
#include "mainwindow/TForm1.h"
#include "ModalWatcher.h"
#include "NextModal.h"
#include "options/TTrayForm.h"
#include "pictures/TDbMultiImgControl.h"
#include "ProgramFolder.h"
#include "ProgramRun.h"
#include "security/PasswordHash.h"
#include "settings/SortSettings.h"
#include "store/TIndex.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFontDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Every file of the program folder but the tables, by path relative to it.
QMap<QString, QByteArray> settingsFiles(const ProgramFolder& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator found(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    const QStringList tables{".dbf", ".dbt", ".mdx"};
    while (found.hasNext()) {
        const QString name = QDir(folder.path()).relativeFilePath(found.next());
        // Files ending in .dbf, .dbt or .mdx, in any case, are the tables and are left out. Every
        // other file is kept under its path relative to the folder, so two snapshots compare file
        // by file, including files added or missing.
        if (std::none_of(tables.begin(), tables.end(),
                         [&name](const QString& ext) { return name.endsWith(ext, Qt::CaseInsensitive); }))
            files.insert(name, folder.read(name));
    }
    return files;
}

// One run of the program from start to a normal end, doing what it is given while it runs.
void runProgram(const ProgramFolder& folder, const std::function<void(Program&)>& whileRunning)
{
    ModalWatcher boxes;
    // All four folder arguments point at the test folder, as in the other program tests.
    Program program(store::ProgramFolders{folder.path(), folder.path(), folder.path(), true});
    ASSERT_TRUE(program.start());
    QTest::qWait(50); // the tray's first activation and the window's first show
    // The start-up tips are closed before whileRunning, so the callback starts from the plain
    // record window.
    closeStartupTips(program);
    whileRunning(program);
    // The watcher was built before start(), so a box shown at start-up or at any point in the run
    // fails this check.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(" | ").toStdString();
    // The tray is closed before finish, the same order a normal end follows in the other tests.
    program.trayForm()->close();
    program.finish();
}

QLineEdit* oneLineField(Program& program)
{
    // "L1" is field 1, the one-line field whose font the checks read.
    return program.mainWindow()->findChild<QLineEdit*>(QStringLiteral("L1"));
}

} // namespace

TEST(SettingsRoundTrip, RunsThatChangeNothingLeaveEverySettingAsTheRunBeforeWroteIt)
{
    ProgramFolder folder;
    settings::DatabaseSettings chosen;
    settings::ProgramSettings chosenProgram;
    settings::FontSpec italic{QStringLiteral("DejaVu Serif"), false, true, false, false, 12};
    runProgram(folder, [&](Program& program) {
        // Every database-level option away from its default, as the options would set them.
        settings::DatabaseSettings& options = program.session().database;
        options.hintMessages = 1;
        options.initialDataFile = 0;
        options.filterDateFormat = 3;
        options.speedBarLocation = 0;
        options.recordDeleteMode = 1;
        options.letterTabsLocation = 1;
        options.displayTipsOnStartup = false;
        options.autoFill = false;
        options.showReminders = false;
        options.fonts[settings::DatabaseSettings::RecordButtonFont].pointSize = 9;
        options.fonts[settings::DatabaseSettings::MultiLineFieldFont].underline = true;
        // The program-level items that leave the log-in gate off; the password as the program keeps it.
        program.session().program.publicAccess = 1;
        program.session().program.supervisorPassword = security::HashPassword(QStringLiteral("Zürich 1843"));
        chosenProgram = program.session().program;
        TForm1& window = *program.mainWindow();
        // The handler is queued before ChooseFont, which opens the font dialog modally. It picks
        // the italic font and accepts.
        onNextModal<QFontDialog>([&italic](QFontDialog* dialog) {
            QFont font(italic.name, italic.pointSize, QFont::Normal, true);
            dialog->setCurrentFont(font);
            dialog->accept();
        });
        window.ChooseFont(settings::DatabaseSettings::OneLineFieldFont);
        // The same sort settings are compared again in runs 2 and 3.
        window.ApplySortChange({2, true, 3, false});
        // Moves the third page to the front, so the next runs must show "Part 3" as the first tab.
        window.recordPages()->tabBar()->moveTab(2, 0);
        window.setGeometry(30, 40, 720, 540);
        window.findChild<TDbMultiImgControl*>(QStringLiteral("L28"))->toggleAutoStretch();
        // Copied last, after ChooseFont has written the chosen font into the options. A copy taken
        // earlier would lack it, and the check on the next line would fail.
        chosen = options;
    });
    EXPECT_EQ(chosen.fonts[settings::DatabaseSettings::OneLineFieldFont], italic);
    const QMap<QString, QByteArray> written = settingsFiles(folder);
    // Each kind of settings file the program keeps must exist after the first run, so the byte
    // comparison below covers all of them.
    for (const char* file : {"options.dat", "DATA/options.dat", "DATA/wnd.dat", "DATA/data.idx",
                             "DATA/data.tab", "DATA/header.dat", "DATA/stretch.dat", "DATA/shut.dat"})
        EXPECT_TRUE(written.contains(file)) << file;

    // Runs 2 and 3 change nothing. Their loaded settings must match what was set, and every file
    // must stay byte for byte as run 1 wrote it. This catches both a loss on reading and a drift
    // on saving again.
    for (int run = 2; run <= 3; ++run) {
        runProgram(folder, [&](Program& program) {
            EXPECT_EQ(program.session().database, chosen) << "run " << run;
            EXPECT_EQ(program.session().program, chosenProgram);
            const QFont shown = oneLineField(program)->font();
            EXPECT_TRUE(shown.italic());
            EXPECT_FALSE(shown.bold());
            EXPECT_EQ(shown.pointSize(), 12);
            EXPECT_EQ(program.mainWindow()->sortOrder().sortSettings(),
                      (settings::SortSettings{2, true, 3, false}));
            EXPECT_EQ(program.mainWindow()->recordPages()->tabText(0), "Part 3");
        });
        EXPECT_EQ(settingsFiles(folder), written) << "run " << run;
    }
}

TEST(SettingsRoundTrip, TheFontDialogClosedWithoutAChangeChangesNoFont)
{
    ProgramFolder folder;
    runProgram(folder, [](Program& program) {
        const settings::DatabaseSettings before = program.session().database;
        for (auto role :
             {settings::DatabaseSettings::RecordButtonFont, settings::DatabaseSettings::OneLineFieldFont,
              settings::DatabaseSettings::MultiLineFieldFont}) {
            // Accepts the dialog with the font it opened with, for each of the three font roles in
            // turn.
            onNextModal<QFontDialog>([](QFontDialog* dialog) { dialog->accept(); });
            program.mainWindow()->ChooseFont(role);
        }
        // Accepting an unchanged font must leave the database settings exactly as they were.
        EXPECT_EQ(program.session().database, before);
        EXPECT_TRUE(oneLineField(program)->font().bold()) << "the default: Arial, bold, 10";
    });
    const QMap<QString, QByteArray> written = settingsFiles(folder);
    runProgram(folder, [](Program& program) { EXPECT_TRUE(oneLineField(program)->font().bold()); });
    // The second run also leaves the files exactly as the first wrote them.
    EXPECT_EQ(settingsFiles(folder), written);
}
