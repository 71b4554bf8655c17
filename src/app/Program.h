#pragma once

#include "store/ProgramFolders.h"
#include "store/Session.h"

#include <memory>
#include <QObject>
#include <QString>

class TAboutBox;
class TForm1;
class TLogForm;
class TTrayForm;
class QSessionManager;
class WidgetPrompts;

namespace settings {
class RunLock;
}

// The program body: fixes the folders, reads the settings, creates the windows in their order, and
// tears everything down in its order when the run ends.
class Program : public QObject
{
    Q_OBJECT
public:
    explicit Program(const store::ProgramFolders& folders);
    ~Program() override;

    // Everything up to the message loop. False when the run ends at once (a refused log-in, a data root
    // that cannot be reached); finish() must still run.
    bool start();
    // The teardown after the message loop; runs once.
    void finish();
    // The session ends without anyone to answer: the current record is saved as it stands, then the run
    // closes the normal way.
    void endSession();

    store::Session& session() { return m_session; }
    TForm1* mainWindow() const { return m_window.get(); }
    TTrayForm* trayForm() const { return m_tray.get(); }
    // The one activity log of the run ("Maintenance Log"); every part that logs writes through it.
    TLogForm* logForm() const { return m_logForm.get(); }

signals:
    // The tray form closed: the message loop should end.
    void runEnded();

private:
    bool fixFolders();
    void ensureDataFolders();
    void completeInterruptedMaintenance();
    void trayActivatedFirstTime();
    void recordWindowClosed();
    // Modal over the record window, without a loop of its own: the run's loop goes on beneath it.
    void showStartupTips();
    void commitData(QSessionManager& manager);

    store::ProgramFolders m_folders;
    store::Session m_session;
    std::unique_ptr<WidgetPrompts> m_prompts;
    std::unique_ptr<TAboutBox> m_splash;
    std::unique_ptr<settings::RunLock> m_runLock;
    std::unique_ptr<TTrayForm> m_tray;
    std::unique_ptr<TLogForm> m_logForm;
    std::unique_ptr<TForm1> m_window;
    bool m_finished = false;
};

// Runs the whole program on the folders of its installation; returns the process exit code.
int ProgramMain(const store::ProgramFolders& folders);
