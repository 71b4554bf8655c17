/*
 * Tests the record window's frame. It checks how the speed bar, left pane, letter column, right
 * pane and splitter grip share the client area, and how the Window menu options move, hide and
 * remember them in the session settings. It also checks the menu bar and command hints, hint
 * suppression, the per-table page order, the shortcut keys and where focus returns after dialogs.
 * The three local helpers look up menu entries by exact caption, mnemonic ampersands included.
 * texts writes separators as "-". Most tests resize the window and wait 30 ms so the layout has
 * settled before geometry is read.
 */
#include "controls/HelpPages.h"
#include "mainwindow/controls/TFormatedButton.h"
#include "mainwindow/controls/THotBtn.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/controls/TSortButton.h"
#include "mainwindow/TSpeedBar.h"
#include "NextModal.h"
#include "RecordWindowFixture.h"
#include "security/LogIn.h"
#include "security/PasswordHash.h"
#include "security/TPasswordDlg.h"
#include "security/TUserList.h"
#include "settings/PageOrder.h"
#include "web/TBrowser0.h"
#include "WindowAnswers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Walks the path one caption per level; when two actions share a caption, the last one wins. It
// returns nullptr when a caption is missing, or when the path goes deeper than the submenus do.
QAction* item(const QMenu* menu, const QStringList& path)
{
    QAction* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        // A null menu yields an empty list, so a path that runs past a leaf action ends in nullptr
        // and not in a null dereference.
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text() == caption)
                found = action;
        }
        if (!found)
            return nullptr;
        // The next level is the found action's submenu; after the last caption it is not used.
        menu = found->menu();
    }
    return found;
}

// Captions are kept as written, ampersands included. Separators become "-" so expected lists can
// show where they fall.
QStringList texts(const QMenu* menu)
{
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Searches only the bar's top-level entries and returns nullptr when none matches or the entry has
// no menu.
QMenu* menuOfBar(QMenuBar* bar, const QString& caption)
{
    for (QAction* action : bar->actions()) {
        if (action->text() == caption)
            return action->menu();
    }
    return nullptr;
}

} // namespace

