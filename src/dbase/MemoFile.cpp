/*
 * Stores variable-length values in whole blocks of a memo file, in two layouts. In the DBase3
 * layout a text value ends at a terminator byte. In the DBase4 layout a value starts with a mark
 * and a 32-bit length that counts its 8-byte header. Header word 0 names the block where appends
 * go. In DBase4 the header also holds a free-list head, guarded by a check word, whose runs chain
 * through 12-byte run headers. write reuses the first free run that fits among the first runs
 * examined, or else appends at the end taken from the file size. release shortens the file, merges
 * with a neighbouring free run, or pushes a new run onto the list. Between beginHeldChanges and
 * endHeldChanges, reads go through a window and the file size and free head are cached; Appender
 * batches consecutive appends.
 */
#include "MemoFile.h"

#include "Binary.h"
#include "Errors.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace dbase {

namespace {

constexpr std::string_view usedBlockMark("\xFF\xFF\x08\x00", 4);
constexpr std::size_t valueHeaderSize = 8;
constexpr std::size_t freeHeadAt = 24;
constexpr std::size_t freeCheckAt = 28;
constexpr std::uint32_t freeListMagic = 0x4C465354; // "TSFL"
constexpr std::uint32_t freeRunMagic = 0x52465354;  // "TSFR"
constexpr std::size_t freeRunHeaderSize = 12;
constexpr int freeRunsExamined = 64;
constexpr char dbase3Terminator = 0x1A;
// How far header word 0 is moved ahead of the values while changes are held.
constexpr std::uint32_t headerLeadBlocks = 256;
// Held reads fetch this much of the file at a time, and pack writes the new file in pieces of it.
constexpr std::size_t windowBytes = 256 * 1024;

// Zero must be refused because every offset and block count divides by the block size.
bool saneBlockSize(std::uint32_t size)
{
    return size >= 32 && size <= 0xFFFF;
}

// This raises EngineError rather than DatabaseError, so release can catch exactly these faults and
// leave an unreadable value's blocks alone.
[[noreturn]] void damagedValue(const std::string& path, std::uint32_t block, const std::string& fault)
{
    throw EngineError("damaged memo value at block " + std::to_string(block) + " of " + path + ": " + fault);
}

} // namespace

MemoFile::MemoFile(File file, bool dbase3Table) : file_(std::move(file))
{
    // The header can come back shorter than 32 bytes when the file is short, so its length is
    // checked before any field is read.
    const std::string header = readHeader();
    if (header.size() < 24)
        throw DatabaseError("damaged memo file " + path() + ": header cut short");
    // A table that declares dBASE III forces this layout, and its block size is fixed, whatever
    // the header holds.
    if (dbase3Table || header[16] == 3) {
        format_ = Format::DBase3;
        blockSize_ = defaultBlockSize;
        return;
    }
    format_ = Format::DBase4;
    // The block size belongs at offset 20; some writers put it at offset 4 instead.
    const std::uint32_t at20 = readU16(header, 20);
    const std::uint32_t at4 = readU32(header, 4);
    // For example, 0 at offset 20 and 512 at offset 4 give a block size of 512.
    if (saneBlockSize(at20))
        blockSize_ = at20;
    else if (saneBlockSize(at4))
        blockSize_ = at4;
    else
        throw DatabaseError("damaged memo file " + path() + ": no usable block size");
}

void MemoFile::create(const std::string& path, const std::string& tableName, Format format)
{
    // The header fills exactly one default-size block, so the first value lands at block 1,
    // matching word 0.
    std::string header(defaultBlockSize, '\0');
    writeU32(header, 0, 1);
    std::string name = tableName.substr(0, 8);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (format == Format::DBase4) {
        writeU32(header, 4, defaultBlockSize);
        header.replace(8, name.size(), name);
        writeU16(header, 20, defaultBlockSize);
        // With head 0 the check word is 0 XOR the magic, so freeListHead reads a new file as a
        // valid empty list.
        writeU32(header, freeCheckAt, freeListMagic);
    } else {
        header[16] = 3;
    }
    File file(path, File::Mode::Create);
    file.write(0, header);
}

