/*
 * Tests TTrayForm, which puts a tray icon with a three-item menu in front of a "front window". The
 * tray hides and shows that window, stores the hide-on-start-up word in DatabaseSettings, and ends
 * the program through the window's own close handling. The constructor takes the settings and
 * whether the desktop has a tray, and the icon is active only when the option and the tray are
 * both there. setFrontWindow() names the record window, but while a modal dialog runs that dialog
 * becomes the front window instead. PopupMenu1Popup() refreshes the menu texts and states, so the
 * tests call it before reading them. ApplyTrayOption() rereads the settings after they change.
 */
#include "ModalWatcher.h"
#include "options/TTrayForm.h"
#include "settings/DatabaseSettings.h"

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

namespace {

// The record window as the tray sees it: it counts its close requests and hides on each.
class FrontWindow : public QWidget
{
public:
    // Counts every close request, including requests made while the window is already hidden.
    int closes = 0;

protected:
    // Accepting the event lets each close hide the window.
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->accept();
    }
};

// Returns settings with the icon switched on and the given hide word, which is 0 unless the caller
// passes one.
settings::DatabaseSettings trayOn(quint16 hideWord = 0)
{
    settings::DatabaseSettings settings;
    settings.displayTrayIcon = true;
    settings.hideOnStartup = hideWord;
    return settings;
}

} // namespace

TEST(TrayForm, TheIconCarriesTheTitleAndAMenuOfThreeItems)
{
    settings::DatabaseSettings settings = trayOn();
    // The second argument tells the form that the desktop has a tray.
    TTrayForm tray(settings, true);
    EXPECT_TRUE(tray.iconActive());
    EXPECT_EQ(tray.TrayIcon1->toolTip(), "Stamp Tessary");
    EXPECT_EQ(tray.TrayIcon1->contextMenu(), tray.PopupMenu1);
    QStringList items;
    for (QAction* action : tray.PopupMenu1->actions())
        items << action->text();
    // The first item reads plain "Show" here because PopupMenu1Popup() has not yet run to set it
    // from the window's state.
    EXPECT_EQ(items, QStringList({"Show", "Terminate Stamp Tessary", "Hide On Startup"}));
}

// The hide-on-start-up word counts only while the icon is shown.
TEST(TrayForm, AHiddenStartNeedsTheIconAndATray)
{
    struct Case
    {
        bool option;
        bool tray;
        quint16 word;
        bool hidden;
    };
    // A hidden start needs the icon option, a tray and word 6 together. Word 5 with both of the
    // others still does not hide.
    for (const Case& c : {Case{true, true, 6, true}, Case{true, true, 5, false}, Case{false, true, 6, false},
                          Case{true, false, 6, false}}) {
        SCOPED_TRACE(testing::Message() << c.option << c.tray << c.word);
        settings::DatabaseSettings settings = trayOn(c.word);
        settings.displayTrayIcon = c.option;
        TTrayForm tray(settings, c.tray);
        // HideOnStartup and HiddenInTray both start out equal to the expected hidden state.
        EXPECT_EQ(tray.HideOnStartup, c.hidden);
        EXPECT_EQ(tray.HiddenInTray, c.hidden);
        EXPECT_EQ(tray.iconActive(), c.option && c.tray);
    }
}