TEST_F(RecordWindowTest, TheRegionsShareTheClientArea)
{
    TForm1& window = open();
    window.resize(800, 600);
    QTest::qWait(30);
    QWidget* client = window.centralWidget();
    const QRect left = window.leftPane()->geometry();
    const QRect letters = window.letterColumn()->geometry();
    const QRect right = window.rightPane()->geometry();
    // Speed bar at the bottom by default, the panes from the top, the grip between them.
    EXPECT_EQ(window.speedBar()->geometry(), QRect(0, client->height() - 60, client->width(), 60));
    EXPECT_EQ(left.topLeft(), QPoint(0, 0));
    // The letter column is a fixed 24 pixels wide, sits right after the left pane and matches its
    // height.
    EXPECT_EQ(letters, QRect(left.right() + 1, 0, 24, left.height()));
    // The right pane takes what is left: client width minus the left pane minus 24.
    EXPECT_EQ(right, QRect(letters.right() + 1, 0, client->width() - left.width() - 24, left.height()));
    const QRect grip = window.splitterGrip()->geometry();
    EXPECT_EQ(grip.top(), left.bottom() + 1);
    EXPECT_EQ(grip.bottom() + 1, window.speedBar()->y());
    // The grip's centre sits 12 pixels into the letter column, which is its middle.
    EXPECT_EQ(grip.x() + grip.width() / 2, letters.x() + 12) << "centred on the letter column";
    EXPECT_EQ(window.splitterGrip()->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(window.splitterGrip()->toolTip(), "Resize Left and Right Pages");
    // The left pane's bars, the letter column's scroll buttons.
    EXPECT_EQ(window.sortBar()->geometry(), QRect(4, 4, left.width() - 8, 20));
    EXPECT_EQ(window.header()->geometry().x(), 4);
    EXPECT_EQ(window.header()->width(), left.width() - 8) << "the sort bar, header and record buttons align";
    EXPECT_EQ(window.navigationBar()->geometry().bottom(), left.height() - 1);
    // Scrolling up is disabled because the letters start at the top.
    EXPECT_FALSE(window.letterColumn()->findChild<QWidget*>("ScrollLettersUp")->isEnabled());
    // The right pane: status bar with the template button, the record pages, the record speed bar.
    auto* status = window.findChild<QLabel*>("StatusText");
    auto* templateButton = window.findChild<QWidget*>("TemplateButton");
    EXPECT_EQ(status->text(), "New Record");
    EXPECT_EQ(templateButton->geometry().right(), window.findChild<QWidget*>("StatusBar")->width() - 1);
    QWidget* recordBar = window.findChild<QWidget*>("RecordSpeedBar");
    EXPECT_EQ(recordBar->toolTip(), "This is a Speed Bar for the Current Record (above)");
    EXPECT_EQ(window.recordPages()->tabBar()->toolTip(), "Use Drag and Drop to change the Tab Order");
    auto* percent = recordBar->findChild<QLabel*>("PercentLabel");
    // A right edge at width − 3 leaves pixels width − 2 and width − 1 free, a 2-pixel margin.
    EXPECT_EQ(percent->geometry().right(), recordBar->width() - 3) << "2 pixels from the right edge";
    QWidget* next = recordBar->findChild<QWidget*>("RecordButtonNext");
    QWidget* previous = recordBar->findChild<QWidget*>("RecordButtonPrevious");
    // The record buttons are packed right to left with no gaps: Previous touches Next, and Next
    // touches the percent label.
    EXPECT_EQ(next->geometry().right() + 1, percent->x());
    EXPECT_EQ(previous->geometry().right() + 1, next->x());
    // At the smallest width the buttons still stand side by side.
    window.resize(200, 100);
    QTest::qWait(30);
    QWidget* synchronize = recordBar->findChild<QWidget*>("RecordButtonSynchronize");
    EXPECT_LE(synchronize->geometry().right(), previous->x());
    EXPECT_EQ(previous->geometry().right() + 1, next->x());
}

TEST_F(RecordWindowTest, TheSpeedBarCanGoToTheTopAndTheLettersToTheRight)
{
    TForm1& window = open();
    window.resize(800, 600);
    QTest::qWait(30);
    item(window.windowMenu(), {"&Menus And SpeedBars", "Speed Bar At The Top"})->trigger();
    item(window.windowMenu(), {"&Letter Tabs", "Display On Right Side"})->trigger();
    QTest::qWait(30);
    // Choosing the top stores 0 for the speed bar location, and Display On Right Side stores 1 for
    // the letter tabs location.
    EXPECT_EQ(session.database.speedBarLocation, 0);
    EXPECT_EQ(session.database.letterTabsLocation, 1);
    EXPECT_EQ(window.speedBar()->y(), 0);
    // With the bar at the top, the panes start below its 60 pixels.
    EXPECT_EQ(window.leftPane()->y(), 60);
    const QRect left = window.leftPane()->geometry();
    const QRect right = window.rightPane()->geometry();
    EXPECT_EQ(right.left(), left.right() + 1);
    EXPECT_EQ(window.letterColumn()->x(), right.right() + 1);
    EXPECT_EQ(window.letterColumn()->geometry().right(), window.centralWidget()->width() - 1);
    // The grip stays centred half a letter column in front of the right pane, below the panes.
    const QRect grip = window.splitterGrip()->geometry();
    // The grip keeps a 12-pixel offset from the right pane, now on the pane's left, where the
    // letter column used to be.
    EXPECT_EQ(grip.x() + grip.width() / 2, right.left() - 12);
    EXPECT_EQ(window.splitterGrip()->y(), left.bottom() + 1);
}

TEST_F(RecordWindowTest, TheWindowKeepsItsMinimumSizesAndTheLeftPaneKeeps180Pixels)
{
    TForm1& window = open();
    window.resize(200, 100);
    QTest::qWait(30);
    EXPECT_GE(window.width(), 400);
    EXPECT_GE(window.height(), 300);
    // 400 cannot hold 180 + 24 + 230: the right pane gives up what it can, the window grows by the rest.
    EXPECT_EQ(window.rightPane()->width(), 230);
    EXPECT_EQ(window.leftPane()->width(), 180);
    EXPECT_EQ(window.centralWidget()->width(), 180 + 24 + 230);
}

TEST_F(RecordWindowTest, DraggingTheSplitterFarLeftLeaves180Pixels)
{
    TForm1& window = open();
    window.resize(900, 600);
    QTest::qWait(30);
    // A drag to 0 stops at the left pane's 180-pixel minimum, which places the right pane at 180 +
    // 24 = 204.
    dragSplitterTo(window, 0);
    EXPECT_EQ(window.leftPane()->width(), 180);
    EXPECT_EQ(window.rightPane()->width(), window.centralWidget()->width() - 180 - 24);
    EXPECT_EQ(window.rightPane()->x(), 180 + 24);

    dragSplitterTo(window, window.centralWidget()->width() - 10);
    // A drag near the right edge stops where the right pane still has 230 pixels.
    EXPECT_EQ(window.rightPane()->width(), 230) << "the right pane keeps its minimum";

    dragSplitterTo(window, 500);
    EXPECT_EQ(window.rightPane()->x(), 500);
    // Within the limits the right pane starts where the drag ended, and the left pane gets 500 −
    // 24 = 476.
    EXPECT_EQ(window.leftPane()->width(), 500 - 24);
}

TEST_F(RecordWindowTest, ShowOnlySpeedBarsKeepsTheClientAreasSize)
{
    TForm1& window = open();
    window.resize(800, 600);
    QTest::qWait(30);
    const QSize client = window.centralWidget()->size();
    ASSERT_TRUE(window.menuBar()->isVisible());
    item(window.windowMenu(), {"&Menus And SpeedBars", "Show Only Speed Bars"})->trigger();
    QTest::qWait(30);
    EXPECT_FALSE(window.menuBar()->isVisible());
    EXPECT_TRUE(window.speedBar()->isVisible());
    // Hiding the menu bar leaves the central widget its size, so the window itself must change
    // height.
    EXPECT_EQ(window.centralWidget()->size(), client);
    // Show Only Speed Bars is stored as 2.
    EXPECT_EQ(session.database.menusAndSpeedBars, 2);

    item(window.windowMenu(), {"&Menus And SpeedBars", "Show Both"})->trigger();
    QTest::qWait(30);
    EXPECT_TRUE(window.menuBar()->isVisible());
    EXPECT_EQ(window.centralWidget()->size(), client);

    // Only menus: the speed bar goes, and the window with it.
    const int height = window.height();
    item(window.windowMenu(), {"&Menus And SpeedBars", "Show Only Menus"})->trigger();
    QTest::qWait(30);
    EXPECT_FALSE(window.speedBar()->isVisible());
    // Hiding the 60-pixel speed bar shrinks the window by exactly that much.
    EXPECT_EQ(window.height(), height - 60);
    EXPECT_EQ(window.leftPane()->height(),
              window.centralWidget()->height() - window.splitterGrip()->height());
}

TEST_F(RecordWindowTest, TheWindowMenuChecksTheOptionsInForce)
{
    // These presets select Show Only Speed Bars, Hide and Immediate Delete. The location and
    // letter tab settings keep their defaults: bottom, enabled and centre.
    session.database.menusAndSpeedBars = 2;
    session.database.hintMessages = 1;
    session.database.recordDeleteMode = 1;
    TForm1& window = open();
    EXPECT_EQ(texts(window.windowMenu()),
              QStringList({"&Menus And SpeedBars", "&Letter Tabs", "H&int Messages", "&Record Delete Mode",
                           "-", "&Help"}));
    EXPECT_EQ(texts(item(window.windowMenu(), {"&Menus And SpeedBars"})->menu()),
              QStringList({"Show Both", "Show Only Menus", "Show Only Speed Bars", "-",
                           "Speed Bar At The Top", "Speed Bar At The Bottom"}));
    EXPECT_EQ(texts(item(window.windowMenu(), {"&Letter Tabs"})->menu()),
              QStringList({"Enabled", "Disabled", "-", "Display In Center", "Display On Right Side"}));
    // The check marks are read while the menu is popped up, as it would be on screen.
    window.windowMenu()->popup(window.mapToGlobal(QPoint(50, 100)));
    QTest::qWait(20);
    const struct
    {
        QStringList path;
        bool checked;
    } cases[] = {
        {{"&Menus And SpeedBars", "Show Both"}, false},
        {{"&Menus And SpeedBars", "Show Only Speed Bars"}, true},
        {{"&Menus And SpeedBars", "Speed Bar At The Bottom"}, true},
        {{"&Menus And SpeedBars", "Speed Bar At The Top"}, false},
        {{"&Letter Tabs", "Enabled"}, true},
        {{"&Letter Tabs", "Display In Center"}, true},
        {{"H&int Messages", "Show"}, false},
        {{"H&int Messages", "Hide"}, true},
        {{"&Record Delete Mode", "Ask User To Confirm"}, false},
        {{"&Record Delete Mode", "Immediate Delete"}, true},
    };
    for (const auto& [path, checked] : cases)
        EXPECT_EQ(item(window.windowMenu(), path)->isChecked(), checked) << path.join(" / ").toStdString();
    window.windowMenu()->hide();
    // Disabled is stored as 1 for letterTabs, and Ask User To Confirm as 0 for recordDeleteMode.
    item(window.windowMenu(), {"&Letter Tabs", "Disabled"})->trigger();
    EXPECT_EQ(session.database.letterTabs, 1);
    item(window.windowMenu(), {"&Record Delete Mode", "Ask User To Confirm"})->trigger();
    EXPECT_EQ(session.database.recordDeleteMode, 0);
}

TEST_F(RecordWindowTest, HiddenHintsShowNoToolTips)
{
    TForm1& window = open();
    QWidget* grip = window.splitterGrip();
    // Counts the hint requests that reach the grip; the window sees them first.
    struct HintRequests : QObject
    {
        int count = 0;
        // Counts tooltip requests that get through to the grip.
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ToolTip;
            // Returning true swallows every event, so no real tooltip appears during the test.
            return true;
        }
    } requests;
    grip->installEventFilter(&requests);
    auto askForHint = [grip] {
        QHelpEvent asked(QEvent::ToolTip, grip->rect().center(), grip->mapToGlobal(grip->rect().center()));
        QApplication::sendEvent(grip, &asked);
    };
    askForHint();
    EXPECT_EQ(requests.count, 1);
    item(window.windowMenu(), {"H&int Messages", "Hide"})->trigger();
    EXPECT_EQ(session.database.hintMessages, 1);
    askForHint();
    // With hints hidden, the second request never reaches the grip's filter, so the count stays at
    // 1.
    EXPECT_EQ(requests.count, 1);
    item(window.windowMenu(), {"H&int Messages", "Show"})->trigger();
    askForHint();
    // Showing hints again lets the third request through, for a count of 2.
    EXPECT_EQ(requests.count, 2);
}