std::string MemoFile::readHeader() const
{
    std::string header;
    readSomeAt(0, 32, header);
    return header;
}

std::uint64_t MemoFile::fileSize() const
{
    // When held, the size is read once and then kept current by writeAt; a zero means it must be
    // read again.
    if (!held_)
        return file_.size();
    if (heldSize_ == 0)
        heldSize_ = file_.size();
    return heldSize_;
}

void MemoFile::readSomeAt(std::uint64_t offset, std::size_t size, std::string& bytes) const
{
    // Reads that are not held, or that are larger than the window, go straight to the file.
    if (!held_ || size > windowBytes) {
        file_.readSomeInto(offset, size, bytes);
        return;
    }
    // When the range is not already inside the window, a fresh window is fetched starting at
    // offset. Near the file's end the window, and so the result, can be shorter than asked, so
    // callers check the length.
    if (offset < windowStart_ || offset + size > windowStart_ + window_.size()) {
        file_.readSomeInto(offset, windowBytes, window_);
        windowStart_ = offset;
    }
    const std::size_t from = static_cast<std::size_t>(offset - windowStart_);
    bytes.assign(window_, from, std::min(size, window_.size() - from));
}

// This works like readSomeAt but appends to bytes, so Appender::copy reads straight into its
// buffer.
void MemoFile::appendSomeAt(std::uint64_t offset, std::size_t size, std::string& bytes) const
{
    if (!held_ || size > windowBytes) {
        std::string read;
        file_.readSomeInto(offset, size, read);
        bytes += read;
        return;
    }
    if (offset < windowStart_ || offset + size > windowStart_ + window_.size()) {
        file_.readSomeInto(offset, windowBytes, window_);
        windowStart_ = offset;
    }
    const std::size_t from = static_cast<std::size_t>(offset - windowStart_);
    bytes.append(window_, from, std::min(size, window_.size() - from));
}

void MemoFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    file_.write(offset, bytes);
    if (!held_)
        return;
    // Every write drops the window, so held reads never return bytes from before the write.
    window_.clear();
    if (heldSize_ != 0)
        heldSize_ = std::max<std::uint64_t>(heldSize_, offset + bytes.size());
}

std::uint32_t MemoFile::headerNextBlock() const
{
    const std::string header = readHeader();
    return header.size() >= 4 ? readU32(header, 0) : 0;
}

// For example, block size 512 and 1300 bytes give 3 blocks; an empty file still gives 1, so block
// 0 stays the header's.
std::uint32_t MemoFile::endBlock() const
{
    // The file size decides where new blocks go: it is what every writer leaves behind.
    const std::uint64_t blocks = (fileSize() + blockSize_ - 1) / blockSize_;
    if (blocks >= 0xFFFFFFFFu)
        throw DatabaseError("memo file " + path() + " is full");
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(blocks));
}

std::string MemoFile::read(std::uint32_t block) const
{
    if (format_ == Format::DBase3)
        return readDBase3(block);
    const std::uint32_t length = valueLength(block);
    std::string value;
    // valueLength has already checked that the value lies inside the file, but a short read is
    // still treated as damage.
    readSomeAt(std::uint64_t(block) * blockSize_ + valueHeaderSize, length - valueHeaderSize, value);
    if (value.size() != length - valueHeaderSize)
        damagedValue(path(), block, "the file ends inside the value");
    return value;
}

std::uint32_t MemoFile::valueLength(std::uint32_t block) const
{
    const std::uint64_t size = fileSize();
    const std::uint64_t at = std::uint64_t(block) * blockSize_;
    // Block 0 is the header, so it never starts a value.
    if (block == 0 || at >= size)
        damagedValue(path(), block, "the block lies outside the file");
    std::string head;
    readSomeAt(at, valueHeaderSize, head);
    if (head.size() < valueHeaderSize || head.substr(0, 4) != usedBlockMark)
        damagedValue(path(), block, "the block does not start a value");
    const std::uint32_t length = readU32(head, 4);
    // For example, with block size 512, a value at block 3 of length 700 needs a file of at least
    // 1536 + 700 bytes.
    if (length < valueHeaderSize || at + length > size)
        damagedValue(path(), block, "impossible length " + std::to_string(length));
    return length;
}

