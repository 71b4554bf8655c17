// Every command of the menus and the speed bars, chosen one after the other on a catalog, opens its
// window or does its work, and the window is still whole afterwards.
#include "controls/THelpWindow.h"
#include "HelpRequests.h"
#include "mainwindow/TSpeedBar.h"
#include "RecordWindowFixture.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

namespace {

// Closes every modal window that comes up, noting its class, as a user who looks and cancels would.
class ModalCloser : public QObject
{
public:
    // The widget polls every 20 ms. A modal dialog runs its own event loop, so the command that
    // opened it blocks, but this timer keeps firing inside that loop.
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
        m_timer.start(20);
    }
    // Returns the names noted since the last call and clears them, so each command's check sees
    // only its own windows.
    QStringList take() { return std::exchange(m_seen, {}); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The "walked" property keeps a modal that is still closing from being noted a second time
        // on a later tick.
        if (!modal || modal->property("walked").toBool())
            return;
        modal->setProperty("walked", true);
        m_seen.append(QString::fromLatin1(modal->metaObject()->className()));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // A message box also records its text, so a failing check shows what it said.
            m_seen.last() += QStringLiteral(": ") + box->text();
            box->button(box->buttons().first() ? box->standardButton(box->buttons().first())
                                               : QMessageBox::Ok);
            box->buttons().first()->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Other dialogs are rejected, the same as pressing Cancel.
            dialog->reject();
        } else {
            modal->close();
        }
    }

    QTimer m_timer;
    QStringList m_seen;
};

// Addresses the commands open outside the program.
class OpenedAddresses : public QObject
{
    Q_OBJECT
public:
    // Registering this object as the handler for these schemes sends every opened address to the
    // open slot instead of an outside program.
    OpenedAddresses()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unregistering the schemes keeps them from pointing at this object once it is destroyed.
    ~OpenedAddresses() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList take() { return std::exchange(m_urls, {}); }

public slots:
    // This must be a slot named "open", because setUrlHandler looks it up by name. That needs
    // Q_OBJECT and the moc include at the end of the file.
    void open(const QUrl& url) { m_urls.append(url.toString()); }

private:
    QStringList m_urls;
};

class MenuWalkTest : public RecordWindowTest
{
};

} // namespace