TEST_F(RecordWindowTest, SpeedBarButtonsLoseTheirCaptionsWhenTheyDoNotFit)
{
    TForm1& window = open();
    window.resize(1000, 600);
    QTest::qWait(30);
    TSpeedBar* bar = window.speedBar();
    EXPECT_EQ(bar->tabText(0), "Standard");
    EXPECT_EQ(bar->tabText(1), "Advanced");
    EXPECT_EQ(bar->tabPosition(), QTabWidget::South);
    ASSERT_TRUE(bar->showsCaptions());
    const QList<THotBtn*>& standard = bar->buttons(0);
    QStringList captions;
    for (THotBtn* button : standard)
        captions.append(button->text());
    EXPECT_EQ(captions,
              QStringList({"New", "Load", "Print", "Table", "HTML", "Find", "Replace", "Options", "Exit"}));
    EXPECT_EQ(standard[0]->x(), 4);
    // Buttons start 4 pixels from the left edge and keep 4 pixels between them.
    EXPECT_EQ(standard[1]->x(), standard[0]->geometry().right() + 1 + 4);

    // At 434 wide the captioned buttons no longer fit, so every button on both pages loses its
    // caption and becomes square.
    window.resize(434, 600);
    QTest::qWait(30);
    EXPECT_FALSE(bar->showsCaptions());
    for (int page : {0, 1}) {
        for (THotBtn* button : bar->buttons(page)) {
            EXPECT_TRUE(button->text().isEmpty());
            EXPECT_EQ(button->width(), button->height());
        }
    }
    EXPECT_EQ(bar->buttons(1)[0]->toolTip(), "Export") << "the hint stays";

    window.resize(1000, 600);
    QTest::qWait(30);
    EXPECT_TRUE(bar->showsCaptions());
    // Back at 1000 wide the captions return, on the second page as well as the first.
    EXPECT_EQ(bar->buttons(1)[3]->text(), "Maintenance");
}

