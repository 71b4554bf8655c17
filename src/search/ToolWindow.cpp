/*
 * Gives the Search and Replace tool windows a stay-on-top, non-modal frame, places them beside the
 * record window and locks their controls during a run. Calls to beginRun and endRun must come in
 * pairs, because beginRun saves each control's own enabled state and pushes a wait cursor, and
 * endRun restores both.
 */
#include "ToolWindow.h"

#include "SearchFields.h"

#include <QApplication>
#include <QScreen>

ToolWindow::ToolWindow(QWidget* recordWindow, int helpContext)
    : QDialog(recordWindow), m_recordWindow(recordWindow)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setProperty("helpContext", helpContext);
}

void ToolWindow::placeBesideRecordWindow()
{
    if (!m_recordWindow)
        return;
    // Falls back to the primary screen when the record window has none; an unset keepClear is
    // passed on as an empty rectangle.
    const QScreen* screen =
        m_recordWindow->screen() ? m_recordWindow->screen() : QGuiApplication::primaryScreen();
    move(search::besideRecordWindow(frameGeometry().size(), m_recordWindow->frameGeometry(),
                                    keepClear ? keepClear() : QRect(), screen->availableGeometry()));
}

void ToolWindow::beginRun(QWidget* stop)
{
    m_enabledBeforeRun.clear();
    // What each control was set to itself, not what it shows: a child of a control disabled a moment
    // ago looks disabled too, and would stay so after the run.
    for (QWidget* control : findChildren<QWidget*>())
        m_enabledBeforeRun.insert(control, !control->testAttribute(Qt::WA_ForceDisabled));
    for (QWidget* control : findChildren<QWidget*>()) {
        // Any widget that contains stop, even at several levels, stays enabled, because disabling
        // a parent would disable stop along with it.
        if (control != stop && !control->findChildren<QWidget*>().contains(stop))
            control->setEnabled(false);
    }
    stop->setEnabled(true);
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ToolWindow::endRun(QWidget* stop)
{
    // Gives every control back the enabled state it had set for itself before the run; after that,
    // stop is disabled whatever it was before.
    for (auto it = m_enabledBeforeRun.cbegin(); it != m_enabledBeforeRun.cend(); ++it)
        it.key()->setEnabled(it.value());
    stop->setEnabled(false);
    m_running = false;
    QApplication::restoreOverrideCursor();
}