std::uint64_t MemoFile::valueSize(std::uint32_t block) const
{
    return format_ == Format::DBase3 ? readDBase3(block).size() : valueLength(block) - valueHeaderSize;
}

MemoFile::Run MemoFile::extent(std::uint32_t block) const
{
    // In DBase4, a length of 520 bytes with block size 512 spans 2 blocks; in DBase3, the
    // terminator adds one byte to the text.
    const std::uint64_t length =
        format_ == Format::DBase3 ? readDBase3(block).size() + 1 : std::uint64_t(valueLength(block));
    return {block, static_cast<std::uint32_t>((length + blockSize_ - 1) / blockSize_)};
}

std::string MemoFile::readDBase3(std::uint32_t block) const
{
    const std::uint64_t size = fileSize();
    std::uint64_t at = std::uint64_t(block) * blockSize_;
    if (block == 0 || at >= size)
        damagedValue(path(), block, "the block lies outside the file");
    std::string value;
    std::string bytes;
    constexpr std::size_t chunk = 16 * 1024;
    // The text is read in 16 KiB pieces until the terminator appears. An empty read, or reaching
    // the file's end, without a terminator is damage.
    while (at < size) {
        readSomeAt(at, chunk, bytes);
        const std::size_t end = bytes.find(dbase3Terminator);
        if (end != std::string::npos) {
            value.append(bytes, 0, end);
            return value;
        }
        if (bytes.empty())
            break;
        value += bytes;
        at += bytes.size();
    }
    damagedValue(path(), block, "the text has no end mark");
}

std::uint32_t MemoFile::freeListHead(std::string_view header) const
{
    // A cached held head wins, including a cached 0 that means the list is known to be empty.
    if (held_ && heldFreeHead_)
        return *heldFreeHead_;
    if (format_ != Format::DBase4 || header.size() < freeCheckAt + 4)
        return 0;
    const std::uint32_t head = readU32(header, freeHeadAt);
    // A check word that does not match turns the list into an empty list, instead of one that
    // names arbitrary blocks.
    return readU32(header, freeCheckAt) == (head ^ freeListMagic) ? head : 0;
}

void MemoFile::setFreeListHead(std::uint32_t head)
{
    // The cache is dropped so that the next lookup reads the header. Head and check go out in one
    // 8-byte write, because offsets 24 and 28 are adjacent.
    heldFreeHead_.reset();
    std::string words(8, '\0');
    writeU32(words, 0, head);
    writeU32(words, 4, head ^ freeListMagic);
    writeAt(freeHeadAt, words);
}

bool MemoFile::readRun(std::uint32_t block, std::uint32_t end, Run& run, std::uint32_t& next) const
{
    // A run is accepted only if it starts inside the file and carries the run magic. It must also
    // have at least one block and end by end; otherwise the walk reports the list as broken.
    if (block == 0 || block >= end)
        return false;
    std::string head;
    readSomeAt(std::uint64_t(block) * blockSize_, freeRunHeaderSize, head);
    if (head.size() < freeRunHeaderSize || readU32(head, 8) != freeRunMagic)
        return false;
    next = readU32(head, 0);
    run = {block, readU32(head, 4)};
    return run.length >= 1 && std::uint64_t(run.start) + run.length <= end;
}

void MemoFile::writeRunHeader(std::uint32_t block, std::uint32_t next, std::uint32_t length)
{
    std::string head(freeRunHeaderSize, '\0');
    writeU32(head, 0, next);
    writeU32(head, 4, length);
    writeU32(head, 8, freeRunMagic);
    writeAt(std::uint64_t(block) * blockSize_, head);
}