TEST_F(RecordWindowTest, TheNavigationBarPlacesItsButtons)
{
    TForm1& window = open();
    window.resize(900, 600);
    QTest::qWait(30);
    QWidget* bar = window.navigationBar();
    auto button = [bar](const char* name) { return bar->findChild<QAbstractButton*>(name); };
    QAbstractButton* first = button("NavigationFirst");
    QAbstractButton* pageUp = button("NavigationPageUp");
    QAbstractButton* home = button("NavigationHomePage");
    QAbstractButton* pageDown = button("NavigationPageDown");
    QAbstractButton* last = button("NavigationLast");
    EXPECT_EQ(first->x(), 4);
    // Two pixels separate First from PageUp, and PageDown from Last. Four pixels of margin sit at
    // each end of the bar.
    EXPECT_EQ(pageUp->x(), first->geometry().right() + 1 + 2);
    EXPECT_EQ(last->geometry().right() + 1, bar->width() - 4);
    EXPECT_EQ(pageDown->geometry().right() + 1 + 2, last->x());
    // The home button is centred between PageUp and PageDown to within one pixel of rounding.
    EXPECT_LE(std::abs((home->x() - pageUp->geometry().right()) - (pageDown->x() - home->geometry().right())),
              1);
    EXPECT_EQ(first->text(), "First");
    EXPECT_EQ(home->toolTip(), "Click to visit Kestovan home page");
    EXPECT_EQ(pageDown->toolTip(), "GoTo Next Page [Ctrl+PgDn]");
}

