/*
 * Drives the progress window for one stretch at a time: begin sets its caption and picks either a
 * bar against a known total or, for a negative total, a record count shown as text.
 */
#include "PercentProgress.h"

#include "controls/TPercentDlg.h"

void PercentProgress::begin(const QString& caption, int total)
{
    m_window.setWindowTitle(caption);
    m_counting = total < 0;
    m_window.setBarVisible(!m_counting);
    if (m_counting) {
        m_window.setMessage(QStringLiteral("Record #: 0"));
    } else {
        m_window.setTotal(total);
        m_window.SetPosition(0);
    }
}

// The answer becomes the run's stop signal: false once Stop was pressed.
bool PercentProgress::reach(int done)
{
    if (!m_counting)
        return m_window.SetPosition(done);
    m_window.setMessage(QStringLiteral("Record #: %1").arg(done));
    return m_window.keepResponsive();
}
