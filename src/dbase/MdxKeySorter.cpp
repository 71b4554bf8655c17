/*
 * Sorts fixed-length keys, each paired with a record number, into tag order, and moves work to
 * disk once a memory budget is reached. add appends each entry to one flat buffer as the key bytes
 * followed by a four-byte record number, and it tracks whether the input already arrives in order.
 * When the buffer plus its sorting overhead reaches the budget, spill sorts the buffer and appends
 * it as a run to an unlinked temporary file. A Cursor merges every run with the sorted entries
 * still in memory through a heap of RunReaders, and merge and distinctKeys are built on it.
 * Without any spill, the Cursor walks the in-memory order directly.
 */
#include "MdxKeySorter.h"

#include "Errors.h"
#include "MdxFileIo.h"
#include "MdxFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

namespace dbase {

namespace {

// Each file run is read back in chunks of at most this many bytes, or one entry if an entry is
// larger.
constexpr std::size_t readBufferBytes = 64 * 1024;
// spill gathers entries into a buffer of at most this size before each write to the temporary
// file.
constexpr std::size_t writeBufferBytes = 1024 * 1024;

// The record number stored right after the key bytes of an entry.
std::uint32_t recordOf(const char* item, std::size_t keyLength)
{
    return mdx::get32(reinterpret_cast<const std::uint8_t*>(item + keyLength));
}

// While sorting: an entry's first eight key bytes as a number in tag order, and the entry's place.
struct SortSlot
{
    std::uint64_t prefix;
    std::uint32_t index;
};
// Keys no longer than this are ordered by their prefix alone.
constexpr std::size_t prefixBytes = 8;
// What an entry in memory takes besides itself while it is sorted: its slot and its place in the order.
constexpr std::size_t sortingBytes = sizeof(SortSlot) + sizeof(std::uint32_t);
// The public overhead figure must match four bytes of record number plus sortingBytes, which pins
// SortSlot at 16 bytes including its padding.
static_assert(MdxKeySorter::entryOverhead == 4 + sortingBytes);

// Packs the first eight key bytes most significant first, so comparing prefixes as numbers agrees
// with memcmp on those bytes, and pads a shorter key with zero bytes. For a descending tag the
// bits are inverted, which reverses the order: bytes 01 02 give 0x0102000000000000, and its
// complement sorts before the complement of 01 01.
std::uint64_t prefixOf(const char* key, std::size_t keyLength, bool descending)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < prefixBytes; ++i)
        prefix = prefix << 8 | (i < keyLength ? static_cast<unsigned char>(key[i]) : 0u);
    return descending ? ~prefix : prefix;
}

} // namespace

// One sorted source of the merge: a run in the temporary file, or the sorted entries still in memory.
class MdxKeySorter::RunReader
{
public:
    // A file run loads its first chunk at once, so current() is valid straight away.
    RunReader(const MdxKeySorter& sorter, const Run& run) : sorter_(sorter), run_(run) { refill(); }
    // The in-memory source walks order_, which must already be sorted; left_ counts down from its
    // size.
    explicit RunReader(const MdxKeySorter& sorter)
        : sorter_(sorter), inMemory_(true), left_(sorter.order_.size())
    {}

