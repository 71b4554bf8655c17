#pragma once

#include <functional>
#include <QDateTime>
#include <QString>

namespace maintenance {

// The four dates of the maintenance reminder: day counts since 30 December 1899, the fraction the time of
// day; 0 means never.
struct ReminderDates
{
    double LastBackup = 0;
    double LastBackupReminder = 0;
    double LastMaintenance = 0;
    double LastMaintenanceReminder = 0;

    bool operator==(const ReminderDates&) const = default;
};

// A moment as such a day count, in local time.
double DayCount(const QDateTime& moment);

// The reminder of the run: its dates ("remind.dat" in the settings folder: the four values as
// little-endian 8-byte doubles, 32 bytes, no header) and whether the collector asked to go to the
// maintenance window.
class Reminders
{
public:
    static inline const QString FileName = QStringLiteral("remind.dat");
    static constexpr int DueAfterDays = 14;
    static constexpr int QuietDays = 7; // at most one reminder of a kind in this many days

    explicit Reminders(std::function<QDateTime()> clock = &QDateTime::currentDateTime);

    // A missing, unreadable or short file reads as never. The reminders of a run start here: before, no
    // reminder is due (a record window without the program around it is never reminded).
    void LoadReminderDates(const QString& settingsFolder);
    bool started() const { return m_started; }
    // Dates still never become now; a file that cannot be written is skipped without a word.
    void SaveReminderDates(const QString& settingsFolder);
    // Whether a reminder is due now (and the reminders have started); each kind that is due has its
    // reminder date set to now.
    bool CheckReminders();
    void RecordBackupDate();
    void RecordMaintenanceDate();

    ReminderDates dates;
    bool GoToMaintenance = false;

private:
    std::function<QDateTime()> m_clock;
    bool m_started = false;
};

// The one reminder of the program's run.
Reminders& ProgramReminders();

} // namespace maintenance
