/*
 * Gives block-level access to an index file through a fixed-size cache and brackets every change
 * in an update whose progress is marked in the header. read fills cache slots and reads ahead when
 * misses move forward; glance and outline look at blocks without caching them. Changes go through
 * write into dirty slots, which are flushed in sorted runs, or straight to disk through
 * writeThrough, while allocate and release keep a free list whose head lives in the header.
 * beginUpdate must come first. The first disk write sets the updating mark, and endUpdate or
 * abandonUpdate brings it to a close.
 */
#include "MdxStorage.h"

#include "Errors.h"
#include "MdxFileIo.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbase {

namespace {

// A smaller cache is enlarged to this size, which makes the probe table at least 128 entries.
constexpr std::size_t minimumCache = 64;
// A forward miss within readAheadReach pages of the previous miss reads this many blocks at once.
constexpr std::uint32_t readAheadBlocks = 16;
constexpr std::uint32_t readAheadReach = 8 * mdx::pagesPerBlock;
// flushBlocks joins at most this many adjacent blocks into one write.
constexpr std::uint32_t writeRunBlocks = 64;
// glance reads windows of this many blocks. outline scans the file in chunks of this size and
// works only for files larger than that.
constexpr std::uint32_t glanceBlocks = 64;
// A cache of this many blocks gives its memory back to the system when it is emptied.
constexpr std::size_t largeCache = 1024;

// A block's position among the blocks after the header pages; page must be a block page.
std::uint32_t blockIndex(std::uint32_t page)
{
    return (page - mdx::headerPages) / mdx::pagesPerBlock;
}
// The header span from the signature through the updating byte, written on its own to set or take
// back the mark.
constexpr std::size_t coherenceBytes = mdx::updatingOffset + 1 - mdx::signatureOffset;

// Rounds a page count up to an even number: 5 gives 6, and 6 stays 6.
std::uint32_t roundUpToBlock(std::uint64_t pages)
{
    return static_cast<std::uint32_t>((pages + 1) / 2 * 2);
}

// Reads errno, so it must be called before anything else can change it.
std::string systemError()
{
    return std::strerror(errno);
}

// Fibonacci hashing: the high bits of the product spread pages (all even, many of them neighbours) evenly.
std::uint32_t hashOf(std::uint32_t page, std::size_t tableSize)
{
    const std::uint64_t product = static_cast<std::uint64_t>(page) * 11400714819323198485ull;
    // tableSize must be a power of two: its count of trailing zeros is its log2, and that many top
    // bits of the product form the index. A 128-entry table takes the top 7 bits.
    return static_cast<std::uint32_t>(product >> (64 - std::countr_zero(tableSize)));
}

} // namespace

// If any check fails, the descriptor is closed and the error passed on, since no destructor runs
// for an object that was never fully built. The probe table is the smallest power of two at least
// twice the capacity, such as 128 for 64 blocks or 256 for 100. It is therefore at most half full,
// and every probe reaches an empty entry.
MdxStorage::MdxStorage(const std::string& path, bool writable, std::size_t cacheBlocks)
    : path_(path), writable_(writable), capacity_(std::max(cacheBlocks, minimumCache))
{
    fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0)
        throw DatabaseError("Cannot open index file \"" + path + "\": " + systemError());
    try {
        readHeader(header_);
        headerOnDisk_ = header_;
        adoptHeader();
        struct stat status
        {
        };
        if (::fstat(fd_, &status) != 0)
            throw DatabaseError("Cannot read index file \"" + path + "\": " + systemError());
        // The counts are looked up by device and inode rather than by path.
        counts_ = MdxCounts::forFile(
            {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)});
        // What another process changed since this one last looked may have left the header as it was.
        const MdxCounts::Stamp now = stamp();
        counts_->adopt(header_, &now);
    } catch (...) {
        ::close(fd_);
        throw;
    }
    std::size_t tableSize = 1;
    while (tableSize < 2 * capacity_)
        tableSize *= 2;
    table_.assign(tableSize, 0);
}

// An open update is abandoned; dirty blocks still in the cache are dropped with it, not written.
MdxStorage::~MdxStorage()
{
    if (updating_) {
        try {
            abandonUpdate();
        } catch (...) { // the mark stays on disk; the next open sees the interrupted update
        }
    }
    ::close(fd_);
    clearCache();
}

