#pragma once

#include "app/Program.h"
#include "ModalWatcher.h"
#include "options/THintsDlg.h"
#include "options/TTrayForm.h"
#include "ProgramFolder.h"

#include <gtest/gtest.h>
#include <QTest>

// The tips of the start of the run close as the collector would close them.
inline void closeStartupTips(Program& program)
{
    if (TForm1* window = program.mainWindow()) {
        for (THintsDlg* tips : window->findChildren<THintsDlg*>())
            tips->close();
    }
    QTest::qWait(10);
}

// One run of the program: started in the folder, left alone until the test ends it. The message boxes it
// shows are answered and noted.
class ProgramRun
{
public:
    explicit ProgramRun(const ProgramFolder& folder)
        : ProgramRun(store::ProgramFolders{folder.path(), folder.path(), folder.path(), true})
    {}
    explicit ProgramRun(const store::ProgramFolders& folders,
                        QMessageBox::StandardButton answer = QMessageBox::Ok)
        : ProgramRun(folders, answer, true)
    {}
    // A run in the folder whose start-up tips stay open unless closeTips says otherwise.
    ProgramRun(const ProgramFolder& folder, QMessageBox::StandardButton answer, bool closeTips)
        : ProgramRun(store::ProgramFolders{folder.path(), folder.path(), folder.path(), true}, answer,
                     closeTips)
    {}
    ProgramRun(const store::ProgramFolders& folders, QMessageBox::StandardButton answer, bool closeTips)
        : m_boxes(answer), m_program(folders)
    {
        EXPECT_TRUE(m_program.start());
        QTest::qWait(50); // the tray's first activation and the window's first show
        if (closeTips)
            closeStartupTips();
    }

    void closeStartupTips() { ::closeStartupTips(m_program); }

    const QStringList& messages() const { return m_boxes.texts(); }
    // How often the maintenance reminder came up (it is closed with its Close button).
    int reminders() const { return m_boxes.reminders(); }
    ~ProgramRun() { end(); }

    TForm1* window() const { return m_program.mainWindow(); }
    Program& program() { return m_program; }

    void end()
    {
        if (m_program.trayForm() && !m_program.trayForm()->isClosed()) {
            EXPECT_TRUE(m_program.trayForm()->close());
        }
        m_program.finish();
    }

private:
    ModalWatcher m_boxes;
    Program m_program;
};