std::string MemoFile::imageOf(std::string_view value) const
{
    std::string image;
    // A stored terminator would cut the value short when read back, so values that hold one are
    // refused.
    if (format_ == Format::DBase3) {
        if (value.find(dbase3Terminator) != std::string_view::npos)
            throw DatabaseError("a value holding the byte 0x1A cannot be stored in the dBASE III memo file " +
                                path());
        image.reserve(value.size() + 2 + blockSize_);
        image.append(value);
        image.append(2, dbase3Terminator);
    } else {
        if (value.size() > 0xFFFFFFFFu - valueHeaderSize)
            throw DatabaseError("memo value too large for " + path());
        image.reserve(value.size() + valueHeaderSize + blockSize_);
        image.append(usedBlockMark);
        image.append(4, '\0');
        writeU32(image, 4, static_cast<std::uint32_t>(value.size() + valueHeaderSize));
        image.append(value);
    }
    // The image is padded to whole blocks: with block size 512, a 1000-byte DBase4 value becomes
    // 1008 bytes, then 1024, which is 2 blocks.
    image.resize((image.size() + blockSize_ - 1) / blockSize_ * blockSize_, '\0');
    return image;
}

std::uint32_t MemoFile::write(std::string_view value)
{
    if (!file_.isWritable())
        throw DatabaseError("memo file " + path() + " is read-only");
    const std::string image = imageOf(value);
    const auto blocks = static_cast<std::uint32_t>(image.size() / blockSize_);
    const std::uint32_t end = endBlock();
    if (format_ == Format::DBase4) {
        // A result of 0 means nothing fit, because block 0 never holds a value.
        if (const std::uint32_t start = takeFromFreeList(image, blocks, end))
            return start;
        if (held_ && !heldFreeHead_)
            heldFreeHead_ = 0; // the list had no run to offer: no need to read its head again
    }
    return append(image, end);
}

MemoFile::WalkEnd MemoFile::walkFreeList(std::uint32_t end, std::uint64_t limit,
                                         const std::function<bool(const FreeListEntry&)>& visit,
                                         std::uint32_t* brokenAt) const
{
    FreeListEntry entry;
    std::uint32_t block = freeListHead(readHeader());
    // The walk ends Broken at a bad run header, Stopped when visit returns true, and Exhausted at
    // the list's end or after limit runs. previous and previousLength carry the run before the
    // current one, so relink can rewrite it.
    for (std::uint64_t examined = 0; block != 0 && examined < limit; ++examined) {
        if (!readRun(block, end, entry.run, entry.next)) {
            if (brokenAt)
                *brokenAt = block;
            return WalkEnd::Broken;
        }
        if (visit(entry))
            return WalkEnd::Stopped;
        entry.previous = entry.run.start;
        entry.previousLength = entry.run.length;
        block = entry.next;
    }
    return WalkEnd::Exhausted;
}

void MemoFile::relink(const FreeListEntry& entry, std::uint32_t to)
{
    // A previous of 0 means the entry is first in the list, so the header's head is repointed;
    // otherwise the preceding run's header is rewritten with its own length.
    if (entry.previous == 0)
        setFreeListHead(to);
    else
        writeRunHeader(entry.previous, to, entry.previousLength);
}

// The list lets go of the blocks before the data goes in: a kill in between leaves blocks that nobody
// uses and the list does not name, never a list that names blocks holding a value.
std::uint32_t MemoFile::takeFromFreeList(std::string_view image, std::uint32_t blocks, std::uint32_t end)
{
    // A held list already known to be empty is not walked again.
    if (held_ && heldFreeHead_ == 0u)
        return 0;
    std::uint32_t taken = 0;
    // First fit among the first freeRunsExamined runs: shorter runs are passed over.
    const WalkEnd how = walkFreeList(end, freeRunsExamined, [&](const FreeListEntry& entry) {
        const Run& run = entry.run;
        if (run.length < blocks)
            return false;
        if (run.length > blocks) {
            // The tail of a longer run: only the run's length changes.
            taken = run.start + run.length - blocks;
            writeRunHeader(run.start, entry.next, run.length - blocks);
        } else {
            taken = run.start;
            relink(entry, entry.next);
        }
        writeAt(std::uint64_t(taken) * blockSize_, image);
        return true;
    });
    // A broken list is dropped whole: the blocks it named are no longer reused.
    if (how == WalkEnd::Broken)
        setFreeListHead(0);
    return taken;
}

