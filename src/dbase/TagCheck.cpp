#include "TagCheck.h"

#include "Errors.h"
#include "MdxKeySorter.h"

#include <cstring>
#include <optional>

namespace dbase {

namespace {

// The tag order of the file format: keys as unsigned bytes, reversed for a descending tag, then records.
struct TagOrder
{
    bool descending = false;
    bool operator()(const IndexEntry& a, const IndexEntry& b) const
    {
        const int compared = std::memcmp(a.key.data(), b.key.data(), std::min(a.key.size(), b.key.size()));
        const int order = descending ? -compared : compared;
        return order != 0 ? order < 0 : a.record < b.record;
    }
};

std::string describe(const IndexEntry& entry)
{
    std::string key = entry.key;
    key.erase(key.find_last_not_of(' ') + 1);
    return "record " + std::to_string(entry.record) + " (key \"" + key + "\")";
}

} // namespace

void compareTagWithRecords(MdxIndex& index, const MdxTag& tag, LiveRecords& records,
                           const std::function<void(std::string)>& problem)
{
    const std::string where = "tag " + tag.name + ": ";
    const TagOrder order{tag.descending};
    // The records' entries, sorted in memory of a fixed size, whatever the size of the table.
    constexpr std::size_t sortMemory = 16u << 20;
    MdxKeySorter expected(tag.keyLength, tag.descending, sortMemory, {});
    records.forEach([&](std::uint32_t record, const RecordSource& values) {
        try {
            const std::string key = index.keyOf(tag.name, values);
            if (key.size() == tag.keyLength)
                expected.add(key, record);
        } catch (const std::exception& error) {
            problem(where + "no key for record " + std::to_string(record) + ": " + error.what());
        }
    });

    // The walk refuses entries out of order, so both lists come in tag order and merge in one pass.
    MdxKeySorter::Cursor wanted(expected);
    std::optional<IndexEntry> next;
    const auto advance = [&] {
        std::string_view key;
        std::uint32_t record = 0;
        next.reset();
        if (wanted.next(key, record))
            next = IndexEntry{std::string(key), record};
    };
    const auto missing = [&](const IndexEntry& entry) { problem(where + describe(entry) + " is missing"); };
    advance();
    try {
        index.forEachEntry(tag.name, [&](const IndexEntry& entry) {
            for (; next && order(*next, entry); advance())
                missing(*next);
            if (next && *next == entry)
                advance();
            else
                problem(where + "the entry for " + describe(entry) + " belongs to no live record");
        });
    } catch (const DatabaseError& error) {
        problem(where + error.what());
        return;
    }
    for (; next; advance())
        missing(*next);
}

} // namespace dbase
