/*
 * Wraps one POSIX file descriptor. Positioned reads and writes loop until every byte has moved,
 * retrying interrupted calls, and turn any other failure into a DatabaseError that names the path
 * and the system's error text. Single-byte locks use open-file-description fcntl locks: tryLock
 * never waits, lockWaiting polls it with growing sleeps until a deadline, and lockedElsewhere asks
 * the system about a range. One File owns the descriptor at a time: a move hands it over and
 * leaves -1 behind, and close or destruction releases it.
 */
#include "File.h"

#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace dbase {

File::File(const std::string& path, Mode mode) : path_(path)
{
    // O_CLOEXEC keeps the descriptor out of any program this process later executes.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::Create:
        // Create empties an existing file. The mode 0666 only matters when the file is new, and
        // the process umask still narrows it.
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    fd_ = ::open(path.c_str(), flags, 0666);
    if (fd_ < 0)
        fail("cannot open");
    // fail throws, so writable_ is set only once the open has succeeded.
    writable_ = mode != Mode::ReadOnly;
}

File File::openExisting(const std::string& path)
{
    File file;
    file.path_ = path;
    file.fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Read-write is tried first. Only permission and read-only-filesystem errors fall back to
    // read-only, which leaves writable_ false. Any other error, such as a missing file, fails with
    // the errno of the first open.
    file.writable_ = file.fd_ >= 0;
    if (file.fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd_ < 0)
        file.fail("cannot open");
    return file;
}

File::~File()
{
    close();
}

// The source is left with -1, so its destructor and close() release nothing.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), writable_(other.writable_), path_(std::move(other.path_))
{}

File& File::operator=(File&& other) noexcept
{
    // Without this check a self-move would close the descriptor and then take back -1, losing the
    // file.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        writable_ = other.writable_;
        path_ = std::move(other.path_);
    }
    return *this;
}

void File::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Calling close twice is harmless, and an error from ::close is not reported.
    fd_ = -1;
}

void File::fail(const char* what) const
{
    // The text comes from errno, so fail must run before anything else can change errno.
    throw DatabaseError(std::string(what) + " " + path_ + ": " + std::strerror(errno));
}

std::uint64_t File::size() const
{
    struct stat st
    {
    };
    if (::fstat(fd_, &st) != 0)
        fail("cannot examine");
    return static_cast<std::uint64_t>(st.st_size);
}

std::pair<std::uint64_t, std::uint64_t> File::identity() const
{
    struct stat st
    {
    };
    if (::fstat(fd_, &st) != 0)
        fail("cannot examine");
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string File::readSome(std::uint64_t offset, std::size_t size) const
{
    std::string bytes;
    readSomeInto(offset, size, bytes);
    return bytes;
}

void File::readSomeInto(std::uint64_t offset, std::size_t size, std::string& bytes) const
{
    // The buffer is sized up front, and pread may fill only part of it per call.
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot read");
        }
        // A return of 0 is end of file. For a 100-byte file read at offset 90 for 20 bytes, done
        // stops at 10 and the buffer shrinks to 10.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
}

std::string File::read(std::uint64_t offset, std::size_t size) const
{
    std::string bytes;
    readInto(offset, size, bytes);
    return bytes;
}

void File::readInto(std::uint64_t offset, std::size_t size, std::string& bytes) const
{
    readSomeInto(offset, size, bytes);
    if (bytes.size() != size)
        throw DatabaseError("unexpected end of file in " + path_);
}

void File::write(std::uint64_t offset, std::string_view bytes)
{
    std::size_t done = 0;
    // pwrite may store fewer bytes than asked, so the loop resumes at offset + done.
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
}

void File::truncate(std::uint64_t size)
{
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        fail("cannot truncate");
}

void File::sync()
{
    if (::fdatasync(fd_) != 0)
        fail("cannot flush");
}

// The result is ignored: this only starts writeback and promises nothing.
void File::startWriteback(std::uint64_t offset, std::uint64_t size)
{
    ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

void File::rename(const std::string& newPath)
{
    if (::rename(path_.c_str(), newPath.c_str()) != 0)
        fail(("cannot rename to " + newPath + ":").c_str());
    // path_ changes only after a successful rename, so a failure message still names the old path.
    path_ = newPath;
}

bool fileExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void syncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "a.dbf" gives ".", "/a.dbf" gives "/", and "data/a.dbf" gives "data".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped without an error, and the result of fsync is not
    // checked.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

namespace {

bool setLock(int fd, short type, std::uint64_t offset)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    // l_len 1 covers exactly one byte. F_OFD_SETLK fails at once on a conflict and leaves the
    // cause in errno for the caller.
    lock.l_len = 1;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        return false;
    }
    return true;
}

} // namespace

bool File::tryLock(std::uint64_t offset, bool exclusive)
{
    if (setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, offset))
        return true;
    // Both EAGAIN and EACCES can report a lock held elsewhere. Any other error throws.
    if (errno == EAGAIN || errno == EACCES)
        return false;
    fail("cannot lock");
}

void File::lockWaiting(std::uint64_t offset, bool exclusive, std::chrono::milliseconds timeout,
                       const char* busyMessage)
{
    // fcntl has no timed wait; short sleeps that grow keep a brief conflict cheap and a long one bounded.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Sleeps run 50, 100, 200 … 3200 µs, then stay at 5000 µs. The deadline is checked only after
    // a failed try, so even a zero timeout makes one attempt.
    auto pause = std::chrono::microseconds(50);
    while (!tryLock(offset, exclusive)) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw LockError(std::string(busyMessage) + ": " + path_);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

void File::unlock(std::uint64_t offset)
{
    // A failure to unlock is ignored.
    setLock(fd_, F_UNLCK, offset);
}

std::optional<std::uint64_t> File::lockedElsewhere(std::uint64_t offset, std::uint64_t length) const
{
    struct flock lock
    {
    };
    // Asking about a write lock finds conflicts with both shared and exclusive locks. Locks held
    // by this same description never conflict, so they are not reported.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = static_cast<off_t>(length);
    while (::fcntl(fd_, F_OFD_GETLK, &lock) != 0) {
        if (errno != EINTR)
            fail("cannot examine the locks of");
    }
    if (lock.l_type == F_UNLCK)
        return std::nullopt;
    // The lock found may start before offset. With one held from byte 10 to 20 and a query from
    // 15, this returns 15.
    return std::max<std::uint64_t>(offset, static_cast<std::uint64_t>(lock.l_start));
}

} // namespace dbase