    bool done() const { return left_ == 0; }
    const char* current() const
    {
        // The entry sits at position size - left_ of order_: with 5 entries and left_ 2, it is
        // order_[3], the fourth.
        if (inMemory_)
            return sorter_.memory_.data() +
                   static_cast<std::size_t>(sorter_.order_[sorter_.order_.size() - left_]) *
                       sorter_.recordBytes();
        return buffer_.data() + position_;
    }
    // A file run fetches its next chunk only when the buffer is used up and entries remain, so a
    // pointer from current() stays valid until the following refill.
    void next()
    {
        --left_;
        if (inMemory_)
            return;
        position_ += sorter_.recordBytes();
        if (position_ == buffer_.size() && read_ < run_.entries)
            refill();
    }

private:
    // Reads as many whole entries as fit in readBufferBytes, at least one, but no more than the
    // run still holds. With 14-byte entries a chunk holds 4681 entries, so a run of 10000 is read
    // as 4681, 4681 and 638. left_ grows by the count because it counts buffered entries not yet
    // passed.
    void refill()
    {
        const std::size_t size = sorter_.recordBytes();
        const std::uint64_t count =
            std::min<std::uint64_t>(std::max<std::size_t>(readBufferBytes / size, 1), run_.entries - read_);
        buffer_.resize(static_cast<std::size_t>(count) * size);
        // The run's start in the file plus the entries already read.
        const std::uint64_t offset = run_.offset + read_ * size;
        if (!mdx::readFully(sorter_.fd_, buffer_.data(), buffer_.size(), offset))
            throw DatabaseError(std::string("Cannot read the temporary sort file: ") + std::strerror(errno));
        read_ += count;
        left_ += count;
        position_ = 0;
    }

    const MdxKeySorter& sorter_;
    // Start offset and entry count of this run in the temporary file; the in-memory source does
    // not use them.
    Run run_{0, 0};
    bool inMemory_ = false;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::uint64_t read_ = 0;
    std::uint64_t left_ = 0;
};

// A budget below 4096 bytes is raised to 4096.
MdxKeySorter::MdxKeySorter(std::size_t keyLength, bool descending, std::size_t memoryBytes,
                           std::string temporaryFolder)
    : keyLength_(keyLength), descending_(descending), memoryBytes_(std::max<std::size_t>(memoryBytes, 4096)),
      temporaryFolder_(std::move(temporaryFolder))
{}

// Closing the descriptor also frees the temporary file, since it was unlinked right after it was
// created.
MdxKeySorter::~MdxKeySorter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Compares key bytes as unsigned bytes, reversed for a descending tag, and then record numbers
// ascending in either case. Two entries tie only with the same key and the same record.
bool MdxKeySorter::less(const char* a, const char* b) const
{
    int order = std::memcmp(a, b, keyLength_);
    if (descending_)
        order = -order;
    if (order != 0)
        return order < 0;
    return recordOf(a, keyLength_) < recordOf(b, keyLength_);
}

// Reserves room for the requested entries or for what fits in the budget, whichever is less. The
// budget leaves out the sorting overhead of the entries that would fit: with 4096 bytes and
// 10-byte keys, an entry costs 14 + 20 bytes, 120 entries fit, and 4096 - 2400 = 1696 bytes are
// reserved.
void MdxKeySorter::reserve(std::uint64_t entries)
{
    const std::uint64_t bytes = entries * recordBytes();
    const std::uint64_t budget = memoryBytes_ - memoryBytes_ / (recordBytes() + sortingBytes) * sortingBytes;
    memory_.reserve(static_cast<std::size_t>(std::min(bytes, budget)));
    mdx::adviseLargePages(memory_.data(), memory_.capacity());
}

// Appends the entry and keeps the two hints that let sortMemory skip work. The spill test also
// counts each entry's sorting overhead: with a 4096-byte budget and 14-byte entries, the 121st
// entry (121 × 34 = 4114) triggers a spill.
void MdxKeySorter::add(std::string_view key, std::uint32_t record)
{
    // Holds only while each record number is greater than the one before. The first entry into
    // empty memory, including the first after a spill, starts it afresh.
    recordsAscending_ = (memory_.empty() || record > lastRecord_) && (memory_.empty() || recordsAscending_);
    // Keys that come in tag order (a key of the record number, entries added in record order) need no sort.
    if (!memory_.empty() && inOrder_) {
        const char* previous = memory_.data() + memory_.size() - recordBytes();
        int order = std::memcmp(previous, key.data(), keyLength_);
        if (descending_)
            order = -order;
        // An equal key keeps the order only with a larger record number, matching less.
        inOrder_ = order < 0 || (order == 0 && record > lastRecord_);
    }
    lastRecord_ = record;
    memory_.insert(memory_.end(), key.begin(), key.end());
    std::uint8_t number[4];
    mdx::put32(number, record);
    memory_.insert(memory_.end(), number, number + 4);
    ++total_;
    // Any new entry invalidates an earlier sort of memory.
    sorted_ = false;
    if (memory_.size() + memory_.size() / recordBytes() * sortingBytes >= memoryBytes_)
        spill();
}