TEST_F(RecordWindowTest, EveryCommandIsInTheMenusAndTheUnbuiltOnesAreDisabled)
{
    TForm1& window = open();
    QMenuBar* bar = window.menuBar();
    QStringList top;
    for (QAction* action : bar->actions())
        top.append(action->text());
    EXPECT_EQ(top, QStringList({"&File", "&Search", "&Options", "&Move", "&Advanced", "&Help"}));
    EXPECT_EQ(texts(menuOfBar(bar, "&File")), QStringList({"&New Record", "&Load Database", "&Print",
                                                           "&Table View", "&HTML Report", "-", "&Exit"}));
    EXPECT_EQ(texts(menuOfBar(bar, "&Search")), QStringList({"&Find", "&Replace"}));
    EXPECT_EQ(texts(menuOfBar(bar, "&Move")),
              QStringList({"&First", "Page&Up", "Page&Down", "&Last", "-", "&Previous", "&Next"}));
    EXPECT_EQ(texts(menuOfBar(bar, "&Advanced")),
              QStringList({"&Export", "&Import", "-", "&Password", "&Maintenance", "-", "&Filter", "&Sort",
                           "S&ummary"}));
    EXPECT_EQ(texts(menuOfBar(bar, "&Help")),
              QStringList({"&Help Contents", "&Tips", "&Manual", "-", "Home &Page", "&Online FAQ",
                           "&Email Support", "-", "&About"}));
    // Speed-bar hints are the commands' hints.
    const struct
    {
        TForm1::Command command;
        const char* hint;
        // Marks whether the command is expected to be enabled. Of the commands listed, only First
        // is expected disabled.
        bool built;
    } commands[] = {
        {TForm1::Command::NewRecord, "Add New Record", true},
        {TForm1::Command::Exit, "Program Shutdown [Alt+F4]", true},
        {TForm1::Command::Find, "Find Text", true},
        {TForm1::Command::Replace, "Replace Text", true},
        {TForm1::Command::Options, "Set Options", true},
        {TForm1::Command::Print, "Create and Print Reports or Labels", true},
        {TForm1::Command::HtmlReport, "Generate HTML Report", true},
        {TForm1::Command::Password, "Change Password", true},
        {TForm1::Command::Maintenance, "Database Maintenance Functions", true},
        {TForm1::Command::Filter, "Define/Use Filter", true},
        {TForm1::Command::Summary, "Display Summary", true},
        {TForm1::Command::First, "First", false},
        {TForm1::Command::Tips, "Tips", true},
        {TForm1::Command::HomePage, "Home Page", true},
        {TForm1::Command::OnlineFaq, "Online FAQ", true},
        {TForm1::Command::About, "About", true},
        {TForm1::Command::Manual, "Manual", true},
    };
    for (const auto& [which, hint, built] : commands) {
        // The tooltip of each command action is the hint its speed-bar button shows.
        EXPECT_EQ(window.command(which)->toolTip(), hint);
        EXPECT_EQ(window.command(which)->isEnabled(), built) << hint;
    }
}