TEST(TrayForm, HideAndShowTheFrontWindowFromTheMenuAndTheIcon)
{
    settings::DatabaseSettings settings = trayOn();
    TTrayForm tray(settings, true);
    FrontWindow window;
    // The window is registered before it is shown, so the form acts on it from the start.
    tray.setFrontWindow(&window);
    window.show();
    // With the window visible, the refreshed first item offers to hide it.
    tray.PopupMenu1Popup();
    EXPECT_EQ(tray.Show1->text(), "Hide Stamp Tessary");
    EXPECT_TRUE(tray.Terminate1->isEnabled());
    // Show1Click() toggles the window: here it hides it and marks it as being in the tray.
    tray.Show1Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray.HiddenInTray);
    tray.PopupMenu1Popup();
    EXPECT_EQ(tray.Show1->text(), "Show Stamp Tessary");
    // Clicking the icon brings the window back and clears HiddenInTray.
    tray.TrayIcon1Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.HiddenInTray);
    EXPECT_EQ(window.property("tag").toInt(), 1000) << "the window returns as from a short hide";
    // Two more toggles hide the window and then show it again, so it ends up visible.
    tray.Show1Click();
    tray.Show1Click();
    EXPECT_TRUE(window.isVisible());
}

TEST(TrayForm, HideOnStartupStoresItsWord)
{
    settings::DatabaseSettings settings = trayOn();
    TTrayForm tray(settings, true);
    // Each click flips the stored word, first from 0 to 6 and then back to 0.
    tray.StartHidden1Click();
    EXPECT_EQ(settings.hideOnStartup, 6);
    tray.PopupMenu1Popup();
    // The check mark is refreshed only when the menu is prepared.
    EXPECT_TRUE(tray.StartHidden1->isChecked());
    tray.StartHidden1Click();
    EXPECT_EQ(settings.hideOnStartup, 0);
}

// Terminate runs the record window's close handling (and with it the reminder), also from the tray.
TEST(TrayForm, TerminateClosesTheWindowEvenWhenItIsInTheTray)
{
    // The same results are checked with the window visible and with it hidden in the tray.
    for (bool inTray : {false, true}) {
        settings::DatabaseSettings settings = trayOn();
        TTrayForm tray(settings, true);
        FrontWindow window;
        tray.setFrontWindow(&window);
        window.show();
        if (inTray)
            tray.Show1Click();
        int ended = 0;
        // Counts the closed signal so the test can check that it fires exactly once.
        QObject::connect(&tray, &TTrayForm::closed, [&ended] { ++ended; });
        // One trigger sends one close request to the window, emits closed once, marks the form
        // closed and hides the icon.
        tray.Terminate1->trigger();
        EXPECT_EQ(window.closes, 1) << inTray;
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(tray.isClosed());
        EXPECT_FALSE(tray.TrayIcon1->isVisible());
    }
}

TEST(TrayForm, MinimizingWithTheIconPutsTheWindowIntoTheTray)
{
    // Minimizing sends a close request only while the icon option is on. With the option off the
    // close count stays 0.
    for (bool option : {false, true}) {
        settings::DatabaseSettings settings = trayOn();
        settings.displayTrayIcon = option;
        TTrayForm tray(settings, true);
        FrontWindow window;
        tray.setFrontWindow(&window);
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        // Runs the event loop so the window-state change reaches the form before the count is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.closes, option ? 1 : 0);
    }
}

// While a window stands in for the record window, the tray acts on it and Terminate is off.
TEST(TrayForm, AStandInWindowIsTheFrontWindow)
{
    settings::DatabaseSettings settings = trayOn();
    TTrayForm tray(settings, true);
    FrontWindow window;
    tray.setFrontWindow(&window);
    window.setProperty("tag", 1000);
    QDialog standIn;
    bool checked = false;
    // The zero timer fires inside standIn.exec(), while the dialog is the modal window. The hide
    // and the menu checks are made at that moment, and reject() then ends exec().
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(tray.frontWindow(), &standIn);
        tray.PopupMenu1Popup();
        EXPECT_FALSE(tray.Terminate1->isEnabled());
        EXPECT_EQ(tray.Show1->text(), "Hide Stamp Tessary");
        tray.Show1Click();
        EXPECT_FALSE(standIn.isVisible());
        checked = true;
        standIn.reject();
    });
    standIn.exec();
    // This proves the timer body really ran before exec() returned.
    EXPECT_TRUE(checked);
}