// Writes a file holding only a header: version, dates, the table name cut to its field, block
// geometry, tag table sizes, a page count of just the header pages, and the signature. Any
// existing content is truncated.
void MdxStorage::create(const std::string& path, std::string_view tableName)
{
    std::array<std::uint8_t, mdx::headerBytes> header{};
    header[mdx::versionOffset] = 2;
    mdx::putToday(&header[mdx::createdOffset]);
    mdx::putText(&header[mdx::tableNameOffset], mdx::tableNameBytes,
                 tableName.substr(0, mdx::tableNameBytes));
    mdx::put16(&header[mdx::blockPagesOffset], mdx::pagesPerBlock);
    mdx::put16(&header[mdx::blockSizeOffset], mdx::blockBytes);
    header[mdx::productionOffset] = 1;
    header[mdx::tagCapacityOffset] = mdx::declaredTagCapacity;
    header[mdx::tagEntryLengthOffset] = mdx::tagEntryBytes;
    mdx::put32(&header[mdx::pageCountOffset], mdx::headerPages);
    mdx::putToday(&header[mdx::updatedOffset]);
    std::memcpy(&header[mdx::signatureOffset], mdx::signature.data(), mdx::signature.size());

    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw DatabaseError("Cannot create index file \"" + path + "\": " + systemError());
    const ssize_t written = ::pwrite(fd, header.data(), header.size(), 0);
    // errno is captured before close, which may change it.
    const std::string error = systemError();
    ::close(fd);
    // A short write counts as a failure too.
    if (written != static_cast<ssize_t>(header.size()))
        throw DatabaseError("Cannot write index file \"" + path + "\": " + error);
}

// Always throws, and callers rely on it never returning.
void MdxStorage::damaged(const std::string& what) const
{
    throw DatabaseError("Index file \"" + path_ + "\" is damaged: " + what);
}

