/*
 * Tests three parts. AttachmentApplications is the list of programs offered for attached files: it
 * is read from opt.mmf in the database folder, one name per CRLF line, or, when the file is absent
 * or blank, from mplayer.exe and sndrec32.exe in a Windows folder. TAttachmentDlg offers that list
 * in a combo box with Run, Close, Cancel, Add, Delete and Select. startAttachment() and
 * attachmentArguments() start a program with the file as its argument. The attachment-start tests
 * run TESSARY_ARGV_WRITER with ARGV_WRITER_OUTPUT naming an output file, and expect one argument
 * per line in that file.
 */
#include "FileDialogChoice.h"
#include "NextModal.h"
#include "pictures/AttachmentApplications.h"
#include "pictures/TAttachmentDlg.h"
#include "PictureTestSupport.h"
#include "SaneTestConfig.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using pictures::AttachmentApplications;
using namespace picturetests;

namespace {

// A folder with the two Windows programs the dialog offers when it knows no others.
struct WindowsFolder
{
    // The folder member comes first, so it is built before the two paths that are taken from it.
    QTemporaryDir folder;
    QString mediaPlayer = folder.filePath("mplayer.exe");
    QString soundRecorder = folder.filePath("sndrec32.exe");

    // Each program file is created only when its flag is set, so a case can leave out either one.
    WindowsFolder(bool player = true, bool recorder = true)
    {
        if (player)
            writeFile(mediaPlayer, "program");
        if (recorder)
            writeFile(soundRecorder, "program");
    }
};

// Reads the raw bytes, so line endings and order are compared exactly.
QByteArray optFile(const QTemporaryDir& database)
{
    return readFile(database.filePath("opt.mmf"));
}

// Picks the file in the next file dialog that opens.
void chooseInNextFileDialog(const QString& path)
{
    // The callback is registered before the click that opens the dialog. It answers the next
    // QFileDialog with the given path.
    onNextModal<QFileDialog>([path](QFileDialog* dialog) { chooseInFileDialog(dialog, path); });
}

// What the argument-writing program wrote, once it has written it.
QStringList argumentsWritten(const QString& output)
{
    // The program writes its file some time after being started. The loop polls every 10 ms for up
    // to 10 seconds until the file appears.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(output) && !deadline.hasExpired())
        QTest::qWait(10);
    const QByteArray content = readFile(output);
    QStringList lines = QString::fromUtf8(content).split('\n');
    // A trailing newline leaves one empty last entry. For example, "a\nb\n" splits into a, b and
    // "", and the "" is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(AttachmentApplications, ListComesFromOptMmfOrTheWindowsPrograms)
{
    struct Case
    {
        const char* name;
        // Only a non-empty value is written to opt.mmf.
        QByteArray optMmf; // empty: no file
        bool player;
        bool recorder;
        QStringList expected; // "<player>" and "<recorder>" stand for the two programs of the Windows folder
    };
    // A list made of blank or whitespace-only lines falls back to the Windows programs. Lines may
    // end in CR, LF or CRLF. Byte 0xE4 is read as Windows-1252 and comes out as ä.
    const Case cases[] = {
        {"no file: media player first, then sound recorder", {}, true, true, {"<player>", "<recorder>"}},
        {"no file, only the sound recorder", {}, false, true, {"<recorder>"}},
        {"no file and no programs", {}, false, false, {}},
        {"the file's own list",
         "C:\\Apps\\viewer.exe\r\nC:\\Apps\\player.exe\r\n",
         true,
         true,
         {"C:\\Apps\\viewer.exe", "C:\\Apps\\player.exe"}},
        {"blank lines are no programs", "\r\n\r\n  \r\n", true, true, {"<player>", "<recorder>"}},
        {"lines ended any way, Windows-1252",
         "C:\\Progr\xe4mme\\a.exe\nb.exe\rc.exe",
         false,
         false,
         {QString::fromUtf8("C:\\Progrämme\\a.exe"), "b.exe", "c.exe"}},
    };
    for (const Case& c : cases) {
        WindowsFolder programs(c.player, c.recorder);
        QTemporaryDir database;
        if (!c.optMmf.isEmpty())
            writeFile(database.filePath("opt.mmf"), c.optMmf);
        QStringList expected;
        for (const QString& entry : c.expected)
            expected.append(entry == "<player>"     ? programs.mediaPlayer
                            : entry == "<recorder>" ? programs.soundRecorder
                                                    : entry);
        // The first argument is the database folder that holds opt.mmf; the second is the folder
        // to look in for the Windows programs.
        EXPECT_EQ(AttachmentApplications::load(database.path(), programs.folder.path()).items(), expected)
            << c.name;
    }
    QTemporaryDir database;
    // With neither opt.mmf nor a Windows folder, the list is empty.
    EXPECT_TRUE(AttachmentApplications::load(database.path(), QString()).items().isEmpty());
}

TEST(AttachmentApplications, MovesAddsAndRemovesIgnoringCase)
{
    QTemporaryDir database;
    writeFile(database.filePath("opt.mmf"), "a.exe\r\nB.exe\r\nc.exe\r\n");
    AttachmentApplications list = AttachmentApplications::load(database.path(), {});
    // "b.exe" matches "B.exe" ignoring case. The moved entry takes the new spelling, giving b.exe,
    // a.exe, c.exe.
    list.moveToTop("b.exe");
    EXPECT_EQ(list.items(), QStringList({"b.exe", "a.exe", "c.exe"}));
    // "C.EXE" equals c.exe ignoring case, so nothing is added.
    list.add("C.EXE");
    EXPECT_EQ(list.items().size(), 3) << "already listed";
    list.add("d.exe");
    // Removal also ignores case, so "A.exe" removes a.exe.
    list.remove("A.exe");
    EXPECT_EQ(list.items(), QStringList({"b.exe", "c.exe", "d.exe"}));
    // Moving an empty name leaves three entries.
    list.moveToTop("");
    EXPECT_EQ(list.items().size(), 3);
    // save() writes each entry followed by CRLF. It returns false when the target folder does not
    // exist.
    ASSERT_TRUE(list.save(database.path()));
    EXPECT_EQ(optFile(database), "b.exe\r\nc.exe\r\nd.exe\r\n");
    EXPECT_FALSE(list.save(database.filePath("missing/folder")));
}

TEST(TAttachmentDlg, OffersTheMediaPlayerFirst)
{
    WindowsFolder windows;
    QTemporaryDir database;
    // The third argument is the folder the fallback programs are looked for in.
    TAttachmentDlg dialog(database.path(), nullptr, windows.folder.path());
    EXPECT_EQ(dialog.windowTitle(), "Attachment");
    EXPECT_EQ(dialog.ApplicationBox->count(), 2);
    EXPECT_EQ(dialog.ApplicationBox->itemText(0), windows.mediaPlayer);
    EXPECT_EQ(dialog.ApplicationBox->itemText(1), windows.soundRecorder);
    // application() gives the current combo text, which starts as the first item.
    EXPECT_EQ(dialog.application(), windows.mediaPlayer);
    EXPECT_TRUE(dialog.RunButton->isDefault());
    EXPECT_EQ(dialog.RunButton->toolTip(), "Run Application and Close This Window");
    EXPECT_EQ(dialog.AddButton->toolTip(), "Add New Application");
    EXPECT_EQ(dialog.CancelButton->toolTip(), "Cancel Changes");
}

TEST(TAttachmentDlg, RunAndCloseMoveTheApplicationToTheTopOfTheList)
{
    struct Case
    {
        const char* name;
        // A pointer to member lets one loop click either button on each dialog.
        QPushButton* TAttachmentDlg::*button;
        int result;
    };
    const Case cases[] = {
        {"Run", &TAttachmentDlg::RunButton, TAttachmentDlg::RunResult},
        {"Close", &TAttachmentDlg::CloseButton, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        QTemporaryDir database;
        writeFile(database.filePath("opt.mmf"), "first.exe\r\nmiddle.exe\r\nlast.exe\r\n");
        TAttachmentDlg dialog(database.path(), nullptr, {});
        dialog.setAttachedFile("/stamps/penny black.wav");
        dialog.ApplicationBox->setCurrentIndex(1);
        // The zero timer fires once exec() has started its loop, and clicks the case's button.
        QTimer::singleShot(0, dialog.*c.button, &QPushButton::click);
        EXPECT_EQ(dialog.exec(), c.result) << c.name;
        EXPECT_EQ(optFile(database), "middle.exe\r\nfirst.exe\r\nlast.exe\r\n") << c.name;
        EXPECT_EQ(dialog.application(), "middle.exe") << c.name;
        // The attached file stays readable after the dialog closes.
        EXPECT_EQ(dialog.attachedFile(), "/stamps/penny black.wav") << c.name;
    }
}

TEST(TAttachmentDlg, CancelAfterAddOrDeleteLeavesOptMmfAlone)
{
    QTemporaryDir database;
    QTemporaryDir programs;
    const QString viewer = programs.filePath("viewer");
    writeFile(viewer, "program");
    const QByteArray original = "first.exe\r\nsecond.exe\r\n";
    writeFile(database.filePath("opt.mmf"), original);

    TAttachmentDlg dialog(database.path(), nullptr, {});
    chooseInNextFileDialog(viewer);
    // Add appends the chosen file to the end of the list and makes it current.
    dialog.AddButton->click();
    EXPECT_EQ(dialog.application(), viewer);
    EXPECT_EQ(dialog.applications(), QStringList({"first.exe", "second.exe", viewer}));
    dialog.ApplicationBox->setCurrentIndex(0);
    // Delete removes the current entry, here first.exe, and leaves the edit text empty.
    dialog.DeleteButton->click();
    EXPECT_TRUE(dialog.application().isEmpty());
    EXPECT_EQ(dialog.applications(), QStringList({"second.exe", viewer}));
    // Cancel returns Rejected and leaves opt.mmf byte for byte as it was, despite the earlier add
    // and delete.
    QTimer::singleShot(0, dialog.CancelButton, &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(optFile(database), original);

    // Close keeps the changes.
    TAttachmentDlg again(database.path(), nullptr, {});
    chooseInNextFileDialog(viewer);
    again.AddButton->click();
    QTimer::singleShot(0, again.CloseButton, &QPushButton::click);
    again.exec();
    // In a fresh dialog the added program is current, so Close saves it at the top, ahead of the
    // original two.
    EXPECT_EQ(optFile(database), QByteArray(viewer.toUtf8() + "\r\nfirst.exe\r\nsecond.exe\r\n"));
}

TEST(TAttachmentDlg, SelectPutsTheChosenFileInTheFileBox)
{
    QTemporaryDir database;
    QTemporaryDir media;
    const QString clip = media.filePath("clip without extension");
    writeFile(clip, "sound");
    TAttachmentDlg dialog(database.path(), nullptr, {});
    const QString before = QDir::currentPath();
    chooseInNextFileDialog(clip);
    // Select opens a file dialog and puts the chosen path into the file box.
    dialog.SelectButton->click();
    EXPECT_EQ(dialog.attachedFile(), clip);
    // Choosing a file leaves the process's working directory as it was.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(Attachment, ApplicationGetsTheFileAsOneArgumentWhateverItsName)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("arguments.txt");
    // Tells the argument-writing program which file to write its arguments to.
    qputenv("ARGV_WRITER_OUTPUT", output.toUtf8());
    const QString marker = folder.filePath("INJECTED");
    // The names carry spaces, quotes, semicolons, command substitution, backticks, pipes and
    // redirections, a leading dash and non-ASCII letters. Each must arrive as exactly one
    // argument, equal to the full path.
    const QString names[] = {
        "penny black.wav",
        "it's a \"quoted\" name.mp3",
        "a;b;c.avi",
        "clip; touch " + marker,
        "$(touch " + marker + ").wav",
        "`touch " + marker + "`.wav",
        "one & two | three > four.txt",
        "-starts-with-a-dash.mid",
        QString::fromUtf8("Briefmarke Österreich 1850.wav"),
    };
    for (const QString& name : names) {
        QFile::remove(output);
        const QString file = folder.filePath(name);
        // startAttachment() returns true once the program has been started.
        ASSERT_TRUE(pictures::startAttachment(TESSARY_ARGV_WRITER, file)) << name.toStdString();
        EXPECT_EQ(argumentsWritten(output), QStringList{file}) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker)) << "a file name was run as a command";
    // Also checks that no INJECTED file appeared in the current directory.
    EXPECT_FALSE(QFile::exists("INJECTED"));

    // The Windows media programs are told to play.
    const QString mediaPlayer = folder.filePath("mplayer.exe");
    // A copy of the writer named mplayer.exe receives "/PLAY" before the file. Its permissions are
    // copied so the copy can still be run.
    ASSERT_TRUE(QFile::copy(TESSARY_ARGV_WRITER, mediaPlayer));
    QFile::setPermissions(mediaPlayer, QFile::permissions(TESSARY_ARGV_WRITER));
    QFile::remove(output);
    ASSERT_TRUE(pictures::startAttachment(mediaPlayer, folder.filePath("a b.wav")));
    EXPECT_EQ(argumentsWritten(output), QStringList({"/PLAY", folder.filePath("a b.wav")}));
    qunsetenv("ARGV_WRITER_OUTPUT");

    // Starting fails for a program that does not exist, for an empty program and for an empty file
    // name.
    EXPECT_FALSE(pictures::startAttachment(folder.filePath("no such program"), folder.filePath("x.wav")));
    EXPECT_FALSE(pictures::startAttachment({}, folder.filePath("x.wav")));
    EXPECT_FALSE(pictures::startAttachment(TESSARY_ARGV_WRITER, {}));
}

TEST(Attachment, PlayOnlyForTheTwoProgramsAsNamed)
{
    struct Case
    {
        const char* application;
        bool play;
    };
    // Only these two names, spelled exactly as given, get "/PLAY". Upper-case MPLAYER.EXE and
    // other programs get the file alone.
    const Case cases[] = {
        {"C:\\WINDOWS\\mplayer.exe", true},
        {"C:\\WINDOWS\\sndrec32.exe", true},
        {"C:\\WINDOWS\\MPLAYER.EXE", false}, // the names are compared as written
        {"/usr/bin/vlc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictures::attachmentArguments(c.application, "f.wav"),
                  c.play ? QStringList({"/PLAY", "f.wav"}) : QStringList{"f.wav"})
            << c.application;
}

TEST(Attachment, ChosenInTheDialogAndRun)
{
    QTemporaryDir database;
    QTemporaryDir folder;
    const QString output = folder.filePath("arguments.txt");
    qputenv("ARGV_WRITER_OUTPUT", output.toUtf8());
    // A name with quotes and shell characters goes through the whole path from the dialog to the
    // started program unchanged.
    const QString file = folder.filePath("stamp \"1840\"; rm -rf ~.wav");
    TAttachmentDlg dialog(database.path(), nullptr, {});
    dialog.setAttachedFile(file);
    // The program is typed in and is not in the list. Run therefore saves it as the only line of
    // opt.mmf.
    dialog.ApplicationBox->setEditText(TESSARY_ARGV_WRITER);
    QTimer::singleShot(0, dialog.RunButton, &QPushButton::click);
    ASSERT_EQ(dialog.exec(), TAttachmentDlg::RunResult);
    ASSERT_TRUE(pictures::startAttachment(dialog.application(), dialog.attachedFile()));
    EXPECT_EQ(argumentsWritten(output), QStringList{file});
    // TESSARY_ARGV_WRITER is a string literal, so it joins with "\r\n" into one literal.
    EXPECT_EQ(optFile(database), QByteArray(TESSARY_ARGV_WRITER "\r\n"));
    qunsetenv("ARGV_WRITER_OUTPUT");
}