// Fills order_ with entry indexes in tag order and leaves memory_ as it is.
void MdxKeySorter::sortMemory()
{
    if (sorted_)
        return;
    if (inOrder_) {
        // Input already in order needs only the identity permutation.
        order_.resize(memory_.size() / recordBytes());
        for (std::uint32_t i = 0; i < order_.size(); ++i)
            order_[i] = i;
        sorted_ = true;
        return;
    }
    // Numbers first, which compare in one step; whole keys only where the first eight bytes tie. Most
    // ties are equal keys (a country, a mark), and entries added in record order stay in it among those.
    const std::size_t size = recordBytes();
    const auto item = [&](std::uint32_t index) {
        return memory_.data() + static_cast<std::size_t>(index) * size;
    };
    std::vector<SortSlot> slots(memory_.size() / size);
    for (std::uint32_t i = 0; i < slots.size(); ++i)
        slots[i] = {prefixOf(item(i), keyLength_, descending_), i};
    // The index breaks prefix ties, which keeps equal prefixes in insertion order; the skip below
    // relies on that.
    std::sort(slots.begin(), slots.end(), [](const SortSlot& a, const SortSlot& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.index < b.index;
    });
    for (auto run = slots.begin(); run != slots.end();) {
        const auto end =
            std::find_if(run, slots.end(), [&](const SortSlot& s) { return s.prefix != run->prefix; });
        // With keys of eight bytes or fewer the prefix is the whole key, so an equal prefix means
        // an equal key.
        const bool equalKeys = keyLength_ <= prefixBytes || std::all_of(run + 1, end, [&](const SortSlot& s) {
                                   return std::memcmp(item(s.index), item(run->index), keyLength_) == 0;
                               });
        // A group of equal keys in insertion order is already in tag order when records came
        // ascending. Otherwise, or when the keys differ beyond the prefix, the group is sorted
        // with the full comparison.
        if (!equalKeys || !recordsAscending_)
            std::sort(run, end, [&](const SortSlot& a, const SortSlot& b) {
                return less(item(a.index), item(b.index));
            });
        run = end;
    }
    order_.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        order_[i] = slots[i].index;
    sorted_ = true;
}

// Creates the file on the first spill only. An empty folder name means the system's temporary
// directory.
void MdxKeySorter::openTemporary()
{
    if (fd_ >= 0)
        return;
    const std::filesystem::path folder = temporaryFolder_.empty() ? std::filesystem::temp_directory_path()
                                                                  : std::filesystem::path(temporaryFolder_);
    std::string pattern = (folder / "mdxsort-XXXXXX").string();
    // mkstemp replaces the XXXXXX in the buffer itself, which is why pattern is passed as writable
    // data, and creates the file exclusively.
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        throw DatabaseError("Cannot create a temporary sort file in \"" + folder.string() +
                            "\": " + std::strerror(errno));
    ::unlink(pattern.c_str()); // it disappears with the descriptor
}

// Writes the sorted memory as one run at the end of the temporary file and empties memory for
// further adds. Runs lie back to back, and fileBytes_ marks where the next one begins.
void MdxKeySorter::spill()
{
    sortMemory();
    openTemporary();
    const std::size_t size = recordBytes();
    std::vector<char> out;
    out.reserve(writeBufferBytes);
    std::uint64_t offset = fileBytes_;
    const auto writeOut = [&] {
        if (!mdx::writeFully(fd_, out.data(), out.size(), offset))
            throw DatabaseError(std::string("Cannot write the temporary sort file: ") + std::strerror(errno));
        offset += out.size();
        out.clear();
    };
    for (const std::uint32_t index : order_) {
        const char* item = memory_.data() + static_cast<std::size_t>(index) * size;
        out.insert(out.end(), item, item + size);
        // Writes out before the next entry would overflow the buffer, so no single write exceeds
        // writeBufferBytes.
        if (out.size() + size > writeBufferBytes)
            writeOut();
    }
    // Writes the remainder, which may be empty.
    writeOut();
    runs_.push_back({fileBytes_, order_.size()});
    fileBytes_ = offset;
    memory_.clear();
    order_.clear();
    sorted_ = true;
    // Empty memory counts as sorted and in order, so the next add starts both hints afresh.
    inOrder_ = true;
}

