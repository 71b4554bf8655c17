/*
 * Checks the day counts and reminder dates behind the backup and maintenance reminders. DayCount
 * turns a moment into a fractional day number. A Reminders object, built with a clock function,
 * decides from four such dates whether a reminder is due, and moves the reminder dates it acts on
 * to now. The dates are loaded from and saved to a remind.dat file of four little-endian doubles
 * in a settings folder. CheckReminders answers false until a load has been done.
 */
#include "maintenance/ReminderDates.h"

#include <cstring>
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using maintenance::DayCount;
using maintenance::Reminders;

// The one moment every clock function below returns, so the day counts are repeatable.
const QDateTime now(QDate(2026, 3, 20), QTime(9, 0));

double daysAgo(double days)
{
    // A day count that many days before the fixed moment, with fractions kept.
    return DayCount(now) - days;
}

} // namespace

TEST(ReminderDates, DayCountsStartAtTheEndOf1899)
{
    EXPECT_EQ(DayCount(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // Midnight two days after day zero, plus 18 hours, gives 2 + 18/24 = 2.75.
    EXPECT_EQ(DayCount(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    EXPECT_EQ(DayCount(QDateTime(QDate(2026, 3, 20), QTime(12, 0))), 46101.5);
}

// Which kinds are due, and which reminder dates a check moves to now.
TEST(ReminderDates, CheckRemindersOfEachKindAtMostOnceAWeek)
{
    struct Case
    {
        const char* name;
        maintenance::ReminderDates dates;
        bool due;
        bool backupReminded;
        bool maintenanceReminded;
    };
    // Zero stands for a date that never happened.
    const double never = 0;
    // The dates are, in order, backup, backup reminder, maintenance and maintenance reminder. The
    // cases expect a backup reminder once the backup is at least 14 days old and its last reminder
    // at least 7 days old, and a maintenance reminder at 14 days; 13 days is too soon.
    const Case cases[] = {
        {"never backed up nor maintained", {never, never, never, never}, true, true, true},
        {"backup 20 days ago, its reminder 6 days ago",
         {daysAgo(20), daysAgo(6), daysAgo(1), daysAgo(1)},
         false,
         false,
         false},
        {"backup 20 days ago, its reminder 7 days ago",
         {daysAgo(20), daysAgo(7), daysAgo(1), daysAgo(1)},
         true,
         true,
         false},
        {"reindex yesterday, backup 20 days ago",
         {daysAgo(20), daysAgo(20), daysAgo(1), daysAgo(1)},
         true,
         true,
         false},
        {"backup 13 days ago", {daysAgo(13), daysAgo(13), daysAgo(2), daysAgo(2)}, false, false, false},
        {"maintenance 14 days ago", {daysAgo(1), daysAgo(1), daysAgo(14), daysAgo(14)}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock function replaces the real time, so every check compares against the fixed
        // moment.
        Reminders reminders([] { return now; });
        QTemporaryDir settings;
        // Loading from an empty folder starts the reminders, and the case's dates then overwrite
        // the never values it read.
        reminders.LoadReminderDates(settings.path());
        reminders.dates = c.dates;
        EXPECT_EQ(reminders.CheckReminders(), c.due);
        // A reminder that is given moves its reminder date to exactly now, while the backup and
        // maintenance dates themselves are left as they were.
        EXPECT_EQ(reminders.dates.LastBackupReminder == DayCount(now), c.backupReminded);
        EXPECT_EQ(reminders.dates.LastMaintenanceReminder == DayCount(now), c.maintenanceReminded);
        EXPECT_EQ(reminders.dates.LastBackup, c.dates.LastBackup);
        EXPECT_EQ(reminders.dates.LastMaintenance, c.dates.LastMaintenance);
    }
}

// Whole days are rounded to the nearest: a moment after noon counts as the next day.
TEST(ReminderDates, AMomentAfterNoonCountsAsTheNextDay)
{
    struct Case
    {
        QTime backupTime;
        QTime checkTime;
        bool due;
    };
    // The backup 14 calendar days before, and the check at checkTime: rounding moves both.
    for (const Case& c : {Case{QTime(9, 0), QTime(9, 0), true}, Case{QTime(13, 0), QTime(9, 0), false},
                          Case{QTime(13, 0), QTime(13, 0), true}, Case{QTime(13, 0), QTime(11, 59), false},
                          Case{QTime(13, 0), QTime(12, 1), true}}) {
        SCOPED_TRACE(c.backupTime.toString().toStdString() + " " + c.checkTime.toString().toStdString());
        // The check always falls 14 calendar days after the backup's day; only the two times vary.
        const QDateTime check(QDate(2026, 3, 20), c.checkTime);
        Reminders reminders([&] { return check; });
        QTemporaryDir settings;
        reminders.LoadReminderDates(settings.path());
        // With the backup at 13:00, it rounds up a day. That leaves 13 days to a check at 11:59,
        // which is not due, but 14 once a check at 12:01 rounds up too.
        const double backup = DayCount(QDateTime(QDate(2026, 3, 6), c.backupTime));
        // The maintenance dates are the check moment itself, so only the backup's age decides the
        // result.
        reminders.dates = {backup, backup, DayCount(check), DayCount(check)};
        EXPECT_EQ(reminders.CheckReminders(), c.due);
    }
}

TEST(ReminderDates, TheFileHoldsFourLittleEndianDoublesAndNeverBecomesNow)
{
    QTemporaryDir folder;
    Reminders reminders([] { return now; });
    // Zero means never. The two nonzero values, one of them negative, show that only the zero
    // fields are replaced.
    reminders.dates = {0, 123.25, 0, -1.5};
    // Saving puts now in place of the never dates, in memory as well as in the file, as the reload
    // comparison below shows.
    reminders.SaveReminderDates(folder.path());
    QFile file(folder.filePath("remind.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Four doubles of 8 bytes each make 32.
    ASSERT_EQ(bytes.size(), 32);
    const auto value = [&bytes](int i) {
        // The bytes are read as a little-endian integer and its bits are copied into a double, so
        // the check does not depend on the host's byte order.
        const quint64 raw = qFromLittleEndian<quint64>(bytes.constData() + i * 8);
        double d;
        std::memcpy(&d, &raw, 8);
        return d;
    };
    EXPECT_EQ(value(0), DayCount(now)) << "a backup date still never becomes now";
    EXPECT_EQ(value(1), 123.25);
    EXPECT_EQ(value(2), DayCount(now));
    EXPECT_EQ(value(3), -1.5);

    // A default Reminders object reading the same folder must come back with exactly the saved
    // values.
    Reminders loaded;
    loaded.LoadReminderDates(folder.path());
    EXPECT_EQ(loaded.dates, reminders.dates);
}

TEST(ReminderDates, NoReminderBeforeTheRemindersStart)
{
    Reminders reminders([] { return now; });
    // Before any load the dates read as never, yet no reminder is due until LoadReminderDates has
    // run.
    EXPECT_FALSE(reminders.CheckReminders()) << "never backed up, but the run has not started its reminders";
    QTemporaryDir settings;
    reminders.LoadReminderDates(settings.path());
    EXPECT_TRUE(reminders.CheckReminders());
}

TEST(ReminderDates, AMissingOrShortFileReadsAsNever)
{
    QTemporaryDir folder;
    Reminders reminders;
    reminders.dates = {1, 2, 3, 4};
    // With no file in the folder, the earlier values are replaced by the default all-never dates
    // rather than kept.
    reminders.LoadReminderDates(folder.path());
    EXPECT_EQ(reminders.dates, maintenance::ReminderDates{});
    QFile file(folder.filePath("remind.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 31 bytes is one short of the 32 needed, and the short file is expected to give all-never
    // dates, none of its bytes used.
    file.write(QByteArray(31, '\x40'));
    file.close();
    reminders.dates = {1, 2, 3, 4};
    reminders.LoadReminderDates(folder.path());
    EXPECT_EQ(reminders.dates, maintenance::ReminderDates{});
}

TEST(ReminderDates, ABackupOrMaintenanceSetsItsDateAndItsReminderDate)
{
    Reminders reminders([] { return now; });
    // Recording a backup sets the backup date and its reminder to now and leaves the maintenance
    // pair at zero.
    reminders.RecordBackupDate();
    EXPECT_EQ(reminders.dates, (maintenance::ReminderDates{DayCount(now), DayCount(now), 0, 0}));
    reminders.RecordMaintenanceDate();
    EXPECT_EQ(reminders.dates,
              (maintenance::ReminderDates{DayCount(now), DayCount(now), DayCount(now), DayCount(now)}));
}