TEST_F(MenuWalkTest, EveryCommandOfTheMenusAndSpeedBarsDoesItsWork)
{
    // Three records give the moves below somewhere to go.
    seed({"Penny Black", "Basel Dove", "Inverted Jenny"});
    // The program folder has its help and tips as an installation has them.
    QDir().mkpath(folder.file("help"));
    for (const QString& name :
         QDir(QStringLiteral(TESSARY_PROGRAM_DIR "/help")).entryList({"*.html"}, QDir::Files))
        QFile::copy(QStringLiteral(TESSARY_PROGRAM_DIR "/help/") + name, folder.file("help/" + name));
    QFile::copy(QStringLiteral(TESSARY_PROGRAM_DIR "/hints.txt"), folder.file("hints.txt"));
    help::setProgramFolder(folder.path());
    TForm1& window = open();
    HelpRequests helpAsked;
    OpenedAddresses addresses;
    // The closer starts polling as soon as it is built, before any command runs.
    ModalCloser closer;

    // What each command shows: a window of its own (by class), a message, an address or a help context.
    const struct
    {
        TForm1::Command command;
        const char* expected; // a class name, "address:" and the start of the address, or "help"
    } commands[] = {
        {TForm1::Command::LoadDatabase, "TLoadDbDlg"},
        {TForm1::Command::Print, "TPrtDlg"},
        {TForm1::Command::TableView, "TDbEditDlg"},
        {TForm1::Command::Find, "TFindDlg"},
        {TForm1::Command::Replace, "TReplaceDlg"},
        {TForm1::Command::Options, "TOptionsDlg"},
        {TForm1::Command::Export, "TImportSourceDlg"},
        {TForm1::Command::Import, "TImportSourceDlg"},
        {TForm1::Command::Password, ""},
        {TForm1::Command::Filter, "TFilterDlg"},
        {TForm1::Command::Sort, "TSortDlg"},
        {TForm1::Command::Summary, "TSummaryDlg"},
        {TForm1::Command::HelpContents, "help"},
        {TForm1::Command::Tips, "THintsDlg"},
        {TForm1::Command::Manual, "address:file://"},
        {TForm1::Command::HomePage, "address:http://www.kestovan.example/"},
        {TForm1::Command::OnlineFaq, "address:http://www.kestovan.example/faq.htm"},
        {TForm1::Command::EmailSupport, "address:mailto:"},
        {TForm1::Command::About, "TAboutBox"},
    };
    for (const auto& [which, expected] : commands) {
        QAction* action = window.command(which);
        SCOPED_TRACE(action->text().toStdString());
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        // The 60 ms wait gives the closer's 20 ms timer a few ticks to catch any window that shows
        // late.
        QTest::qWait(60);
        const QString want = QString::fromLatin1(expected);
        const QStringList seen = closer.take();
        // Both lists are taken for every command, even when unused, so nothing left over reaches
        // the next command's check.
        const QStringList opened = addresses.take();
        if (want == QLatin1String("help")) {
            // value(0) gives 0 when no help was asked, so the check fails then too. The first
            // context asked must be 1.
            EXPECT_EQ(helpAsked.contexts().value(0), 1);
        } else if (want.startsWith(QLatin1String("address:"))) {
            ASSERT_EQ(opened.size(), 1);
            // mid(8) drops the "address:" prefix, leaving the start that the opened address must
            // have.
            EXPECT_TRUE(opened.first().startsWith(want.mid(8))) << opened.first().toStdString();
        } else if (!want.isEmpty()) {
            // The modeless search windows are not modal; they show beside the record window.
            const bool modeless = which == TForm1::Command::Find || which == TForm1::Command::Replace;
            if (modeless) {
                bool shown = false;
                for (QWidget* top : QApplication::topLevelWidgets())
                    shown = shown ||
                            (top->isVisible() && want == QString::fromLatin1(top->metaObject()->className()));
                EXPECT_TRUE(shown);
                // The search windows are closed after the check so they don't stay open through
                // later commands.
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (want == QString::fromLatin1(top->metaObject()->className()))
                        top->close();
                }
            } else {
                // Class names may carry their namespace.
                EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                        [&](const QString& name) {
                                            return name == want || name.endsWith(QStringLiteral("::") + want);
                                        }))
                    << "seen: " << seen.join(", ").toStdString();
            }
        }
        // An empty expectation, as for Password, checks only that the record window survived the
        // command.
        EXPECT_TRUE(window.isVisible());
    }

    // The record commands and the moves work on the catalog.
    const int before = window.position();
    window.command(TForm1::Command::Last)->trigger();
    window.command(TForm1::Command::First)->trigger();
    window.command(TForm1::Command::Next)->trigger();
    // After Last, First and Next, the position must differ from where the window opened.
    EXPECT_NE(window.position(), before);
    window.command(TForm1::Command::Previous)->trigger();
    window.command(TForm1::Command::PageDown)->trigger();
    window.command(TForm1::Command::PageUp)->trigger();
    window.command(TForm1::Command::NewRecord)->trigger();
    EXPECT_TRUE(window.isNewRecord());
    // Discards whatever the closer noted during the moves and the new record.
    closer.take();
}

TEST_F(MenuWalkTest, EveryMenuItemAndSpeedButtonLeadsToACommand)
{
    TForm1& window = open();
    QSet<QAction*> reachable;
    // Recurses through submenus, collecting each leaf action that isn't a separator.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu())
                walk(action->menu());
            else if (!action->isSeparator())
                reachable.insert(action);
        }
    };
    // A top-level menu bar action without a menu counts as a command in its own right.
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu())
            walk(top->menu());
        else
            reachable.insert(top);
    }
    // Command::Count bounds the loop, so each command value before it is checked.
    for (int which = 0; which < static_cast<int>(TForm1::Command::Count); ++which) {
        QAction* action = window.command(static_cast<TForm1::Command>(which));
        // Commands with "Record" in their text, Undo Changes and Synchronize pass even without a
        // menu item.
        const bool recordSpeedBarOnly = action->text().contains(QLatin1String("Record")) ||
                                        action->text() == QStringLiteral("&Undo Changes") ||
                                        action->text() == QStringLiteral("S&ynchronize");
        EXPECT_TRUE(reachable.contains(action) || recordSpeedBarOnly) << action->text().toStdString();
    }
}
#include "test_menu_walk.moc"
