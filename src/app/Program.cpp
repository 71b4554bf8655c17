#include "Program.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "maintenance/FileReplacement.h"
#include "maintenance/ReminderDates.h"
#include "mainwindow/TForm3.h"
#include "options/HintsFile.h"
#include "options/TAboutBox.h"
#include "options/THintsDlg.h"
#include "options/TTrayForm.h"
#include "security/LogIn.h"
#include "security/TLogForm.h"
#include "security/TLoginDlg.h"
#include "settings/FieldTexts.h"
#include "settings/ProgramSettings.h"
#include "settings/ShutdownMarker.h"
#include "SignalBridge.h"
#include "store/ProgramTexts.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSessionManager>
#include <QTimer>

Program::Program(const store::ProgramFolders& folders)
    : m_folders(folders), m_prompts(std::make_unique<WidgetPrompts>(nullptr))
{}

Program::~Program()
{
    finish();
}

bool Program::start()
{
    // 1. The program folder holds the templates and the help; it may be read-only.
    store::Folders& folders = m_session.folders;
    QDir::setCurrent(m_folders.program);
    help::setProgramFolder(m_folders.program);
    help::installF1Key(*qApp);

    // 2. Program-wide texts. No display name: the platform would append it to every window title, and
    // the record window's title names the program already.
    QApplication::setApplicationName(store::applicationTitle);

    // 3. The About box as splash, painted at once.
    m_splash = std::make_unique<TAboutBox>();
    m_splash->makeSplash();
    m_splash->show();
    QApplication::processEvents();

    // 4. Program-level settings; they may move the data root.
    const bool programSettingsRead = store::LoadInstallation(m_session, m_folders);
    m_session.programAsStored = m_session.program;
    if (!fixFolders())
        return false;

    // 5. The public database folder and its backup folder.
    ensureDataFolders();

    // 6. The log-in gate, when the settings ask for it; it fixes the settings folder and the access of the
    // run. Without it the person at the keyboard is the supervisor, on the public database folder.
    folders.settings = folders.publicDatabase;
    if (programSettingsRead && security::LogInGateRequired(m_session.program)) {
        const security::LogInResult result = TLoginDlg::StartupLogin(m_session);
        if (result != security::LogInResult::Ok) {
            m_splash.reset();
            messages::error(nullptr,
                            result == security::LogInResult::AccountInactive
                                ? QStringLiteral("Your acount has been disactivated! Please, contact "
                                                 "the System Supervisor.")
                                : QStringLiteral("Incorrect Login!"));
            return false;
        }
    }
    if (m_session.supervisor)
        security::SealSupervisorPassword(m_session);

    // 7. Database-level settings of the settings folder, with the last-used table.
    m_session.loadDatabaseSettingsAndTable();
    // Held while the run lasts, so that another copy on this settings folder knows it is running.
    m_runLock = std::make_unique<settings::RunLock>(folders.settings);

    // 8. Field captions and date formats.
    m_session.captions = settings::LoadCaptions(folders.settings);
    for (int format : settings::LoadDateFormats(folders.settings))
        m_session.dateFormats.append({format, -1});

    // 9. The tray form owns the run; its first activation checks how the last run ended. Then the one
    // activity log of the run.
    m_tray = std::make_unique<TTrayForm>(m_session.database, TTrayForm::DesktopHasTray());
    connect(m_tray.get(), &TTrayForm::closed, this, &Program::runEnded);
    QTimer::singleShot(0, this, &Program::trayActivatedFirstTime);
    m_logForm = std::make_unique<TLogForm>(folders.settings, *m_prompts);
    maintenance::ProgramReminders().LoadReminderDates(folders.settings);
    completeInterruptedMaintenance();

    // 10. The record window; then the splash goes.
    m_window = std::make_unique<TForm3>(m_session);
    m_window->setActivityLog(&m_logForm->log());
    m_window->setLogWindow(m_logForm.get());
    m_window->setCloseHandler([this] { recordWindowClosed(); });
    m_window->setExitHandler([this] { m_tray->close(); });
    m_window->setOptionsAppliedHandler([this] { m_tray->ApplyTrayOption(m_window.get()); });
    m_tray->setFrontWindow(m_window.get());
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Program::commitData);
    m_window->show();
    // A hidden start: the window closes into the tray once it has been shown.
    if (m_tray->HideOnStartup)
        QTimer::singleShot(0, m_window.get(), &QWidget::close);
    m_splash.reset();

    // 11. The tips, when the collector wants them.
    if (m_session.database.displayTipsOnStartup)
        showStartupTips();
    return true;
}

