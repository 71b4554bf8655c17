/*
 * Keeps two shared, writable mappings of a table file. head_ is the first page, used for the
 * header's date and count. window_ moves over the record bytes, and cover() remaps it whenever a
 * request falls outside it. Reads check the known size and never grow the file, while writes
 * through cover may extend it, and cutBack later truncates it to the records. Every copy goes
 * through copyMappedBytes, so a file another program shortens yields a DatabaseError instead of a
 * bus error.
 */
#include "MappedRecords.h"

#include "Errors.h"
#include "FileWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>

namespace dbase {

namespace {

// The smallest window mapped, so that a run of nearby records reuses one mapping.
constexpr std::size_t windowBytes = 4 * 1024 * 1024;
// Appends grow the file by this much at a time.
constexpr std::uint64_t growBytes = 1024 * 1024;

void* mapShared(const File& file, std::uint64_t offset, std::size_t size)
{
    void* mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.descriptor(),
                           static_cast<off_t>(offset));
    if (mapping == MAP_FAILED)
        throw DatabaseError("cannot map " + file.path() + ": " + std::strerror(errno));
    return mapping;
}

} // namespace

MappedRecords::MappedRecords(File& file, const DbfHeader& header)
    : file_(file), header_(header), fileSize_(file.size())
{
    // The header's fixed part must exist before the first page is mapped and written through
    // head_.
    if (fileSize_ < DbfHeader::fixedSize)
        throw DatabaseError("unexpected end of file in " + file.path());
    head_ = mapShared(file_, 0, systemPageSize());
}

MappedRecords::~MappedRecords()
{
    unmap();
    ::munmap(head_, systemPageSize());
}

void MappedRecords::unmap()
{
    if (window_)
        ::munmap(window_, windowSize_);
    window_ = nullptr;
    windowSize_ = 0;
}

char* MappedRecords::cover(std::uint64_t from, std::uint64_t to)
{
    // The file grows a megabyte beyond the needed end, so that later appends rarely truncate
    // again. A size of 10,000 and a to of 10,040 give 1,058,616.
    if (to > fileSize_) {
        const std::uint64_t size = to + growBytes;
        file_.truncate(size);
        fileSize_ = size;
        grown_ = true;
    }
    // A remap is needed when there is no window or when either end of the request lies outside the
    // current one.
    if (!window_ || from < windowStart_ || to > windowStart_ + windowSize_) {
        unmap();
        const std::size_t page = systemPageSize();
        windowStart_ = from / page * page;
        // With 4096-byte pages, from 10,000 starts the window at 8192. With a file size of
        // 1,058,616, the window is min(4 MiB, 1,050,424) = 1,050,424 bytes.
        windowSize_ = static_cast<std::size_t>(std::min<std::uint64_t>(
            std::max<std::uint64_t>(windowBytes, to - windowStart_), fileSize_ - windowStart_));
        window_ = mapShared(file_, windowStart_, windowSize_);
    }
    return static_cast<char*>(window_) + (from - windowStart_);
}

void MappedRecords::read(std::uint32_t first, std::uint32_t count, std::string& bytes)
{
    const std::uint64_t from = header_.recordOffset(first);
    const std::uint64_t size = std::uint64_t(count) * header_.recordLength;
    // This check runs before cover, so a read past the end throws instead of growing the file.
    if (from + size > fileSize_)
        throw DatabaseError("unexpected end of file in " + file_.path());
    bytes.resize(static_cast<std::size_t>(size));
    copyMappedBytes(bytes.data(), cover(from, from + size), bytes.size(), file_.path());
}

void MappedRecords::write(std::uint32_t record, std::size_t offset, std::string_view bytes, bool endOfFile)
{
    const std::uint64_t from = header_.recordOffset(record);
    // When the record is new and last, the window covers one more byte so that the end-of-file
    // mark lands inside it.
    char* at = cover(from, from + header_.recordLength + (endOfFile ? 1 : 0));
    copyMappedBytes(at + offset, bytes.data(), bytes.size(), file_.path());
    if (endOfFile)
        copyMappedBytes(at + header_.recordLength, &DbfHeader::endOfFile, 1, file_.path());
}

void MappedRecords::writeDateAndCount(std::string_view bytes)
{
    // Offset 1 skips the header's first byte; bytes 1 to 7 hold the date and the count.
    copyMappedBytes(static_cast<char*>(head_) + 1, bytes.data(), bytes.size(), file_.path());
}

void MappedRecords::cutBack(std::uint32_t recordCount)
{
    // Without earlier growth the file already ends at its records.
    if (!grown_)
        return;
    // The window is dropped first, so that no mapping reaches past the new end.
    unmap();
    DbfHeader counted = header_;
    counted.recordCount = recordCount;
    // The new size is the end of recordCount records plus one byte for the end-of-file mark.
    fileSize_ = counted.endOfRecords() + 1;
    file_.truncate(fileSize_);
    grown_ = false;
}

} // namespace dbase