// The file's size and its modification time in nanoseconds, handed to counts_.
MdxCounts::Stamp MdxStorage::stamp() const
{
    struct stat status
    {
    };
    if (::fstat(fd_, &status) != 0)
        throw DatabaseError("Cannot read index file \"" + path_ + "\": " + systemError());
    return {static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

std::uint64_t MdxStorage::fileBytes() const
{
    struct stat status
    {
    };
    if (::fstat(fd_, &status) != 0)
        throw DatabaseError("Cannot read index file \"" + path_ + "\": " + systemError());
    return static_cast<std::uint64_t>(status.st_size);
}

// A read shorter than the header is reported as damage; a failed read is reported as a system
// error.
void MdxStorage::readHeader(std::array<std::uint8_t, mdx::headerBytes>& into) const
{
    const ssize_t got = ::pread(fd_, into.data(), into.size(), 0);
    if (got < 0)
        throw DatabaseError("Cannot read index file \"" + path_ + "\": " + systemError());
    if (got != static_cast<ssize_t>(into.size()))
        damaged("the file is shorter than its header");
}

// Checks the header just read and derives the file's extent from it.
void MdxStorage::adoptHeader()
{
    physicalBytes_ = fileBytes();
    const std::uint16_t blockPages = mdx::get16(&header_[mdx::blockPagesOffset]);
    const std::uint16_t blockSize = mdx::get16(&header_[mdx::blockSizeOffset]);
    if (blockPages != mdx::pagesPerBlock || blockSize != mdx::blockBytes)
        damaged("blocks of " + std::to_string(blockPages) + " pages and " + std::to_string(blockSize) +
                " bytes are not supported (only 2 and 1024)");
    if (header_[mdx::tagEntryLengthOffset] != mdx::tagEntryBytes)
        damaged("tag entries of " + std::to_string(header_[mdx::tagEntryLengthOffset]) + " bytes");
    const std::uint16_t tags = mdx::get16(&header_[mdx::tagsInUseOffset]);
    if (tags > mdx::maxTags)
        damaged(std::to_string(tags) + " tags, more than the tag table holds");
    const std::uint32_t pages = mdx::get32(&header_[mdx::pageCountOffset]);
    if (pages < mdx::headerPages)
        damaged("a page count of " + std::to_string(pages));
    if (static_cast<std::uint64_t>(pages) * mdx::pageBytes > physicalBytes_)
        damaged("the file ends before its " + std::to_string(pages) + " pages");
    // New blocks go after everything in the file, even after bytes that the page count leaves out.
    endPage_ = std::max(roundUpToBlock(pages),
                        roundUpToBlock((physicalBytes_ + mdx::pageBytes - 1) / mdx::pageBytes));
    const std::uint32_t firstFree = freeListHead();
    if (firstFree != 0 && !isBlockPage(firstFree))
        damaged("the free list starts at page " + std::to_string(firstFree) + ", outside the file");
    // The mark is honoured only in a file with the signature, which markUpdating writes together
    // with it.
    interrupted_ = hasSignature() && header_[mdx::updatingOffset] != 0;
}

bool MdxStorage::hasSignature() const
{
    return std::memcmp(&header_[mdx::signatureOffset], mdx::signature.data(), mdx::signature.size()) == 0;
}

std::uint32_t MdxStorage::freeListHead() const
{
    return mdx::get32(&header_[mdx::firstFreeOffset]);
}

// A block starts on a multiple of pagesPerBlock, past the header pages and before endPage_. Every
// pointer that is followed or written is checked with this.
bool MdxStorage::isBlockPage(std::uint32_t page) const
{
    return page % mdx::pagesPerBlock == 0 && page >= mdx::headerPages && page < endPage_;
}

// Works only inside an update. headerChanged_ makes endUpdate write the header even when no block
// changed.
std::uint8_t* MdxStorage::changeHeader()
{
    requireUpdate();
    headerChanged_ = true;
    return header_.data();
}

void MdxStorage::requireUpdate() const
{
    if (!writable_)
        throw DatabaseError("Index file \"" + path_ + "\" is open read-only");
    if (!updating_)
        throw std::logic_error("index file changed outside an update");
}

// Outside an update, rereads the header and, if any byte differs, drops everything derived from
// the old one: the cache, the glance window and the outlines. Returns whether that happened.
bool MdxStorage::refresh()
{
    if (updating_)
        return false;
    std::array<std::uint8_t, mdx::headerBytes> fresh{};
    readHeader(fresh);
    if (fresh == header_)
        return false;
    header_ = fresh;
    headerOnDisk_ = fresh;
    glancedBlocks_ = 0;
    outlines_.forget();
    clearCache();
    adoptHeader();
    // A change made by another index object of this process kept them current.
    counts_->adopt(header_, nullptr);
    return true;
}

// Nothing is written yet. The mark reaches the disk only with the first write, so an update that
// changes nothing leaves the file untouched.
void MdxStorage::beginUpdate()
{
    if (!writable_)
        throw DatabaseError("Index file \"" + path_ + "\" is open read-only");
    if (updating_)
        throw std::logic_error("index update begun twice");
    updating_ = true;
    marked_ = false;
    wroteBlocks_ = false;
    headerChanged_ = false;
    truncate_ = false;
}

// Puts the updating mark on disk before the first block of an update is written.
void MdxStorage::markUpdating()
{
    if (marked_)
        return;
    // A file without the signature gets it now, together with a freshly counted free-block figure
    // and a change counter of zero.
    if (!hasSignature()) {
        // From now on the free-block count is ours to keep; other writers may have meant something else.
        mdx::put32(&header_[mdx::freeBlocksOffset], countFreeBlocks());
        std::memcpy(&header_[mdx::signatureOffset], mdx::signature.data(), mdx::signature.size());
        mdx::put64(&header_[mdx::changeCounterOffset], 0);
    }
    header_[mdx::updatingOffset] = 1;
    // Every path that writes blocks calls this first, so the mark is on disk before any block is.
    writeAt(mdx::signatureOffset, &header_[mdx::signatureOffset], coherenceBytes);
    marked_ = true;
}

// The length of the free list, as far as it can be followed.
std::uint32_t MdxStorage::countFreeBlocks()
{
    std::uint32_t count = 0;
    // The walk is bounded by the number of blocks in the file, so a list that loops still ends.
    const std::uint32_t limit = endPage_ / mdx::pagesPerBlock;
    try {
        for (std::uint32_t page = freeListHead(); page != 0 && count < limit; ++count)
            page = mdx::get32(&read(page)->bytes[mdx::nextFreeOffset]);
    } catch (const DatabaseError&) { // a damaged list is the check's to report
    }
    return count;
}

// Leaves the disk alone when the update changed nothing. Otherwise blocks go first and the header
// last, so the header that clears the mark is written only after every block; an earlier
// interruption keeps the mark set. If a write throws, updating_ stays set and the update can still
// be abandoned.
void MdxStorage::endUpdate()
{
    if (!updating_)
        return;
    if (!dirty_.empty() || headerChanged_ || wroteBlocks_ || truncate_) {
        flushBlocks();
        // Needed when no block was flushed: a file still without the signature gets it, and its
        // free-block count, here.
        markUpdating();
        mdx::put64(&header_[mdx::changeCounterOffset], mdx::get64(&header_[mdx::changeCounterOffset]) + 1);
        header_[mdx::updatingOffset] = interrupted_ ? 1 : 0;
        mdx::putToday(&header_[mdx::updatedOffset]);
        writeAt(0, header_.data(), header_.size());
        headerOnDisk_ = header_;
        if (truncate_) {
            // Shortens the file to the endPage_ that resetBlocks left.
            const std::uint64_t size = static_cast<std::uint64_t>(endPage_) * mdx::pageBytes;
            if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
                throw DatabaseError("Cannot shorten index file \"" + path_ + "\": " + systemError());
            physicalBytes_ = size;
        }
        counts_->changed(header_, stamp());
    }
    updating_ = false;
}

// Puts the mark on disk and records that blocks were written, so endUpdate writes the header and
// abandonUpdate treats the update as interrupted.
void MdxStorage::announce()
{
    requireUpdate();
    markUpdating();
    wroteBlocks_ = true;
}

// Dirty blocks are dropped with the cache. If only the mark reached the disk, it is put back as it
// was; if blocks were written, the file stays marked. The header and the file's extent are then
// taken again from disk.
void MdxStorage::abandonUpdate()
{
    if (!updating_)
        return;
    // Clean blocks go too: what they know of their subtrees (last entries) may have been learnt from the
    // changes now forgotten, and so may the counts.
    clearCache();
    glancedBlocks_ = 0;
    outlines_.forget(); // they may have followed writes that are now forgotten
    updating_ = false;
    if (marked_ && !wroteBlocks_) // nothing but the mark reached the disk: take it back
        writeAt(mdx::signatureOffset, &headerOnDisk_[mdx::signatureOffset], coherenceBytes);
    else if (wroteBlocks_)
        interrupted_ = true;
    readHeader(header_);
    headerOnDisk_ = header_;
    adoptHeader();
    counts_->reset(header_, stamp());
    // adoptHeader has just reset interrupted_ from the disk; blocks written by this update keep it
    // set regardless.
    interrupted_ = interrupted_ || wroteBlocks_;
}

void MdxStorage::sync()
{
    if (writable_ && ::fsync(fd_) != 0)
        throw DatabaseError("Cannot save index file \"" + path_ + "\": " + systemError());
}

const MdxStorage::Slot* MdxStorage::findSlot(std::uint32_t page) const
{
    // The lookup changes nothing, so the const version reuses the other's code.
    return const_cast<MdxStorage*>(this)->findSlot(page);
}

// Linear probing from the page's hash. Table entries hold the slot index plus one, and a zero
// entry ends the search.
MdxStorage::Slot* MdxStorage::findSlot(std::uint32_t page)
{
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = hashOf(page, table_.size());; at = (at + 1) & mask) {
        const std::uint32_t slot = table_[at];
        if (slot == 0)
            return nullptr;
        if (slots_[slot - 1].page == page)
            return &slots_[slot - 1];
    }
}

// Unlike read, this neither loads a missing block nor marks the slot as used for the clock.
MdxBlockPtr MdxStorage::cached(std::uint32_t page) const
{
    const Slot* slot = findSlot(page);
    return slot ? slot->block : nullptr;
}

// Returns a block's bytes without caching them: the cached copy if there is one, otherwise a
// window of up to glanceBlocks blocks read from this page on. The pointer stays valid only until a
// glance outside the window or any call that reuses glanced_.
const std::uint8_t* MdxStorage::glance(std::uint32_t page)
{
    if (!isBlockPage(page))
        damaged("a pointer to page " + std::to_string(page) + ", which is not a block of the file");
    if (const Slot* slot = findSlot(page))
        return slot->block->bytes.data();
    // A window starting at page 40 with 64 blocks covers the pages below 40 + 64 × pagesPerBlock.
    if (page < glancedFirst_ || page >= glancedFirst_ + glancedBlocks_ * mdx::pagesPerBlock) {
        const std::uint64_t offset = static_cast<std::uint64_t>(page) * mdx::pageBytes;
        const std::uint64_t onDisk =
            physicalBytes_ > offset ? (physicalBytes_ - offset) / mdx::blockBytes : 0;
        glanced_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(onDisk, glanceBlocks)) *
                        mdx::blockBytes);
        const ssize_t got =
            glanced_.empty() ? 0 : ::pread(fd_, glanced_.data(), glanced_.size(), static_cast<off_t>(offset));
        // A short read keeps the whole blocks it got; getting none means the page lies beyond the
        // file.
        glancedBlocks_ = got > 0 ? static_cast<std::uint32_t>(got) / mdx::blockBytes : 0;
        glancedFirst_ = page;
        if (glancedBlocks_ == 0)
            damaged("page " + std::to_string(page) + " lies beyond the end of the file");
    }
    return glanced_.data() +
           static_cast<std::size_t>((page - glancedFirst_) / mdx::pagesPerBlock) * mdx::blockBytes;
}

