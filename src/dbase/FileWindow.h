#pragma once

#include "File.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dbase {

// Byte ranges of a fixed-length record: offset from the record's start and length.
using ByteRanges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A read-only mapping of part of a file. Copying a few bytes of every record out of a mapping touches only
// the memory those bytes lie in, where a read would copy every byte of the file first.
//
// A mapped file that another program cuts short meanwhile would end the process with a bus error on the
// next touch: the copy catches that fault and fails with DatabaseError instead. The copy is the only
// way to the mapped bytes, so no other code ever touches them.
class FileWindow
{
public:
    // Maps size bytes from offset; DatabaseError when the system refuses.
    FileWindow(const File& file, std::uint64_t offset, std::size_t size);
    ~FileWindow();
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    // For count records of recordLength bytes each, the first at offset 0 of the window: the given ranges
    // of every record are copied to the same place of the record in target (count * recordLength bytes);
    // the other bytes of target are left as they were.
    void copyRanges(std::size_t count, std::size_t recordLength, const ByteRanges& ranges,
                    char* target) const;

private:
    const File& file_;
    void* mapping_ = nullptr;
    std::size_t mappedSize_ = 0;
    const char* data_ = nullptr; // the byte at offset
};

// The system's page size, which mappings start at.
std::size_t systemPageSize();
// Copies bytes from or to a mapping of the file at path: a file cut short meanwhile makes it fail with
// DatabaseError instead of a bus error.
void copyMappedBytes(char* to, const char* from, std::size_t size, const std::string& path);

} // namespace dbase
