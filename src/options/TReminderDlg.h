#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Reminder": a backup or a reindex and pack is due. The collector can go straight to the maintenance
// window, and can switch the reminders off.
class TReminderDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 28;
    static const QString ReminderText;

    // showReminders is the database-level setting the check box switches off.
    explicit TReminderDlg(bool& showReminders, QWidget* parent = nullptr);

    // The check of the run's reminder dates when the record window closes: shows the window when a
    // reminder is due. True when the collector chose to go to the maintenance window.
    static bool RemindIfDue(bool& showReminders, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* OKBtn;     // "&GoTo Maintenance"
    QPushButton* CancelBtn; // "&Close"
    QPushButton* HelpBtn;
    QCheckBox* CheckBox1; // "Do Not Display"
    QLabel* Label1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(bool goToMaintenance);

    bool& m_showReminders;
};