// Returns std::nullopt for files of glanceBlocks blocks or fewer. Otherwise the first call for an
// item length scans every block in chunks, using glanced_ as its buffer, which is why the glance
// window is invalidated.
std::optional<MdxOutlines::Outline> MdxStorage::outline(std::uint32_t page, std::size_t itemLength,
                                                        std::size_t capacity)
{
    if (!isBlockPage(page))
        damaged("a pointer to page " + std::to_string(page) + ", which is not a block of the file");
    const std::uint32_t blocks = blockIndex(endPage_);
    if (blocks <= glanceBlocks)
        return std::nullopt;
    if (!outlines_.covers(itemLength)) {
        outlines_.start(itemLength, capacity, blocks);
        glanced_.resize(static_cast<std::size_t>(glanceBlocks) * mdx::blockBytes);
        glancedBlocks_ = 0;
        for (std::uint32_t first = 0; first < blocks; first += glanceBlocks) {
            const std::uint64_t offset =
                (mdx::headerPages + std::uint64_t(first) * mdx::pagesPerBlock) * mdx::pageBytes;
            const ssize_t got = ::pread(fd_, glanced_.data(), glanced_.size(), static_cast<off_t>(offset));
            for (std::uint32_t i = 0; got > 0 && i < static_cast<std::uint32_t>(got) / mdx::blockBytes; ++i)
                outlines_.add(first + i, glanced_.data() + static_cast<std::size_t>(i) * mdx::blockBytes);
        }
        // Cached blocks, dirty ones included, are newer than the disk.
        for (const Slot& slot : slots_)
            if (slot.page != 0)
                outlines_.add(blockIndex(slot.page), slot.block->bytes.data());
    }
    return outlines_.at(blockIndex(page));
}