TEST_F(RecordWindowTest, ThePasswordCommandChangesThePasswordOfWhoeverLoggedIn)
{
    security::TUserList users;
    ASSERT_TRUE(users.AddUser("Anna", "anna", 0, 0, "tulip"));
    ASSERT_TRUE(users.Save(session.folders.dataRoot));
    session.program.passwordMode = 0;
    session.program.usersCount = 1;
    session.supervisor = false;
    session.currentUserId = "anna";
    TForm1& window = open();
    const auto type = [](const QString& password) {
        return [password](TPasswordDlg* dialog) {
            QTest::keyClicks(dialog->PasswordEdit, password);
            dialog->OKBtn->click();
        };
    };
    // The three dialogs are answered in turn: first the password the user was added with, then the
    // new one twice.
    WindowAnswers<TPasswordDlg> answers({type("tulip"), type("lily"), type("lily")});
    window.command(TForm1::Command::Password)->trigger();
    EXPECT_EQ(answers.captions(), QStringList(3, "Password Dialog"));
    EXPECT_EQ(boxes.texts(), QStringList("New Password accepted!"));
    // Logging in with the new password succeeds, which shows it was saved for the logged-in user.
    EXPECT_EQ(security::LogIn(session, "anna", "lily").result, security::LogInResult::Ok);
}

TEST_F(RecordWindowTest, AMissingManualIsReported)
{
    TForm1& window = open();
    help::setProgramFolder(session.folders.program); // a program folder without its help pages
    window.command(TForm1::Command::Manual)->trigger();
    // The message names the full path of the missing help index.
    EXPECT_EQ(boxes.texts(), QStringList({"Could not load the manual: " + session.folders.program +
                                          "/help/index.html is missing."}));
}

TEST_F(RecordWindowTest, TheHomePageButtonUsesTheBrowserLink)
{
    TForm1& window = open();
    // Offscreen there is no desktop way to open an address, and without xdg-open no browser either.
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // An empty folder as PATH leaves no program to open an address with, so both requests fail the
    // same way.
    qputenv("PATH", empty.path().toLocal8Bit());
    window.navigationBar()->findChild<QAbstractButton*>("NavigationHomePage")->click();
    window.command(TForm1::Command::OnlineFaq)->trigger();
    // PATH is restored right after the two calls, so later tests in the run get it back.
    qputenv("PATH", path);
    EXPECT_EQ(boxes.texts(), QStringList(2, QString::fromLatin1(web::TBrowser0::NotFoundMessage)));
}

