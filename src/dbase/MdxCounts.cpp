/*
 * Keeps one shared MdxCounts per file identity in a process-wide registry. forFile returns the
 * live object for an identity, or a new empty one, and moves it to the front of a recently-used
 * list whose strong references let counts outlive their index objects up to keptBytes. Each object
 * guards its per-block counts with its own mutex, and adopt, changed and reset tie them to a
 * header and a stamp.
 */
#include "MdxCounts.h"

#include <algorithm>
#include <list>
#include <map>

namespace dbase {

namespace {

// Files whose counts stay after their last index object closed: the most recently used ones, as long as
// their counts take no more than this together. A program opens many small tables beside its large one.
constexpr std::size_t keptBytes = 8u << 20;

struct Registry
{
    std::mutex mutex;
    // Weak references keep nothing alive. An entry expires once neither an index object nor the
    // recent list holds its counts.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::weak_ptr<MdxCounts>> files;
    // Strong references, most recently requested first. Only these keep counts alive after every
    // index object on the file has closed.
    std::list<std::shared_ptr<MdxCounts>> recent;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

std::shared_ptr<MdxCounts> MdxCounts::forFile(std::pair<std::uint64_t, std::uint64_t> identity)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    // operator[] inserts an empty weak_ptr for an identity not yet seen. lock() yields null for
    // that and for an expired entry, and both get a fresh object.
    std::shared_ptr<MdxCounts> counts = r.files[identity].lock();
    if (!counts) {
        counts = std::make_shared<MdxCounts>();
        r.files[identity] = counts;
    }
    r.recent.remove(counts);
    r.recent.push_front(counts);
    std::size_t bytes = 0;
    // Sums sizes from the most recent on. Once the total passes keptBytes, every later entry is
    // dropped, but the first one, just requested, always stays. Example with 5, 2 and 3 MB: the
    // totals are 5, 7 and 10, so the third entry goes.
    for (auto kept = r.recent.begin(); kept != r.recent.end();) {
        bytes += (*kept)->bytes();
        kept = bytes > keptBytes && kept != r.recent.begin() ? r.recent.erase(kept) : std::next(kept);
    }
    // Prunes identities whose counts nobody holds any more, including those just dropped from
    // recent if no index object still uses them.
    std::erase_if(r.files, [](const auto& file) { return file.second.expired(); });
    return counts;
}

bool MdxCounts::adopt(const Header& header, const Stamp* stamp)
{
    const std::lock_guard lock(mutex_);
    // Still valid when the header matches and the stamp is either not given or equal. Without a
    // stamp, stamp_ is left as it was.
    if (header == header_ && (!stamp || *stamp == stamp_))
        return true;
    header_ = header;
    if (stamp)
        stamp_ = *stamp;
    entries_.clear();
    // Releases the memory as well, since bytes() measures capacity and the registry's budget goes
    // by it.
    entries_.shrink_to_fit();
    return false;
}

void MdxCounts::changed(const Header& header, const Stamp& stamp)
{
    const std::lock_guard lock(mutex_);
    // Unlike reset, this keeps entries_: the caller has kept them current while it changed the
    // file.
    header_ = header;
    stamp_ = stamp;
}

void MdxCounts::reset(const Header& header, const Stamp& stamp)
{
    const std::lock_guard lock(mutex_);
    header_ = header;
    stamp_ = stamp;
    entries_.clear();
    entries_.shrink_to_fit();
}

std::uint32_t MdxCounts::get(std::uint32_t page) const
{
    const std::lock_guard lock(mutex_);
    // Blocks count from the end of the header pages. Example: page 4 is block 0 and page 10 is
    // block 3.
    const std::uint32_t block = blockOf(page);
    // A block beyond the vector has never been set, so it reads as unknown.
    return block < entries_.size() ? entries_[block] : unknown;
}

void MdxCounts::set(std::uint32_t page, std::uint64_t entries)
{
    const std::lock_guard lock(mutex_);
    const std::uint32_t block = blockOf(page);
    // Counts past maxBlocks are not kept. A count of unknown or more cannot be stored, because
    // that value marks an absent count.
    if (block >= maxBlocks || entries >= unknown)
        return;
    if (block >= entries_.size())
        entries_.resize(std::max<std::size_t>(block + 1, entries_.size() * 5 / 4), unknown);
    entries_[block] = static_cast<std::uint32_t>(entries);
}

void MdxCounts::add(std::uint32_t page, int delta)
{
    const std::lock_guard lock(mutex_);
    const std::uint32_t block = blockOf(page);
    if (block >= entries_.size() || entries_[block] == unknown)
        return;
    std::uint32_t& entries = entries_[block];
    // Computed in 64 bits, so a negative delta cannot wrap the unsigned count.
    const std::int64_t changed = static_cast<std::int64_t>(entries) + delta;
    // A count this cannot be is no longer trusted.
    entries = changed < 0 || changed >= unknown ? unknown : static_cast<std::uint32_t>(changed);
}

std::size_t MdxCounts::bytes() const
{
    const std::lock_guard lock(mutex_);
    return entries_.capacity() * sizeof(std::uint32_t);
}

void MdxCounts::forget(std::uint32_t page)
{
    const std::lock_guard lock(mutex_);
    const std::uint32_t block = blockOf(page);
    if (block < entries_.size())
        entries_[block] = unknown;
}

} // namespace dbase