// A hit marks the slot as used for the clock. A miss reads the block, plus up to readAheadBlocks -
// 1 following blocks when it lies at most readAheadReach pages past the previous miss. After a
// miss at page 100, a miss at 104 reads ahead and a miss at 96 does not.
MdxBlockPtr MdxStorage::read(std::uint32_t page)
{
    if (!isBlockPage(page))
        damaged("a pointer to page " + std::to_string(page) + ", which is not a block of the file");
    if (Slot* slot = findSlot(page)) {
        slot->referenced = true;
        return slot->block;
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(page) * mdx::pageBytes;
    const std::uint64_t onDisk = physicalBytes_ > offset ? (physicalBytes_ - offset) / mdx::blockBytes : 0;
    if (onDisk == 0)
        damaged("page " + std::to_string(page) + " lies beyond the end of the file");
    // A tag built in one go lies in consecutive blocks; when misses walk forward through the file, one
    // read brings the next blocks along.
    const bool walkingForward = page > lastMiss_ && page - lastMiss_ <= readAheadReach;
    lastMiss_ = page;
    const auto count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(onDisk, walkingForward ? readAheadBlocks : 1));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(count) * mdx::blockBytes);
    const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    // Less than one whole block back means the page cannot be served.
    if (got < static_cast<ssize_t>(mdx::blockBytes))
        damaged("page " + std::to_string(page) + " cannot be read");
    // Pages cached when the read was made are newer than what it brought: they are left out. That is
    // decided before anything goes in, since making room may write a dirty one and drop it from the cache.
    std::vector<bool> fresh(static_cast<std::size_t>(got) / mdx::blockBytes, true);
    for (std::uint32_t i = 1; i < fresh.size(); ++i) {
        const std::uint32_t at = page + i * mdx::pagesPerBlock;
        // Blocks at or past endPage_ are left out as well.
        fresh[i] = at < endPage_ && !findSlot(at);
    }
    // wanted holds its own reference, so the block is returned even if later inserts evict it.
    MdxBlockPtr wanted;
    for (std::uint32_t i = 0; i < fresh.size(); ++i) {
        const std::uint32_t at = page + i * mdx::pagesPerBlock;
        if (!fresh[i])
            continue;
        auto block = std::make_shared<MdxBlock>();
        std::memcpy(block->bytes.data(), buffer.data() + static_cast<std::size_t>(i) * mdx::blockBytes,
                    mdx::blockBytes);
        if (i == 0)
            wanted = block;
        insert(at, std::move(block), false);
    }
    return wanted;
}

