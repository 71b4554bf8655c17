#pragma once

#include "DbfHeader.h"
#include "File.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dbase {

// The records of a table file through a shared, writable mapping, while one table object holds the table
// for a batch. Reading and writing a record are copies in memory instead of calls to the system, and what is
// stored reaches the file as it is stored: a killed process loses nothing it stored. Appends map room
// beyond the last record, a megabyte at a time; cutBack() gives back what the records do not use. A
// process killed before that leaves zeros after the end-of-file mark, which every reader ignores.
class MappedRecords
{
public:
    MappedRecords(File& file, const DbfHeader& header);
    ~MappedRecords();
    MappedRecords(const MappedRecords&) = delete;
    MappedRecords& operator=(const MappedRecords&) = delete;

    // count whole records from record first on; DatabaseError when the file ends before.
    void read(std::uint32_t first, std::uint32_t count, std::string& bytes);
    // Stores bytes at offset within record (a whole record, or the part of it that changed), followed by the
    // end-of-file mark when it is a new last record.
    void write(std::uint32_t record, std::size_t offset, std::string_view bytes, bool endOfFile);
    // Bytes 1 to 7 of the header: the update date and the record count.
    void writeDateAndCount(std::string_view bytes);
    // Shortens the file to the records and the end-of-file mark, when appends made it longer.
    void cutBack(std::uint32_t recordCount);

private:
    // Maps the window so that it covers the bytes from to to, growing the file when they lie beyond it.
    char* cover(std::uint64_t from, std::uint64_t to);
    void unmap();

    File& file_;
    const DbfHeader& header_;
    std::uint64_t fileSize_;
    bool grown_ = false;
    void* window_ = nullptr;
    std::uint64_t windowStart_ = 0;
    std::size_t windowSize_ = 0;
    void* head_ = nullptr; // the first page, where the header's count is
};

} // namespace dbase
