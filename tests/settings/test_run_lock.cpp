#include "settings/ShutdownMarker.h"
#include "SettingsFolder.h"

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Another copy of the program, as far as the lock goes: a second process that holds the shared lock
// (util-linux's flock) until it is ended.
class OtherCopy
{
public:
    explicit OtherCopy(const QString& lockFile) : m_path(lockFile.toLocal8Bit())
    {
        const QByteArray& path = m_path;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0); // its own group, so that ending it ends what it started
            // --close: only flock itself holds the lock, so that it is gone once flock has been waited for.
            ::execlp("flock", "flock", "--shared", "--close", path.constData(), "sleep", "60",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Held once an exclusive lock can no longer be had; a loaded machine may take seconds to start it.
        for (int i = 0; i < 6000 && !held(path) && running(); ++i)
            ::usleep(10000);
    }
    ~OtherCopy() { end(); }
    // Ends the way a crash ends it: the lock goes with the process.
    void end()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        // Ended once its lock is gone.
        for (int i = 0; i < 6000 && held(m_path); ++i)
            ::usleep(1000);
    }

private:
    bool running() const { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

    static bool held(const QByteArray& path)
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return !free;
    }

    QByteArray m_path;
    pid_t m_pid = -1;
};

class RunLockTest : public SettingsFolderTest
{
};

TEST_F(RunLockTest, AloneTheRunIsTheFirstAndTheLast)
{
    settings::RunLock lock(folder());
    EXPECT_FALSE(lock.anotherCopyRunning());
    EXPECT_TRUE(lock.release());
}

TEST_F(RunLockTest, AnotherCopyIsSeenWhileItRunsAndNotAfterItsEnd)
{
    writeBytes("shut.lck", {});
    OtherCopy other(pathOf("shut.lck"));
    {
        settings::RunLock lock(folder());
        EXPECT_TRUE(lock.anotherCopyRunning());
        EXPECT_FALSE(lock.release()) << "the other copy still runs";
    }
    settings::RunLock lock(folder());
    other.end();
    EXPECT_TRUE(lock.anotherCopyRunning()) << "as it was when this run began";
    EXPECT_TRUE(lock.release()) << "the other copy ended meanwhile";
    settings::RunLock next(folder());
    EXPECT_FALSE(next.anotherCopyRunning());
}

TEST_F(RunLockTest, AFolderWithoutRoomForTheLockKnowsOfNoOtherCopy)
{
    settings::RunLock lock(pathOf("not-there"));
    EXPECT_FALSE(lock.anotherCopyRunning());
    EXPECT_TRUE(lock.release());
}

} // namespace