std::uint32_t MemoFile::append(std::string_view image, std::uint32_t end)
{
    const std::uint64_t blocks = image.size() / blockSize_;
    // The full check keeps end + blocks, the next header word, inside 32 bits.
    if (end + blocks >= 0xFFFFFFFFu)
        throw DatabaseError("memo file " + path() + " is full");
    const auto next = static_cast<std::uint32_t>(end + blocks);
    if (held_) {
        // Ahead of the value, so that it never points inside one, even when the writer is killed.
        if (headerNext_ < next)
            writeNextBlock(next + headerLeadBlocks);
        writeAt(std::uint64_t(end) * blockSize_, image);
    } else {
        // Unheld, the value goes out before header word 0 moves past it.
        writeAt(std::uint64_t(end) * blockSize_, image);
        writeNextBlock(next);
    }
    return end;
}

void MemoFile::writeNextBlock(std::uint32_t block)
{
    std::string word(4, '\0');
    writeU32(word, 0, block);
    writeAt(0, word);
    headerNext_ = block;
}

void MemoFile::beginHeldChanges()
{
    held_ = true;
    heldSize_ = 0;
    heldFreeHead_.reset();
    window_.clear();
    // A zero makes the first held append write the header word.
    headerNext_ = 0;
}

void MemoFile::endHeldChanges()
{
    if (!held_)
        return;
    held_ = false;
    window_.clear();
    window_.shrink_to_fit();
    // The lead can leave the header word beyond the data, so it is pulled back to the file's real
    // end.
    if (headerNext_ > endBlock())
        writeNextBlock(endBlock());
}

// The Appender reads the end block once; values are then numbered by their offset in the buffer,
// before they reach the file.
MemoFile::Appender::Appender(MemoFile& file) : file_(file), bufferStart_(file.endBlock()) {}

std::uint32_t MemoFile::Appender::add(std::string_view value)
{
    const std::uint32_t block = bufferStart_ + static_cast<std::uint32_t>(buffer_.size() / file_.blockSize_);
    const std::string image = file_.imageOf(value);
    if (std::uint64_t(block) + image.size() / file_.blockSize_ >= 0xFFFFFFFFu)
        throw DatabaseError("memo file " + file_.path() + " is full");
    buffer_ += image;
    writeFullBuffer();
    return block;
}

std::uint32_t MemoFile::Appender::copy(const MemoFile& source, std::uint32_t block)
{
    // Values are re-encoded through add unless both files use the DBase4 layout with the same
    // block size. In that case the stored bytes, header included, are copied as they are.
    if (source.format_ != Format::DBase4 || file_.format_ != Format::DBase4 ||
        source.blockSize_ != file_.blockSize_)
        return add(source.read(block));
    const std::uint32_t first = bufferStart_ + static_cast<std::uint32_t>(buffer_.size() / file_.blockSize_);
    const std::uint32_t length = source.valueLength(block);
    const std::uint64_t blocks = (std::uint64_t(length) + file_.blockSize_ - 1) / file_.blockSize_;
    if (first + blocks >= 0xFFFFFFFFu)
        throw DatabaseError("memo file " + file_.path() + " is full");
    const std::size_t start = buffer_.size();
    source.appendSomeAt(std::uint64_t(block) * source.blockSize_, length, buffer_);
    if (buffer_.size() - start != length)
        damagedValue(source.path(), block, "the file ends inside the value");
    // The copy is padded to whole blocks, as imageOf would pad it.
    buffer_.resize(start + static_cast<std::size_t>(blocks) * file_.blockSize_, '\0');
    writeFullBuffer();
    return first;
}

void MemoFile::Appender::writeFullBuffer()
{
    // The buffer goes out once it reaches the window size. Header word 0 is not touched until
    // finish.
    if (buffer_.size() < windowBytes)
        return;
    file_.writeAt(std::uint64_t(bufferStart_) * file_.blockSize_, buffer_);
    file_.file_.startWriteback(std::uint64_t(bufferStart_) * file_.blockSize_, buffer_.size());
    bufferStart_ += static_cast<std::uint32_t>(buffer_.size() / file_.blockSize_);
    buffer_.clear();
}

