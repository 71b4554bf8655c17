#pragma once

#include <QString>

namespace settings {

// "shut.dat" in the settings folder tells whether the previous run ended cleanly: it holds "#10*" while
// the program runs and "@a$)" after a clean end, with no line end. Write failures are ignored: the marker
// only serves a warning.

void WriteRunningMarker(const QString& settingsFolder);
void WriteCleanMarker(const QString& settingsFolder);
// False only when the file exists and its first line is not exactly the clean marker; a missing or
// unreadable file gives no warning.
bool WasClosedNormally(const QString& settingsFolder);

// Every copy of the program that runs on a settings folder holds a shared lock on "shut.lck" there for the
// whole run, so that a marker left saying "running" is told apart: another copy is still running, or the
// run that wrote it crashed. The lock goes with the process, however it ends.
class RunLock
{
public:
    // Takes the lock; a folder that cannot hold the lock file gives a lock that knows of no other copy.
    explicit RunLock(const QString& settingsFolder);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Whether another copy held the lock when this one took it.
    bool anotherCopyRunning() const { return m_anotherCopy; }
    // Lets the lock go; true when no other copy holds it any more, so this run was the last one.
    bool release();

private:
    QString m_path;
    int m_fd = -1;
    bool m_anotherCopy = false;
};

} // namespace settings
