/*
 * Keeps the backup and maintenance reminder dates for a run. DayCount turns a moment into a
 * fractional day count in local time. LoadReminderDates reads the four values from the settings
 * folder and starts the reminders. SaveReminderDates writes them back after filling never-set
 * backup and maintenance dates with now. CheckReminders compares whole days against DueAfterDays
 * and QuietDays, stamping each reminder it fires, and returns false until a load has run. The
 * clock is injected at construction, and ProgramReminders hands out one shared instance using the
 * default clock.
 */
#include "ReminderDates.h"

#include <cmath>
#include <cstring>
#include <QDate>
#include <QFile>
#include <QtEndian>

namespace maintenance {

namespace {

constexpr int valueCount = 4;
// Four values of 8 bytes each make 32 bytes, the only size a load accepts and the size every save
// writes.
constexpr qint64 fileSize = valueCount * 8;

// Nearest whole day, ties to even: a moment after noon counts as the next day.
double wholeDay(double value)
{
    return std::nearbyint(value);
}

} // namespace

double DayCount(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    // The reference date's Julian day is computed once. Subtracting it makes that date day 0, so
    // 31 December 1899 at 18:00 gives 1 + 64'800'000 / 86'400'000 = 1.75.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    return static_cast<double>(local.date().toJulianDay() - epoch) +
           static_cast<double>(local.time().msecsSinceStartOfDay()) / 86'400'000.0;
}

Reminders::Reminders(std::function<QDateTime()> clock) : m_clock(std::move(clock)) {}

void Reminders::LoadReminderDates(const QString& settingsFolder)
{
    // Set before any read, so a missing or short file still starts the reminders, with every date
    // at zero.
    m_started = true;
    // Clears earlier values, so a failed read leaves never rather than the dates of a previous
    // load.
    dates = {};
    QFile file(settingsFolder + '/' + FileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(fileSize);
    if (bytes.size() != fileSize)
        return;
    double values[valueCount];
    for (int i = 0; i < valueCount; ++i) {
        // Each value is read as a little-endian 64-bit integer and its bits are copied into a
        // double, so the file reads the same on any host byte order.
        const quint64 raw = qFromLittleEndian<quint64>(bytes.constData() + i * 8);
        std::memcpy(&values[i], &raw, 8);
    }
    dates = {values[0], values[1], values[2], values[3]};
}

void Reminders::SaveReminderDates(const QString& settingsFolder)
{
    const double now = DayCount(m_clock());
    // Only the backup and maintenance dates are filled. Reminder dates left at 0 round to day 0,
    // which never holds a reminder back.
    if (dates.LastBackup == 0)
        dates.LastBackup = now;
    if (dates.LastMaintenance == 0)
        dates.LastMaintenance = now;
    const double values[valueCount] = {dates.LastBackup, dates.LastBackupReminder, dates.LastMaintenance,
                                       dates.LastMaintenanceReminder};
    QByteArray bytes(fileSize, '\0');
    for (int i = 0; i < valueCount; ++i) {
        quint64 raw = 0;
        std::memcpy(&raw, &values[i], 8);
        qToLittleEndian<quint64>(raw, bytes.data() + i * 8);
    }
    QFile file(settingsFolder + '/' + FileName);
    // A file that cannot be opened is skipped and the dates stay only in memory.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

bool Reminders::CheckReminders()
{
    if (!m_started)
        return false;
    const double now = DayCount(m_clock());
    // Both sides are rounded before subtracting. With now = 45010.6, today is 45011, and a backup
    // at 44996.4 rounds to 44996. The difference is 15 ≥ 14, so the backup reminder is due if its
    // last reminder rounds to 45004 or earlier.
    const double today = wholeDay(now);
    bool due = false;
    // The two kinds are checked independently. Each due kind gets the unrounded now as its
    // reminder date, which keeps it quiet for the next QuietDays.
    if (today - wholeDay(dates.LastBackup) >= DueAfterDays &&
        today - wholeDay(dates.LastBackupReminder) >= QuietDays) {
        dates.LastBackupReminder = now;
        due = true;
    }
    if (today - wholeDay(dates.LastMaintenance) >= DueAfterDays &&
        today - wholeDay(dates.LastMaintenanceReminder) >= QuietDays) {
        dates.LastMaintenanceReminder = now;
        due = true;
    }
    return due;
}

void Reminders::RecordBackupDate()
{
    // Stamping the reminder date too means no backup reminder can fire before DueAfterDays have
    // passed again.
    dates.LastBackup = dates.LastBackupReminder = DayCount(m_clock());
}

void Reminders::RecordMaintenanceDate()
{
    dates.LastMaintenance = dates.LastMaintenanceReminder = DayCount(m_clock());
}

Reminders& ProgramReminders()
{
    // A function-local static is created on the first call and then shared by every caller.
    static Reminders reminders;
    return reminders;
}

} // namespace maintenance
