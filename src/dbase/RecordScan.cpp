/*
 * Reads the records of a table file one block at a time for a pass over it, either whole into a
 * buffer the pass reuses or, for a few columns, by copying only their bytes out of a mapped
 * window. `columns()` turns field indexes into sorted, merged byte ranges and falls back to whole
 * records when those ranges would cover more than a third of each record. The `RecordBlocks`
 * constructor fixes how many records one block holds from that choice, and `read()` fills the
 * buffer with the next block.
 */
#include "RecordScan.h"

#include "Errors.h"

#include <algorithm>

namespace dbase {

namespace {

// Whole records go through a quarter of a megabyte at a time; a mapping is worth its set-up only when
// larger.
constexpr std::size_t readBlockBytes = 256 * 1024;
constexpr std::size_t mappedBlockBytes = 1024 * 1024;
// Ranges closer than this are copied as one.
constexpr std::uint32_t rangeGap = 16;

} // namespace

RecordParts RecordParts::columns(const DbfHeader& header, const std::vector<std::size_t>& fields)
{
    // The deletion flag at offset 0 is always wanted, so even an empty field list yields one
    // range.
    ByteRanges ranges{{0, 1}};
    for (const std::size_t index : fields) {
        const FieldDescriptor& field = header.fields.at(index);
        ranges.emplace_back(field.offset, field.length);
    }
    std::sort(ranges.begin(), ranges.end());
    RecordParts parts;
    parts.whole = false;
    std::uint64_t bytes = 0;
    for (const auto& [offset, length] : ranges) {
        // Ranges no more than rangeGap bytes apart merge: (0,1) and then (5,10) give 5 <= 0 + 1 +
        // 16, so the range grows to length max(1, 5 + 10 - 0) = 15.
        if (!parts.ranges.empty() &&
            offset <= parts.ranges.back().first + parts.ranges.back().second + rangeGap) {
            auto& last = parts.ranges.back();
            last.second = std::max(last.second, offset + length - last.first);
        } else {
            parts.ranges.emplace_back(offset, length);
        }
    }
    for (const auto& range : parts.ranges)
        bytes += range.second;
    // Copying most of every record out of a mapping costs more than reading it.
    if (bytes * 3 > header.recordLength)
        return everything();
    return parts;
}

RecordBlocks::RecordBlocks(const File& file, const DbfHeader& header, RecordParts parts)
    : file_(file), header_(header), parts_(std::move(parts)), length_(header.recordLength),
      perBlock_(static_cast<std::uint32_t>(
          std::max<std::size_t>(1, (parts_.whole ? readBlockBytes : mappedBlockBytes) / length_)))
{}

RecordBlocks::~RecordBlocks() = default;

std::uint32_t RecordBlocks::read(std::uint32_t first, std::uint32_t last)
{
    first_ = first;
    count_ = first > last ? 0 : std::min(perBlock_, last - first + 1);
    if (count_ == 0)
        return 0;
    const std::size_t size = static_cast<std::size_t>(count_) * length_;
    const std::uint64_t offset = header_.recordOffset(first);
    if (parts_.whole) {
        file_.readInto(offset, size, buffer_);
        return count_;
    }
    // The mapping must lie wholly inside the file, so a short file is reported here.
    if (offset + size > file_.size())
        throw DatabaseError("unexpected end of file in " + file_.path());
    // The buffer grows to a full block at once, so later blocks of the same pass reuse it without
    // growing it again.
    if (buffer_.size() < size)
        buffer_.resize(static_cast<std::size_t>(perBlock_) * length_);
    const FileWindow window(file_, offset, size);
    window.copyRanges(count_, length_, parts_.ranges, buffer_.data());
    return count_;
}

} // namespace dbase
