#pragma once

#include "DbfHeader.h"
#include "File.h"
#include "FileWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// The bytes of every record a pass over a table needs: the deletion flag and some columns, or everything.
struct RecordParts
{
    bool whole = true;
    ByteRanges ranges; // when not whole: sorted, apart from each other; the flag's byte among them

    static RecordParts everything() { return {}; }
    // The deletion flag and the given columns. Columns that make up much of the record are read whole.
    static RecordParts columns(const DbfHeader& header, const std::vector<std::size_t>& fields);
};

// Records of a table file, read block by block into one buffer that the whole pass reuses: fresh memory is
// costly to map, a buffer reused is not. Whole records are read; a few columns are copied out of a mapping
// of the file, which touches only the memory they lie in. The buffer holds each record at its full length,
// but only the wanted bytes of it are meaningful.
class RecordBlocks
{
public:
    RecordBlocks(const File& file, const DbfHeader& header, RecordParts parts);
    ~RecordBlocks();
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;

    // Reads records first to last, or as many of them as a block holds; returns how many it read.
    std::uint32_t read(std::uint32_t first, std::uint32_t last);
    std::uint32_t first() const { return first_; }
    std::uint32_t count() const { return count_; }
    // Record first() + i of the last read.
    std::string_view record(std::uint32_t i) const
    {
        return std::string_view(buffer_).substr(static_cast<std::size_t>(i) * length_, length_);
    }
    // The same, to be changed in place before it is written elsewhere.
    char* editableRecord(std::uint32_t i) { return buffer_.data() + static_cast<std::size_t>(i) * length_; }

private:
    const File& file_;
    const DbfHeader& header_;
    RecordParts parts_;
    std::size_t length_;
    std::uint32_t perBlock_;
    std::string buffer_;
    std::uint32_t first_ = 0;
    std::uint32_t count_ = 0;
};

// Calls visit(recordNumber, recordBytes) for records 1 to header.recordCount, deleted ones included.
template <class Visit>
void scanRecords(const File& file, const DbfHeader& header, const RecordParts& parts, Visit&& visit)
{
    RecordBlocks blocks(file, header, parts);
    for (std::uint64_t first = 1; first <= header.recordCount;) {
        const std::uint32_t n = blocks.read(static_cast<std::uint32_t>(first), header.recordCount);
        for (std::uint32_t i = 0; i < n; ++i)
            visit(static_cast<std::uint32_t>(first + i), blocks.record(i));
        first += n;
    }
}

} // namespace dbase
