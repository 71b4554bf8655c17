#pragma once

#include "MdxFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace dbase {

// How many entries lie under each page of an index file, as far as known: counting a range of keys then
// reads only the pages on the paths to its ends, however many keys the tag holds.
//
// One object per index file is shared by every index object of this process on that file (found by the
// file's identity), and the most recently used ones outlive them: a table opened again, on another tag,
// finds what its earlier opens counted. The counts follow every change this process makes to the file. They
// are good while the file's header, size and time of last change are what this process last left there;
// when another process has changed the file, or a change of ours was abandoned, they are forgotten. Memory is
// bounded: counts are kept for the first maxBlocks blocks of a file, and for files no longer open only up to
// a total.
class MdxCounts
{
public:
    static constexpr std::uint32_t unknown = UINT32_MAX;
    static constexpr std::uint32_t maxBlocks = 1u << 21; // 8 MB of counts, an index file of 2 GB
    using Header = std::array<std::uint8_t, mdx::headerBytes>;
    // The file's size and time of last change.
    struct Stamp
    {
        std::uint64_t size = 0;
        std::int64_t changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The counts of the file with this identity (device, inode).
    static std::shared_ptr<MdxCounts> forFile(std::pair<std::uint64_t, std::uint64_t> identity);

    // Whether the counts describe the file as it is. When they do not, they are forgotten and will
    // describe it from now on. Without a stamp only the header is compared.
    bool adopt(const Header& header, const Stamp* stamp);
    // This process changed the file and kept the counts current: they describe the file as it is now.
    void changed(const Header& header, const Stamp& stamp);
    // Forgets everything; they describe the file as it is now.
    void reset(const Header& header, const Stamp& stamp);

    std::uint32_t get(std::uint32_t page) const;
    void set(std::uint32_t page, std::uint64_t entries);
    // When the count is known: delta entries more (or fewer).
    void add(std::uint32_t page, int delta);
    void forget(std::uint32_t page);
    // The memory the counts take.
    std::size_t bytes() const;

    MdxCounts() = default;
    MdxCounts(const MdxCounts&) = delete;
    MdxCounts& operator=(const MdxCounts&) = delete;

private:
    static std::uint32_t blockOf(std::uint32_t page)
    {
        return (page - mdx::headerPages) / mdx::pagesPerBlock;
    }

    mutable std::mutex mutex_;
    Header header_{};
    Stamp stamp_;
    std::vector<std::uint32_t> entries_; // by block; unknown where not known
};

} // namespace dbase
