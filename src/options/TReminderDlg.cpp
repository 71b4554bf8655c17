/*
 * Builds the modal reminder window and turns the collector's answer into two switches: the
 * caller's show-reminders flag, bound by reference, and the shared GoToMaintenance flag of
 * maintenance::ProgramReminders(). Both buttons and Esc go through choose(), which writes both
 * switches before it accepts or rejects. RemindIfDue() asks ProgramReminders() whether a reminder
 * is due and runs the window with exec() only then. It reports the shared flag, not exec()'s
 * result.
 */
#include "TReminderDlg.h"

#include "controls/HelpPages.h"
#include "maintenance/ReminderDates.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

const QString TReminderDlg::ReminderText = QStringLiteral("Protect your Data!\n"
                                                          "\n"
                                                          "We recommend that you BACKUP, REINDEX \n"
                                                          "and PACK your database at least twice a month \n"
                                                          "and every time you enter new data.\n"
                                                          "\n"
                                                          "If you want to do it now, just click on GoTo \n"
                                                          "Maintenance button.");

// The reference is kept, not copied, so the caller's bool must outlive the dialog, as it does for
// the stack dialog in RemindIfDue().
TReminderDlg::TReminderDlg(bool& showReminders, QWidget* parent)
    : QDialog(parent), m_showReminders(showReminders)
{
    setObjectName(QStringLiteral("ReminderDlg"));
    setWindowTitle(QStringLiteral("Reminder"));
    setProperty("helpContext", helpContext);
    // Replacing the flags leaves only the dialog frame and the fixed-size hint, so on Windows the
    // window cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Memo1 = new QPlainTextEdit(ReminderText, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: red; font-weight: bold; background: palette(button); }"));
    Memo1->setMinimumSize(380, 160);
    OKBtn = new QPushButton(QStringLiteral("&GoTo Maintenance"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setToolTip(QStringLiteral("Backup or Pack your database Now"));
    // As the default button, Enter chooses GoTo Maintenance.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Close"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Close Reminder Window"));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(QStringLiteral("Display Help On Database Maintenance"));
    CheckBox1 = new QCheckBox(QStringLiteral("Do Not Display"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = new QLabel(
        QStringLiteral("Check this box if you do not want to see this Reminder Window anymore."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QGridLayout(this);
    layout->addWidget(Memo1, 0, 0, 1, 2);
    layout->addWidget(CheckBox1, 1, 0);
    layout->addWidget(Label1, 1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(OKBtn, &QPushButton::clicked, this, [this] { choose(true); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { choose(false); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    OKBtn->setFocus();
    // adjustSize() runs first so that rect() has the layout's size. For example, a 400x260 dialog
    // on an available area centred at (960, 520) has rect().center() (199, 129) and moves to (761,
    // 391). Without a screen the window keeps its default position.
    if (const QScreen* screen = this->screen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Esc is the Close button; the close box leaves both switches as they were.
void TReminderDlg::keyPressEvent(QKeyEvent* event)
{
    // Handled here because QDialog's own Esc would reject without saving the check box.
    if (event->key() == Qt::Key_Escape) {
        choose(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TReminderDlg::choose(bool goToMaintenance)
{
    // Checked means do not show. The flag is written on every choice, so closing with the box
    // unticked sets it back to true.
    m_showReminders = !CheckBox1->isChecked();
    maintenance::ProgramReminders().GoToMaintenance = goToMaintenance;
    if (goToMaintenance)
        accept();
    else
        reject();
}

bool TReminderDlg::RemindIfDue(bool& showReminders, QWidget* parent)
{
    // When nothing is due, no window is shown and showReminders is left untouched.
    if (!maintenance::ProgramReminders().CheckReminders())
        return false;
    TReminderDlg dialog(showReminders, parent);
    dialog.exec();
    return maintenance::ProgramReminders().GoToMaintenance;
}
