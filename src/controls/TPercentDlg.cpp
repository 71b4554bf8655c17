/*
 * A progress window that shows itself on creation and wraps a TPercent bar, an optional message
 * line and an optional Stop button. The owner calls setTotal and then SetPosition or Step. Each
 * call recomputes the percentage, then lets pending events run through keepResponsive at most
 * every eventIntervalMs, so clicks on Stop are seen mid-run. A stop request only sets a flag and
 * emits stopClicked. The window refuses to close, and the owner ends the run and deletes it.
 */
#include "TPercentDlg.h"

#include "TPercent.h"

#include <cmath>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TPercentDlg::TPercentDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Progress"));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    // The window takes its contents' size, so showing or hiding the message line or the Stop
    // button resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_message = new QLabel(this);
    m_message->hide();
    layout->addWidget(m_message);
    m_bar = new TPercent(this);
    m_bar->setPercentColor(QColor(0, 128, 0));
    m_bar->setFixedSize(260, 20);
    layout->addWidget(m_bar);
    m_stop = new QPushButton(QStringLiteral("&Stop"), this);
    m_stop->setAutoDefault(false);
    m_stop->hide();
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    connect(m_stop, &QPushButton::clicked, this, &TPercentDlg::requestStop);

    // Shown before centring, so frameGeometry includes the window decoration when the position is
    // worked out.
    show();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

void TPercentDlg::setTotal(int total)
{
    m_total = total;
    showPercentage();
}

bool TPercentDlg::SetPosition(int position)
{
    if (position != m_position) {
        m_position = position;
        showPercentage();
    }
    return keepResponsive();
}

void TPercentDlg::showPercentage()
{
    const int percent =
        m_total == 0 ? 100 : static_cast<int>(std::lround(static_cast<double>(m_position) * 100.0 / m_total));
    if (qBound(0, percent, 100) != m_bar->PercentShaded())
        m_bar->setPercentShaded(percent);
}

void TPercentDlg::allowStop(const QString& caption)
{
    m_stop->setText(caption);
    m_stop->show();
}

bool TPercentDlg::keepResponsive()
{
    // The timer is invalid before the first call, so the first report always lets events run and
    // starts the interval.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= eventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    return !m_stopRequested;
}

void TPercentDlg::setMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void TPercentDlg::setBarVisible(bool visible)
{
    m_bar->setVisible(visible);
}

void TPercentDlg::requestStop()
{
    // Without allowStop the button stays hidden and Esc or closing do nothing; a second request is
    // ignored, so stopClicked is emitted once.
    if (m_stop->isHidden() || m_stopRequested)
        return;
    m_stopRequested = true;
    m_stop->setEnabled(false);
    emit stopClicked();
}

void TPercentDlg::reject()
{
    // The owner ends the run and frees the window; Esc only asks for the stop.
    requestStop();
}

void TPercentDlg::closeEvent(QCloseEvent* event)
{
    requestStop();
    // The close is always refused; the window goes away only when its owner deletes it.
    event->ignore();
}
