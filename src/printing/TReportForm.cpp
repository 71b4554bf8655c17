/*
 * Runs one report inside a status dialog and lets the user cancel it. The first show schedules
 * runReport through a zero timer. runReport drives a PageEngine over the destination and pumps
 * events from the engine's idle hook, so Cancel, Escape and the close box can reach the engine and
 * abort it. While m_running is set, those three paths only abort and never close. Afterwards the
 * button reads OK, and only a completed run closes itself through the single-shot timer.
 */
#include "TReportForm.h"

#include "controls/MessageBoxes.h"
#include "PageEngine.h"
#include "ReportPrinter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

TReportForm::TReportForm(Run run, PageSink& destination, bool toPrinter, QWidget* parent)
    : QDialog(parent), m_run(std::move(run)), m_destination(destination), m_toPrinter(toPrinter)
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Report Status Screen"));
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMinimumSize(260, 70);
    layout->addWidget(m_status);
    m_button = new QPushButton(QStringLiteral("&Cancel"), this);
    m_button->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, &TReportForm::buttonClicked);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(closeDelayMs);
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
}

TReportForm::~TReportForm() = default;

void TReportForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        // After the window has painted itself.
        QTimer::singleShot(0, this, &TReportForm::runReport);
    }
}

void TReportForm::runReport()
{
    if (m_toPrinter && !PrinterAvailable()) {
        messages::warning(this, QString::fromLatin1(NoPrinterMessage));
        m_aborted = true;
        // Without a printer the window still closes itself after the warning.
        m_closeTimer.start();
        return;
    }
    PageEngine engine(m_destination);
    // m_engine points at a stack object and is cleared before runReport returns, so every abort
    // path checks it first.
    m_engine = &engine;
    engine.onStatus = [this](const QString& text) { m_status->setText(text); };
    // Events run at most every 20 ms: often enough for Cancel, rarely enough to cost nothing.
    QElapsedTimer sinceEvents;
    engine.onIdle = [&sinceEvents] {
        if (sinceEvents.isValid() && sinceEvents.elapsed() < 20)
            return;
        QCoreApplication::processEvents();
        sinceEvents.restart();
    };
    m_running = true;
    try {
        // A false return from the run counts as cancelled.
        m_aborted = !m_run(engine);
    } catch (const std::exception& error) {
        // A report that cannot go on (an unreadable picture, a damaged table, a destination that fails).
        m_aborted = true;
        m_failure = QString::fromUtf8(error.what());
    }
    m_running = false;
    m_engine = nullptr;
    m_button->setText(QStringLiteral("OK"));
    if (!m_failure.isEmpty())
        messages::error(this, m_failure);
    m_status->setText(QLatin1Char('\n') + QString::fromLatin1(m_aborted ? CanceledText : CompletedText));
    if (!m_aborted)
        m_closeTimer.start();
}

void TReportForm::buttonClicked()
{
    // During a run the button only aborts; the run ends on its own later.
    if (m_running && m_engine) {
        m_engine->Abort();
        return;
    }
    if (!m_running)
        accept();
}

void TReportForm::reject()
{
    // Escape and the close box cancel a run, and close the window only once it has stopped.
    if (m_running) {
        if (m_engine)
            m_engine->Abort();
        return;
    }
    QDialog::reject();
}

void TReportForm::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        if (m_engine)
            m_engine->Abort();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace printing