// Sorts memory, then builds one reader per run plus one for memory and seeds the heap with every
// reader that has entries.
MdxKeySorter::Cursor::Cursor(MdxKeySorter& sorter) : sorter_(sorter)
{
    sorter.sortMemory();
    if (sorter.runs_.empty())
        return; // everything fitted in memory: no merge, the order is the answer
    readers_.reserve(sorter.runs_.size() + 1);
    for (const Run& run : sorter.runs_)
        readers_.emplace_back(sorter, run);
    // The in-memory reader comes last; it is empty when a spill emptied memory and nothing was
    // added after it.
    readers_.emplace_back(sorter);
    for (std::size_t i = 0; i < readers_.size(); ++i)
        if (!readers_[i].done())
            push(i);
}

MdxKeySorter::Cursor::~Cursor() = default;

// The heads of the runs form a heap with the earliest entry on top.
bool MdxKeySorter::Cursor::later(std::size_t a, std::size_t b) const
{
    // The std heap functions keep the greatest element on top, so the order is reversed here: the
    // reader whose head comes earliest in tag order counts as greatest.
    return sorter_.less(readers_[b].current(), readers_[a].current());
}

void MdxKeySorter::Cursor::push(std::size_t reader)
{
    heads_.push_back(reader);
    std::push_heap(heads_.begin(), heads_.end(), [&](std::size_t a, std::size_t b) { return later(a, b); });
}

bool MdxKeySorter::Cursor::next(std::string_view& key, std::uint32_t& record)
{
    const char* item = nullptr;
    if (readers_.empty()) {
        // With no runs, position_ walks order_ directly.
        if (position_ == sorter_.order_.size())
            return false;
        item = sorter_.memory_.data() +
               static_cast<std::size_t>(sorter_.order_[position_++]) * sorter_.recordBytes();
    } else {
        if (pending_ != npos) {
            // The entry handed out last stays readable until this call: its run moves on only now.
            readers_[pending_].next();
            if (!readers_[pending_].done())
                push(pending_);
            pending_ = npos;
        }
        if (heads_.empty())
            return false;
        // pop_heap moves the reader with the earliest head to the back.
        std::pop_heap(heads_.begin(), heads_.end(),
                      [&](std::size_t a, std::size_t b) { return later(a, b); });
        pending_ = heads_.back();
        heads_.pop_back();
        item = readers_[pending_].current();
    }
    key = std::string_view(item, sorter_.keyLength_);
    record = recordOf(item, sorter_.keyLength_);
    return true;
}

// Each call builds a fresh Cursor, so the whole sequence can be walked again: runs are reread from
// the file, and memory stays sorted.
void MdxKeySorter::merge(const Sink& sink, bool firstOfEachKey)
{
    Cursor cursor(*this);
    std::string previous;
    bool any = false;
    std::string_view key;
    std::uint32_t record = 0;
    while (cursor.next(key, record)) {
        // previous holds a copy because the view may point into a reader buffer that changes on
        // the next call. any keeps the first entry from being compared with previous before
        // previous holds a key.
        if (firstOfEachKey && any && key == previous)
            continue;
        sink(key, record);
        if (firstOfEachKey)
            previous.assign(key);
        any = true;
    }
}

// Counts with a full merge, so it reads every run once.
std::uint64_t MdxKeySorter::distinctKeys()
{
    std::uint64_t keys = 0;
    merge([&](std::string_view, std::uint32_t) { ++keys; }, true);
    return keys;
}

} // namespace dbase