bool Program::fixFolders()
{
    if (store::EnsureDataRoot(m_session))
        return true;
    m_splash.reset();
    messages::error(nullptr, QStringLiteral("The data folder ") + m_session.folders.dataRoot +
                                 QStringLiteral(" cannot be found. Start-up cannot go on."));
    return false;
}

void Program::ensureDataFolders()
{
    const QString backup = m_session.folders.publicDatabase + QStringLiteral("/BACKUP");
    if (!QDir().mkpath(backup))
        messages::warning(nullptr, QStringLiteral("Could not Create Data Directory!"));
}

// A maintenance operation killed halfway is finished, or its unfinished files removed, before any table of
// the run is opened; what was done goes into the log.
void Program::completeInterruptedMaintenance()
{
    const store::Folders& folders = m_session.folders;
    QStringList notes = maintenance::CompleteInterruptedWork(folders.database);
    if (!settings::SameFolder(folders.database, folders.publicDatabase))
        notes += maintenance::CompleteInterruptedWork(folders.publicDatabase);
    for (const QString& note : notes)
        m_logForm->AddEntry(m_session.tableFileName, note);
}

void Program::trayActivatedFirstTime()
{
    const QString& settingsFolder = m_session.folders.settings;
    // A marker that says "running" while another copy runs is that copy's, not a crash.
    if (!m_runLock->anotherCopyRunning() && !settings::WasClosedNormally(settingsFolder)) {
        QApplication::beep();
        messages::warning(
            m_window.get(),
            store::windowTitlePrefix +
                QStringLiteral(" was not Closed normally!\nIt is STRONGLY recommended that you Restore "
                               "the last used database from your backup. For more information click "
                               "on Help."),
            123);
    }
    settings::WriteRunningMarker(settingsFolder);
}

void Program::recordWindowClosed()
{
    // With the tray icon the program stays alive in the tray, unless the tray itself is ending the run.
    if (m_tray->iconActive() && !m_tray->isClosing())
        m_tray->MarkHiddenInTray();
    else
        m_tray->close();
}

void Program::showStartupTips()
{
    auto* tips = new THintsDlg(
        m_folders.program + QLatin1Char('/') + hints::FileName, m_session.database.displayTipsOnStartup,
        *m_prompts, static_cast<int>(QRandomGenerator::global()->bounded(1 << 30)), m_window.get());
    tips->setAttribute(Qt::WA_DeleteOnClose);
    tips->setWindowModality(Qt::ApplicationModal);
    tips->show();
}

void Program::commitData(QSessionManager& manager)
{
    if (m_window && m_window->isVisible() && !m_window->SaveCurrentRecord())
        manager.cancel();
}

void Program::endSession()
{
    // Nobody will answer an open question now: it is dismissed, as if cancelled.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close())
            break;
    }
    if (m_window)
        m_window->endSession();
    if (m_tray)
        m_tray->close();
}

void Program::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    const bool ran = m_tray != nullptr;
    if (ran)
        maintenance::ProgramReminders().SaveReminderDates(m_session.folders.settings);
    // 1. The record window saves its files as it goes; then the activity log writes its file.
    m_window.reset();
    m_logForm.reset();
    // 2. The run ended cleanly; while another copy still runs, the marker stays as that copy's.
    if (ran && m_runLock->release())
        settings::WriteCleanMarker(m_session.folders.settings);
    m_runLock.reset();
    m_tray.reset();
    m_splash.reset();
}

int ProgramMain(const store::ProgramFolders& folders)
{
    Program program(folders);
    QObject::connect(&program, &Program::runEnded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    SignalBridge terminations;
    QObject::connect(&terminations, &SignalBridge::terminationRequested, &program, &Program::endSession);
    int code = 0;
    // A session that ended while start-up still asked something has closed the tray form already.
    if (program.start() && !program.trayForm()->isClosed())
        code = QApplication::exec();
    program.finish();
    return code;
}
