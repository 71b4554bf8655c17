/*
 * Moves whole buffers with pread and pwrite, looping until every byte has gone or the system
 * refuses, and adds two memory hints: returning freed heap to the system under glibc, and asking
 * for transparent huge pages.
 */
#include "MdxFileIo.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace dbase::mdx {

namespace {

// transfer receives the bytes done so far and the file offset to continue at, and returns what it
// moved or -1.
template <class Transfer>
bool transferFully(std::size_t size, std::uint64_t offset, Transfer&& transfer)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = transfer(done, static_cast<off_t>(offset + done));
        // An interrupted call is retried at the same position, without counting as a failure.
        if (moved < 0 && errno == EINTR)
            continue;
        // A transfer of zero bytes means a read reached end of file first. It is reported as EIO,
        // so callers always find errno set. Example: reading 1024 bytes where 600 remain gives
        // 600, then 0, then false.
        if (moved <= 0) {
            if (moved == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace

bool writeFully(int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    return transferFully(size, offset, [&](std::size_t done, off_t at) {
        return ::pwrite(fd, bytes + done, size - done, at);
    });
}

bool readFully(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<unsigned char*>(data);
    return transferFully(
        size, offset, [&](std::size_t done, off_t at) { return ::pread(fd, bytes + done, size - done, at); });
}

// Does nothing under other C libraries.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void adviseLargePages(void* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounds the start up and the end down to whole system pages inside the buffer. Example with
    // 4096-byte pages: data 0x1010 and size 0x3000 advise 0x2000 to 0x4000. The call's result is
    // ignored.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace dbase::mdx