// A page already cached gets the new block. It joins dirty_ only when it turns from clean to
// dirty, so dirty_ lists each page once, and a dirty slot stays dirty until it is flushed. A new
// page takes a free slot and the first empty table entry from its hash on.
void MdxStorage::insert(std::uint32_t page, MdxBlockPtr block, bool dirty)
{
    if (Slot* slot = findSlot(page)) {
        if (dirty && !slot->dirty)
            dirty_.push_back(page);
        slot->block = std::move(block);
        slot->dirty = slot->dirty || dirty;
        slot->referenced = true;
        return;
    }
    const std::uint32_t free = freeSlot();
    slots_[free] = Slot{page, std::move(block), dirty, true};
    const std::size_t mask = table_.size() - 1;
    std::size_t at = hashOf(page, table_.size());
    while (table_[at] != 0)
        at = (at + 1) & mask;
    table_[at] = free + 1;
    if (dirty)
        dirty_.push_back(page);
}

// A slot for a new block: a free one, or the first in clock order not used since the hand last passed.
std::uint32_t MdxStorage::freeSlot()
{
    // Freed slots are reused first, then slots_ grows up to capacity_, and only after that is a
    // block evicted.
    if (!freed_.empty()) {
        const std::uint32_t slot = freed_.back();
        freed_.pop_back();
        return slot;
    }
    if (slots_.size() < capacity_) {
        slots_.emplace_back();
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    // The hand clears each referenced bit it passes, so it finds a victim within one full turn.
    for (;;) {
        const std::uint32_t slot = hand_;
        hand_ = (hand_ + 1) % static_cast<std::uint32_t>(slots_.size());
        Slot& candidate = slots_[slot];
        if (candidate.referenced) {
            candidate.referenced = false;
            continue;
        }
        // A dirty victim triggers a write of every dirty block, which makes the victim clean, as
        // eraseSlot requires.
        if (candidate.dirty)
            flushBlocks();
        eraseSlot(candidate.page);
        freed_.pop_back(); // eraseSlot offered it; it is taken here
        return slot;
    }
}

// Takes a page out of the cache; its slot becomes free. Its block must not be dirty.
void MdxStorage::eraseSlot(std::uint32_t page)
{
    const std::size_t mask = table_.size() - 1;
    std::size_t at = hashOf(page, table_.size());
    while (table_[at] != 0 && slots_[table_[at] - 1].page != page)
        at = (at + 1) & mask;
    if (table_[at] == 0)
        return;
    const std::uint32_t slot = table_[at] - 1;
    // Backward shift: later entries of the probe run move up, so that no look-up stops short of them.
    for (std::size_t next = (at + 1) & mask; table_[next] != 0; next = (next + 1) & mask) {
        const std::size_t home = hashOf(slots_[table_[next] - 1].page, table_.size());
        // The entry at next moves into the hole at at unless its home lies cyclically in (at,
        // next]. In an 8-entry table with the hole at 3, an entry at 5 whose home is 4 stays,
        // while an entry at 6 whose home is 2 moves to 3, and the hole moves to 6.
        const bool movable = at <= next ? (home <= at || home > next) : (home <= at && home > next);
        if (movable) {
            table_[at] = table_[next];
            at = next;
        }
    }
    table_[at] = 0;
    // Resetting the slot drops its reference to the block.
    slots_[slot] = Slot{};
    freed_.push_back(slot);
}

void MdxStorage::clearCache()
{
    // Taken before slots_ is cleared, which sets its size to zero. Dirty blocks are dropped here,
    // not written.
    const bool large = slots_.size() >= largeCache;
    slots_.clear();
    freed_.clear();
    std::fill(table_.begin(), table_.end(), 0);
    hand_ = 0;
    dirty_.clear();
    // Thousands of freed blocks would stay with the process, to be counted against every later step.
    if (large)
        mdx::releaseFreedMemory();
}

// Stores a copy of bytes as a dirty cached block and invalidates the glance window and this
// block's outline, which may hold the old contents. Once more than half the cache is dirty, every
// dirty block is written: with 64 slots, that happens at the 33rd.
void MdxStorage::write(std::uint32_t page, const MdxBlock::Bytes& bytes)
{
    requireUpdate();
    if (!isBlockPage(page))
        damaged("a write to page " + std::to_string(page) + ", which is not a block of the file");
    auto block = std::make_shared<MdxBlock>();
    block->bytes = bytes;
    glancedBlocks_ = 0;
    outlines_.forgetBlock(blockIndex(page));
    insert(page, std::move(block), true);
    if (dirty_.size() > capacity_ / 2)
        flushBlocks();
}

// Writes blocks straight to the file, past the cache. Cached copies are removed first, from dirty_
// as well, because flushBlocks looks up each listed page in the cache. Otherwise a stale copy
// could later overwrite the new bytes, or a listed page would have no slot.
void MdxStorage::writeThrough(std::uint32_t firstPage, const std::uint8_t* bytes, std::size_t blocks)
{
    requireUpdate();
    for (std::size_t i = 0; i < blocks; ++i) {
        const auto page = static_cast<std::uint32_t>(firstPage + i * mdx::pagesPerBlock);
        if (!isBlockPage(page))
            damaged("a write to page " + std::to_string(page) + ", which is not a block of the file");
        if (const Slot* slot = findSlot(page)) {
            if (slot->dirty)
                dirty_.erase(std::find(dirty_.begin(), dirty_.end(), page));
            eraseSlot(page);
        }
        outlines_.forgetBlock(blockIndex(page));
    }
    glancedBlocks_ = 0;
    markUpdating();
    wroteBlocks_ = true;
    writeAt(static_cast<std::uint64_t>(firstPage) * mdx::pageBytes, bytes, blocks * mdx::blockBytes);
}

// Takes the head of the free list after checking that it is a block page, holds no entries and
// links to a valid page. The free-block count drops by one but never below zero. With an empty
// list the file grows by one block at endPage_, whose bytes reach the disk only when that block is
// written.
std::uint32_t MdxStorage::allocate()
{
    std::uint8_t* header = changeHeader();
    const std::uint32_t head = freeListHead();
    if (head != 0) {
        if (!isBlockPage(head))
            damaged("the free list reaches page " + std::to_string(head) + ", outside the file");
        const MdxBlockPtr block = read(head);
        const std::uint32_t next = mdx::get32(&block->bytes[mdx::nextFreeOffset]);
        if (mdx::get32(&block->bytes[mdx::entryCountOffset]) != 0 || (next != 0 && !isBlockPage(next)))
            damaged("the free list reaches page " + std::to_string(head) + ", which is not free");
        mdx::put32(&header[mdx::firstFreeOffset], next);
        const std::uint32_t freeBlocks = mdx::get32(&header[mdx::freeBlocksOffset]);
        mdx::put32(&header[mdx::freeBlocksOffset], freeBlocks > 0 ? freeBlocks - 1 : 0);
        return head;
    }
    const std::uint32_t page = endPage_;
    // Refuses to grow once the next block's pages would come too close to the top of the 32-bit
    // page range.
    if (page > UINT32_MAX - 2 * mdx::pagesPerBlock)
        throw DatabaseError("Index file \"" + path_ + "\" cannot grow any further");
    endPage_ += mdx::pagesPerBlock;
    mdx::put32(&header[mdx::pageCountOffset], endPage_);
    return page;
}

// Pushes page onto the free list as a zeroed block, so its entry count is zero as allocate
// expects, with the old head as its next link.
void MdxStorage::release(std::uint32_t page)
{
    std::uint8_t* header = changeHeader();
    MdxBlock::Bytes bytes{};
    mdx::put32(&bytes[mdx::nextFreeOffset], freeListHead());
    write(page, bytes);
    mdx::put32(&header[mdx::firstFreeOffset], page);
    mdx::put32(&header[mdx::freeBlocksOffset], mdx::get32(&header[mdx::freeBlocksOffset]) + 1);
    counts_->forget(page);
}

// Empties the file of blocks: the header keeps only the header pages and no free list, and
// endUpdate shortens the file to match. Cached blocks, dirty ones included, are dropped.
void MdxStorage::resetBlocks()
{
    std::uint8_t* header = changeHeader();
    clearCache();
    glancedBlocks_ = 0;
    outlines_.forget();
    counts_->reset(header_, {});
    endPage_ = mdx::headerPages;
    mdx::put32(&header[mdx::pageCountOffset], endPage_);
    mdx::put32(&header[mdx::firstFreeOffset], 0);
    mdx::put32(&header[mdx::freeBlocksOffset], 0);
    truncate_ = true;
}

// Writes all dirty blocks and the header in the middle of an update. The header goes out with the
// mark still set, and the update counts as having written blocks.
void MdxStorage::flush()
{
    requireUpdate();
    flushBlocks();
    markUpdating();
    writeAt(0, header_.data(), header_.size());
    headerOnDisk_ = header_;
    wroteBlocks_ = true;
}

// Writes dirty blocks in ascending page order, joining adjacent ones, up to writeRunBlocks at a
// time, into single writes. With two pages per block, dirty pages 10, 12, 14 and 20 go out as one
// three-block write and one single write.
void MdxStorage::flushBlocks()
{
    if (dirty_.empty())
        return;
    markUpdating();
    std::vector<std::uint32_t> pages = std::move(dirty_);
    dirty_.clear();
    std::sort(pages.begin(), pages.end());
    std::vector<std::uint8_t> run;
    // Set before writing, so a failure partway through still counts the update as having written
    // blocks.
    wroteBlocks_ = true;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t end = i + 1;
        while (end < pages.size() && end - i < writeRunBlocks &&
               pages[end] == pages[end - 1] + mdx::pagesPerBlock)
            ++end;
        run.resize((end - i) * mdx::blockBytes);
        for (std::size_t k = i; k < end; ++k)
            std::memcpy(run.data() + (k - i) * mdx::blockBytes, findSlot(pages[k])->block->bytes.data(),
                        mdx::blockBytes);
        try {
            writeAt(static_cast<std::uint64_t>(pages[i]) * mdx::pageBytes, run.data(), run.size());
        } catch (...) {
            // Pages not yet written go back to dirty_; their slots are still marked dirty.
            dirty_.insert(dirty_.end(), pages.begin() + static_cast<std::ptrdiff_t>(i), pages.end());
            throw;
        }
        for (std::size_t k = i; k < end; ++k)
            findSlot(pages[k])->dirty = false;
        i = end;
    }
}

void MdxStorage::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size)
{
    if (!mdx::writeFully(fd_, data, size, offset))
        throw DatabaseError("Cannot write index file \"" + path_ + "\": " + systemError());
    // physicalBytes_ grows with writes past the old end, so glance and read can reach blocks
    // appended since the file was opened.
    physicalBytes_ = std::max(physicalBytes_, offset + size);
}

} // namespace dbase
