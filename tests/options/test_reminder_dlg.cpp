/*
 * Tests the maintenance reminder window: its fixed text and buttons, how each way out sets the
 * caller's show flag and the shared GoToMaintenance switch, and that RemindIfDue shows nothing
 * when no reminder is due. The dialog takes the show flag by reference and writes back to it.
 * ProgramReminders() is shared by every test, so the switch is set before each case and reset
 * afterwards.
 */
#include "maintenance/ReminderDates.h"
#include "options/TReminderDlg.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

TEST(ReminderDlg, ShowsTheReminderText)
{
    bool show = true;
    TReminderDlg dialog(show);
    EXPECT_EQ(dialog.windowTitle(), "Reminder");
    EXPECT_EQ(
        dialog.Memo1->toPlainText().split('\n'),
        QStringList({"Protect your Data!", "", "We recommend that you BACKUP, REINDEX ",
                     "and PACK your database at least twice a month ", "and every time you enter new data.",
                     "", "If you want to do it now, just click on GoTo ", "Maintenance button."}));
    EXPECT_TRUE(dialog.Memo1->isReadOnly());
    EXPECT_EQ(dialog.OKBtn->text(), "&GoTo Maintenance");
    EXPECT_EQ(dialog.CancelBtn->text(), "&Close");
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
}

// Each way out of the window: what it does to the reminders switch and to GoToMaintenance.
TEST(ReminderDlg, EachButtonSetsTheSwitchesAndTheCloseBoxLeavesThem)
{
    struct Case
    {
        const char* name;
        bool doNotDisplay;
        std::function<void(TReminderDlg&)> leave;
        bool showAfter;
        bool goAfter;
    };
    const std::vector<Case> cases{
        {"GoTo Maintenance", false, [](TReminderDlg& d) { d.OKBtn->click(); }, true, true},
        {"GoTo Maintenance, Do Not Display", true, [](TReminderDlg& d) { d.OKBtn->click(); }, false, true},
        {"Close, Do Not Display", true, [](TReminderDlg& d) { d.CancelBtn->click(); }, false, false},
        {"Esc", false, [](TReminderDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true, false},
        {"close box, Do Not Display", true, [](TReminderDlg& d) { d.close(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool show = true;
        // GoToMaintenance starts true each time so that Cancel or Esc clearing it is visible. The
        // close box leaves both values as they were, even with the box ticked.
        maintenance::ProgramReminders().GoToMaintenance = true;
        TReminderDlg dialog(show);
        dialog.show();
        // Ticking the box clears show only when the window is left through GoTo Maintenance or
        // Close.
        dialog.CheckBox1->setChecked(c.doNotDisplay);
        c.leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(show, c.showAfter);
        EXPECT_EQ(maintenance::ProgramReminders().GoToMaintenance, c.goAfter);
    }
    // Reset so that later tests start with the switch off.
    maintenance::ProgramReminders().GoToMaintenance = false;
}

TEST(ReminderDlg, NothingIsShownWhenNoReminderIsDue)
{
    QTemporaryDir settings;
    // Recording both dates in a fresh folder makes neither reminder due, so RemindIfDue returns
    // false and leaves show as it was.
    maintenance::ProgramReminders().LoadReminderDates(settings.path());
    maintenance::ProgramReminders().RecordBackupDate();
    maintenance::ProgramReminders().RecordMaintenanceDate();
    maintenance::ProgramReminders().GoToMaintenance = false;
    bool show = true;
    EXPECT_FALSE(TReminderDlg::RemindIfDue(show));
    EXPECT_TRUE(show);
}