TEST_F(RecordWindowTest, TheRecordPagesOrderIsKeptPerTable)
{
    {
        TForm1& window = open();
        // A page dropped on the third tab.
        window.recordPages()->tabBar()->moveTab(0, 2);
        EXPECT_EQ(window.recordPages()->tabText(2), "Part 1");
        closeWindow();
    }
    // The stored string matches the new tab order: Part 2, Part 3, Part 1, Part 4.
    EXPECT_EQ(settings::ReadPageOrder(session.folders.settings, "data.dbf"), "2314");
    TForm1& window = open();
    QStringList order;
    for (int i = 0; i < window.recordPages()->count(); ++i)
        order.append(window.recordPages()->tabText(i));
    EXPECT_EQ(order, QStringList({"Part 2", "Part 3", "Part 1", "Part 4"}));
    // The saved order is restored on reopening, and the first tab is current.
    EXPECT_EQ(window.recordPages()->currentIndex(), 0);
}

TEST_F(RecordWindowTest, TheRecordPagesStretchWithTheRightPane)
{
    TForm1& window = open();
    window.resize(760, 560);
    QTest::qWait(30);
    auto* description = field<QLineEdit>(1);
    auto* country = field<QWidget>(2);
    auto* condition = field<QWidget>(5);
    QWidget* page = window.recordPages()->currentWidget();
    // The full-width field keeps 8 pixels to the right edge; the two of a row share the width.
    EXPECT_EQ(description->geometry().right() + 1, page->width() - 8);
    EXPECT_EQ(condition->geometry().right() + 1, page->width() - 8);
    // Country and Condition share a row, and their widths differ by at most one pixel of rounding.
    EXPECT_LE(std::abs(country->width() - condition->width()), 1);
    const QRect before = description->geometry();

    dragSplitterTo(window, window.rightPane()->x() - 90);
    // Moving the splitter 90 pixels left widens the right pane, and a full-width field grows by
    // the same 90.
    EXPECT_EQ(description->width(), before.width() + 90);
    dragSplitterTo(window, window.rightPane()->x() + 137);
    // −90 + 137 − 47 = 0, so the pane is back at its old width. The equal geometry shows no
    // rounding builds up over several drags.
    dragSplitterTo(window, window.rightPane()->x() - 47);
    EXPECT_EQ(description->geometry(), before) << "back at the same width, the same geometry";

    // The memo of page 3 takes the height the page has.
    window.recordPages()->setCurrentIndex(2);
    QTest::qWait(20);
    auto* notes = field<QWidget>(21);
    QWidget* custom5 = field<QWidget>(27);
    EXPECT_EQ(custom5->geometry().bottom() + 1, window.recordPages()->currentWidget()->height() - 8);
    const int notesHeight = notes->height();
    window.resize(window.width(), window.height() + 50);
    QTest::qWait(30);
    // The memo takes the whole of the 50 extra pixels of height, while the field below it keeps
    // its 8-pixel margin.
    EXPECT_EQ(notes->height(), notesHeight + 50);
    EXPECT_EQ(custom5->geometry().bottom() + 1, window.recordPages()->currentWidget()->height() - 8);
}

