#pragma once

#include <functional>
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace printing {

class PageEngine;
class PageSink;

// "Report Status Screen": runs one report into its destination when it is first shown, shows the page
// being printed, and offers Cancel meanwhile. A completed run closes the window after 500 ms; a cancelled
// one shows "Report Canceled!" until OK is pressed.
class TReportForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int closeDelayMs = 500;
    static constexpr char CanceledText[] = "Report Canceled!";
    static constexpr char CompletedText[] = "Report Completed!";

    // run sets up the engine's page and runs the report; with toPrinter the run needs a printer.
    using Run = std::function<bool(PageEngine&)>;
    TReportForm(Run run, PageSink& destination, bool toPrinter, QWidget* parent = nullptr);
    ~TReportForm() override;

    bool aborted() const { return m_aborted; }
    // The failure that ended the run, empty when there was none.
    const QString& failure() const { return m_failure; }

    QLabel* statusLabel() const { return m_status; }
    QPushButton* cancelButton() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void runReport();
    void buttonClicked();

    Run m_run;
    PageSink& m_destination;
    bool m_toPrinter;
    QLabel* m_status = nullptr;
    QPushButton* m_button = nullptr;
    QTimer m_closeTimer;
    PageEngine* m_engine = nullptr;
    bool m_started = false;
    bool m_running = false;
    bool m_aborted = false;
    QString m_failure;
};

} // namespace printing