// Without a tray the option changes nothing but a word, said once.
TEST(TrayForm, WithoutATraySwitchingTheOptionOnSaysSoOnce)
{
    settings::DatabaseSettings settings;
    // false: the desktop has no tray. The ModalWatcher collects the texts of the message boxes
    // that open.
    TTrayForm tray(settings, false);
    ModalWatcher boxes;
    settings.displayTrayIcon = true;
    // Applying the option twice without a tray shows TrayMissingMessage only once, and the icon
    // stays hidden.
    tray.ApplyTrayOption();
    tray.ApplyTrayOption();
    EXPECT_EQ(boxes.texts(), QStringList(TTrayForm::TrayMissingMessage));
    EXPECT_FALSE(tray.TrayIcon1->isVisible());
}

TEST(TrayForm, SwitchingTheOptionOffClearsTheHiddenStartForTheRun)
{
    // Word 6 with the option and a tray makes HideOnStartup true at construction.
    settings::DatabaseSettings settings = trayOn(6);
    TTrayForm tray(settings, true);
    ASSERT_TRUE(tray.HideOnStartup);
    settings.displayTrayIcon = false;
    // Turning the option off clears HideOnStartup for this run, while settings.hideOnStartup keeps
    // its 6.
    tray.ApplyTrayOption();
    EXPECT_FALSE(tray.HideOnStartup);
    EXPECT_EQ(settings.hideOnStartup, 6) << "the stored word stays";
}

// On a real X display: with trayer running the desktop has a tray and the icon shows in it; without it
// there is none. The display runs in a process of its own (xvfb-run), which runs this program again.
TEST(TrayForm, OnAnXDisplayWithAndWithoutTrayer)
{
    // Child mode: the parent sets TESSARY_TRAY_PROBE to "with" or "without". The child checks
    // DesktopHasTray() and the icon's visibility against that value.
    if (qEnvironmentVariableIsSet("TESSARY_TRAY_PROBE")) {
        const bool expected = qEnvironmentVariable("TESSARY_TRAY_PROBE") == "with";
        // trayer takes a moment to claim the tray.
        for (int i = 0; i < 50 && QSystemTrayIcon::isSystemTrayAvailable() != expected; ++i)
            QTest::qWait(100);
        // The check comes after polling at most 50 times at 100 ms, about 5 seconds, for the tray
        // state to match.
        EXPECT_EQ(TTrayForm::DesktopHasTray(), expected);
        settings::DatabaseSettings settings = trayOn();
        TTrayForm tray(settings, TTrayForm::DesktopHasTray());
        EXPECT_EQ(tray.TrayIcon1->isVisible(), expected);
        return;
    }
    // Parent mode: the shell command fails unless both tools are on the PATH, and then the test is
    // skipped.
    if (QProcess::execute("sh", {"-c", "command -v xvfb-run && command -v trayer"}) != 0)
        GTEST_SKIP() << "xvfb-run and trayer are needed";
    for (const char* mode : {"with", "without"}) {
        SCOPED_TRACE(mode);
        // In "with" mode, trayer is started in the background first and given a second before the
        // program runs.
        const QString trayer = QByteArray(mode) == "with" ? "trayer --edge top & sleep 1; " : "";
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TESSARY_TRAY_PROBE", mode);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        probe.setProcessEnvironment(environment);
        // In the sh -c script, "$0" is the next argument, this test program's own path. The child
        // therefore runs only this test, on a display that xvfb-run provides, and "-a" makes it
        // pick a free display number.
        probe.start("xvfb-run", {"-a", "sh", "-c",
                                 trayer + "\"$0\" --gtest_filter=TrayForm.OnAnXDisplayWithAndWithoutTrayer",
                                 QCoreApplication::applicationFilePath()});
        ASSERT_TRUE(probe.waitForFinished(60000));
        // A non-zero exit code means the child's checks failed, and the child's output is printed
        // with it.
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAll().toStdString();
    }
}
