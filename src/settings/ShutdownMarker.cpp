/*
 * Keeps shut.dat, which tells whether the previous run ended cleanly, through the text-file
 * helpers, and the shut.lck lock by which copies of the program on one settings folder see each
 * other. The marker functions only write or read the file. RunLock opens the lock file with POSIX
 * open and holds an flock on its descriptor until release or destruction.
 */
#include "ShutdownMarker.h"

#include "TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/file.h>
#include <unistd.h>

namespace settings {

namespace {

const QString runningMarker = QStringLiteral("#10*");
const QString cleanMarker = QStringLiteral("@a$)");

QString markerFile(const QString& folder)
{
    return folder + QStringLiteral("/shut.dat");
}

} // namespace

void WriteRunningMarker(const QString& settingsFolder)
{
    WriteTextFile(markerFile(settingsFolder), runningMarker);
}

void WriteCleanMarker(const QString& settingsFolder)
{
    WriteTextFile(markerFile(settingsFolder), cleanMarker);
}

bool WasClosedNormally(const QString& settingsFolder)
{
    const std::optional<QStringList> lines = ReadTextLines(markerFile(settingsFolder));
    // A file that cannot be read counts as a clean close, but an empty one does not.
    if (!lines)
        return true;
    return !lines->isEmpty() && lines->first() == cleanMarker;
}

namespace {

int openLockFile(const QString& path)
{
    // O_CREAT makes the lock file on first use; O_CLOEXEC keeps the descriptor, and with it the
    // lock, from passing into programs this process starts.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

int lockFile(int fd, int operation)
{
    int result;
    // flock is retried when a signal interrupts it; any other failure comes back as non-zero.
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

RunLock::RunLock(const QString& settingsFolder) : m_path(settingsFolder + QStringLiteral("/shut.lck"))
{
    m_fd = openLockFile(m_path);
    if (m_fd < 0)
        return;
    // Alone, the lock can be had exclusively for a moment; then it is shared like every copy's.
    m_anotherCopy = lockFile(m_fd, LOCK_EX | LOCK_NB) != 0;
    // The shared lock is taken whether or not the exclusive one succeeded, and its result is not
    // checked.
    lockFile(m_fd, LOCK_SH);
}

RunLock::~RunLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RunLock::release()
{
    if (m_fd < 0)
        return true;
    ::close(m_fd);
    // Closing drops this copy's lock; m_fd becomes -1 so the destructor does not close it again
    // and a second release returns true.
    m_fd = -1;
    const int probe = openLockFile(m_path);
    // When the file cannot be opened again, this run is taken as the last.
    if (probe < 0)
        return true;
    // A fresh descriptor gets the exclusive lock only when no other copy still holds a shared one.
    const bool last = lockFile(probe, LOCK_EX | LOCK_NB) == 0;
    ::close(probe);
    return last;
}

} // namespace settings
