#include "FileWindow.h"

#include "Errors.h"

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace dbase {

namespace {

// The copy in progress on this thread, if any: a bus error inside it jumps back here. Volatile, so that the
// compiler keeps the store before the copy that only a signal handler reads.
thread_local sigjmp_buf* volatile activeCopy = nullptr;
struct sigaction previousBusAction
{
};

void onBusError(int signal, siginfo_t* info, void* context)
{
    if (sigjmp_buf* copy = activeCopy) {
        activeCopy = nullptr;
        siglongjmp(*copy, 1);
    }
    // Not ours: whoever handled it before does, or the default action ends the process when the faulting
    // access is repeated on return.
    if (previousBusAction.sa_flags & SA_SIGINFO) {
        previousBusAction.sa_sigaction(signal, info, context);
    } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
    } else {
        ::sigaction(SIGBUS, &previousBusAction, nullptr);
    }
}

void installBusHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action
        {
        };
        action.sa_sigaction = onBusError;
        // Not blocked while it runs: the jump out of it then needs no signal mask restored, and a copy
        // saves none, which would cost a call to the system each time.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousBusAction);
    });
}

// Plain copies only: a fault leaves this function by a jump, past no destructor.
[[gnu::noinline]] void copyEveryRecord(const char* from, std::size_t count, std::size_t recordLength,
                                       const std::pair<std::uint32_t, std::uint32_t>* ranges,
                                       std::size_t rangeCount, char* to)
{
    for (std::size_t record = 0; record < count; ++record) {
        const std::size_t at = record * recordLength;
        for (std::size_t r = 0; r < rangeCount; ++r)
            std::memcpy(to + at + ranges[r].first, from + at + ranges[r].first, ranges[r].second);
    }
}

[[gnu::noinline]] void copyBytes(char* to, const char* from, std::size_t size)
{
    std::memcpy(to, from, size);
}

[[noreturn]] void cutShort(const std::string& path)
{
    throw DatabaseError("the file " + path + " was cut short by another program while it was in use");
}

} // namespace

std::size_t systemPageSize()
{
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

void copyMappedBytes(char* to, const char* from, std::size_t size, const std::string& path)
{
    installBusHandler();
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0)
        cutShort(path);
    activeCopy = &jump;
    copyBytes(to, from, size);
    activeCopy = nullptr;
}

FileWindow::FileWindow(const File& file, std::uint64_t offset, std::size_t size) : file_(file)
{
    installBusHandler();
    const std::uint64_t start = offset / systemPageSize() * systemPageSize();
    mappedSize_ = static_cast<std::size_t>(offset - start) + size;
    // Populated at once: one call maps every page instead of a fault for each.
    mapping_ = ::mmap(nullptr, mappedSize_, PROT_READ, MAP_SHARED | MAP_POPULATE, file.descriptor(),
                      static_cast<off_t>(start));
    if (mapping_ == MAP_FAILED)
        throw DatabaseError("cannot map " + file.path() + ": " + std::strerror(errno));
    data_ = static_cast<const char*>(mapping_) + (offset - start);
}

FileWindow::~FileWindow()
{
    ::munmap(mapping_, mappedSize_);
}

void FileWindow::copyRanges(std::size_t count, std::size_t recordLength, const ByteRanges& ranges,
                            char* target) const
{
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0)
        cutShort(file_.path());
    activeCopy = &jump;
    copyEveryRecord(data_, count, recordLength, ranges.data(), ranges.size(), target);
    activeCopy = nullptr;
}

} // namespace dbase