TEST_F(RecordWindowTest, KeysOfTheWindowOpenItsMenusAndPages)
{
    TForm1& window = open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field<QLineEdit>(1)->setFocus();
    QTest::keyClick(field<QLineEdit>(1), Qt::Key_3, Qt::AltModifier);
    // Alt+3 selects the third page, index 2, even while a field has focus. Alt+1 sent to the tab
    // widget goes back to index 0.
    EXPECT_EQ(window.recordPages()->currentIndex(), 2);
    QTest::keyClick(window.recordPages(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(window.recordPages()->currentIndex(), 0);

    QTest::keyClick(field<QLineEdit>(1), Qt::Key_F2);
    EXPECT_EQ(QApplication::activePopupWidget(), window.windowMenu());
    // F2 pops up the Window menu 50 pixels right and 100 pixels down from the frame's top-left
    // corner.
    EXPECT_EQ(window.windowMenu()->pos(), window.frameGeometry().topLeft() + QPoint(50, 100));
    window.windowMenu()->hide();
    QTest::keyClick(field<QLineEdit>(1), Qt::Key_F4);
    EXPECT_EQ(QApplication::activePopupWidget(), window.recordPageMenu());
    window.recordPageMenu()->hide();
}

TEST_F(RecordWindowTest, HiddenHintsShowInNoWindow)
{
    TForm1& window = open();
    QDialog other(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &other);
    button->setToolTip(QStringLiteral("a hint"));
    other.show();
    struct HintRequests : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ToolTip;
            return true;
        }
    } requests;
    button->installEventFilter(&requests);
    auto askForHint = [button] {
        QHelpEvent asked(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &asked);
    };
    item(window.windowMenu(), {"H&int Messages", "Hide"})->trigger();
    askForHint();
    // Hiding hints applies to the whole run: a button in a separate dialog gets no tooltip event
    // either.
    EXPECT_EQ(requests.count, 0) << "a dialog of the run shows no hint either";
    item(window.windowMenu(), {"H&int Messages", "Show"})->trigger();
    askForHint();
    EXPECT_EQ(requests.count, 1);
}

TEST_F(RecordWindowTest, ADialogGivesTheFocusBackToTheSelectedRecordButton)
{
    seed({"Basel Dove", "Penny Black"});
    TForm1& window = open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.recordListButtons()[1]->Click();
    field<QLineEdit>(1)->setFocus();
    // Focus arrives asynchronously, so the test waits for it before the loop starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field<QLineEdit>(1)->hasFocus(); }));
    for (TForm1::Command which : {TForm1::Command::About, TForm1::Command::Sort, TForm1::Command::Filter}) {
        field<QLineEdit>(1)->setFocus();
        // Rejects the next dialog, so each command returns at once and the focus left afterwards
        // can be checked.
        onNextModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
        window.command(which)->trigger();
        QTest::qWait(30);
        // The widget that has the focus whenever the window is active.
        EXPECT_EQ(window.focusWidget(), window.recordListButtons()[1])
            << window.command(which)->objectName().toStdString();
    }
}

TEST_F(RecordWindowTest, TheSplitterGripCanBeSeenAndTheRightPaneComesBackAfterANarrowWindow)
{
    TForm1& window = open();
    window.resize(900, 600);
    QTest::qWait(30);
    QWidget* grip = window.splitterGrip();
    // At least 12 pixels wide and taller than wide, so a drag from it draws a vertical line.
    EXPECT_GE(grip->width(), 12);
    EXPECT_GT(grip->height(), grip->width()) << "taller than wide: the drag line is vertical";
    // Drawn as a knob: not all in the window's background colour.
    const QImage drawn = grip->grab().toImage();
    const QRgb background = window.centralWidget()->palette().color(QPalette::Window).rgb();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != background;
    // More than a quarter of the grip's pixels differ from the background, so it is drawn and not
    // left blank.
    EXPECT_GT(differing, drawn.width() * drawn.height() / 4);

    dragSplitterTo(window, window.centralWidget()->width() - 500);
    ASSERT_EQ(window.rightPane()->width(), 500);
    window.resize(500, 600);
    QTest::qWait(30);
    EXPECT_LT(window.rightPane()->width(), 500) << "a narrow window takes from the right pane";
    window.resize(900, 600);
    QTest::qWait(30);
    // The right pane's 500 pixels are remembered through the narrow window and restored when it
    // widens again.
    EXPECT_EQ(window.rightPane()->width(), 500) << "and gives it back";
}