void MemoFile::Appender::finish()
{
    file_.writeAt(std::uint64_t(bufferStart_) * file_.blockSize_, buffer_);
    bufferStart_ += static_cast<std::uint32_t>(buffer_.size() / file_.blockSize_);
    buffer_.clear();
    // The header word names the appended blocks only from here on, so values added without finish
    // stay beyond it.
    file_.writeNextBlock(bufferStart_);
}

void MemoFile::release(std::uint32_t block)
{
    // Only DBase4 files keep a free list; DBase3 blocks are never reclaimed.
    if (format_ != Format::DBase4 || block == 0)
        return;
    Run run;
    try {
        // Any EngineError from reading the value is caught, but a DatabaseError from endBlock
        // still propagates.
        run = extent(block);
    } catch (const EngineError&) {
        return; // not a value we can vouch for: leave its blocks alone
    }
    const std::uint32_t end = endBlock();
    // The header word moves back before the file is cut, and the caches are reset because the size
    // shrank.
    if (std::uint64_t(run.start) + run.length >= end) {
        // The last value in the file: the file simply gets shorter.
        writeNextBlock(run.start);
        file_.truncate(std::uint64_t(run.start) * blockSize_);
        heldSize_ = 0;
        window_.clear();
        return;
    }
    if (!mergeWithNeighbour(run, end)) {
        const std::uint32_t head = freeListHead(readHeader());
        // The run's own header is written before the head names it, so the list never points at a
        // run without a header.
        writeRunHeader(run.start, head, run.length);
        setFreeListHead(run.start);
    }
}

// Joins a freed run to a free run right before or after it, so that values that grow find room again.
// Each step leaves a list that checks out, or at worst one that no longer names the freed blocks.
bool MemoFile::mergeWithNeighbour(const Run& freed, std::uint32_t end)
{
    return walkFreeList(end, freeRunsExamined, [&](const FreeListEntry& entry) {
               const Run& run = entry.run;
               // If a free run ends right where the freed blocks start, one header write grows
               // that run in place.
               if (run.start + run.length == freed.start) {
                   writeRunHeader(run.start, entry.next, run.length + freed.length);
                   return true;
               }
               // If the freed blocks end where a run starts, the freed blocks become the run's new
               // start: for example, freed 45 to 49 and run 50 to 54 become one 10-block run at
               // block 45. Only the first freeRunsExamined runs are checked, so a neighbour
               // further on is missed.
               if (freed.start + freed.length == run.start) {
                   writeRunHeader(freed.start, entry.next, freed.length + run.length);
                   relink(entry, freed.start);
                   return true;
               }
               return false;
           }) == WalkEnd::Stopped;
}

void MemoFile::clear()
{
    std::string header = readHeader();
    header.resize(32, '\0');
    // Word 0 returns to 1 and the list to empty with a matching check word, then the file is cut
    // to the header block alone.
    writeU32(header, 0, 1);
    if (format_ == Format::DBase4) {
        writeU32(header, freeHeadAt, 0);
        writeU32(header, freeCheckAt, freeListMagic);
    }
    writeAt(0, header);
    file_.truncate(blockSize_);
    heldSize_ = 0;
    heldFreeHead_.reset();
    headerNext_ = 1;
}

std::vector<MemoFile::Run> MemoFile::freeRuns(std::string& fault) const
{
    fault.clear();
    std::vector<Run> runs;
    const std::uint32_t end = endBlock();
    std::set<std::uint32_t> seen;
    std::uint32_t brokenAt = 0;
    // Unlike write, the whole list is walked, up to one run per block. A start seen twice marks a
    // cycle, and the runs found before any fault are still returned.
    const WalkEnd how = walkFreeList(
        end, end,
        [&](const FreeListEntry& entry) {
            if (!seen.insert(entry.run.start).second) {
                fault = "the free list runs in a circle at block " + std::to_string(entry.run.start);
                return true;
            }
            runs.push_back(entry.run);
            return false;
        },
        &brokenAt);
    if (how == WalkEnd::Broken)
        fault = "the free list names block " + std::to_string(brokenAt) + ", which is not a free run";
    return runs;
}

} // namespace dbase
