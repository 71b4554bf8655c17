/*
 * Implements `Table`, which opens a dBASE table together with its memo and index files, moves
 * among records, scans them and edits them through the Browse, Edit and Insert states. Most
 * operations take the table-wide lock through `TableLock`, which is skipped under exclusive use or
 * inside a batch, and which rereads the record count or, for a write, prepares the files first.
 * Record locks guard single edits and deletions. Every change goes through `storeRecordLocked`,
 * which updates the index tags before the record and writes an appended record before the count
 * that shows it. `beginBatch` keeps the table lock, maps the records and holds memo changes until
 * `endBatch` gives them up.
 */
#include "Binary.h"
#include "Errors.h"
#include "FieldCodec.h"
#include "LockBytes.h"
#include "RecordScan.h"
#include "TableImpl.h"
#include "TablePack.h"
#include "TablePaths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <tuple>

namespace dbase {

namespace {

// Where two records of the same length differ: the first differing byte and the one after the last.
std::pair<std::size_t, std::size_t> changedSpan(std::string_view a, std::string_view b)
{
    constexpr std::size_t word = 32; // compared as one, by a few vector instructions
    std::size_t from = 0;
    std::size_t to = a.size();
    // Example: two 100-byte records that differ only at byte 40. The word loop takes from to 32
    // and the byte loop to 40; the backward word loop takes to from 100 to 68, and the byte loop
    // takes it down to 41, giving {40, 41}. Identical records give an empty span.
    while (from + word <= to && std::memcmp(a.data() + from, b.data() + from, word) == 0)
        from += word;
    while (from < to && a[from] == b[from])
        ++from;
    while (to >= from + word && std::memcmp(a.data() + to - word, b.data() + to - word, word) == 0)
        to -= word;
    while (to > from && a[to - 1] == b[to - 1])
        --to;
    return {from, to};
}

} // namespace

// --- Impl helpers --------------------------------------------------------------------------------------

Table::Impl::TableLock::TableLock(Impl& impl, bool write, bool refresh)
    : impl_(impl), held_(!impl.exclusive && !impl.batch)
{
    if (held_)
        impl_.dbf.lockWaiting(lockbytes::table, write, lockTimeout, "the table is busy");
    // Inside a batch no one else can have written, so there is nothing to refresh.
    if (!refresh || impl_.batch)
        return;
    // Others' changes are seen from here on; a write also repairs what a killed writer left behind.
    try {
        if (write)
            impl_.prepareWriteLocked();
        else
            impl_.refreshLocked();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the lock taken above is released
        // here.
        if (held_)
            impl_.dbf.unlock(lockbytes::table);
        throw;
    }
}

Table::Impl::TableLock::~TableLock()
{
    if (held_)
        impl_.dbf.unlock(lockbytes::table);
}

// Ends a batch: index gathering stops, an edit begun in the batch gets its own record lock, the
// mapping and the memo header are put back, and the table lock, unless use is exclusive, is
// released last so that no one else comes in before that.
void Table::Impl::releaseBatchLock() noexcept
{
    batch = false;
    if (index)
        index->gatherChanges(false);
    // The cached range of records that others had left unlocked is valid only for this batch.
    freeFrom = freeTo = 0;
    // An edit begun inside the batch took no lock of its own: it takes one now, before others may come in.
    if (state == State::Edit && lockedRecord == 0 && current != 0 &&
        dbf.tryLock(lockbytes::record(current), true))
        lockedRecord = current;
    if (mapped) {
        try {
            mapped->cutBack(header.recordCount);
        } catch (...) {
            // zeros after the end-of-file mark, which every reader ignores
        }
        mapped.reset();
    }
    if (memo.isOpen()) {
        try {
            memo.endHeldChanges();
        } catch (...) {
            // the header word stays a little ahead of the values, where it does no harm
        }
    }
    if (!exclusive)
        dbf.unlock(lockbytes::table);
}

// After a failed change inside a batch, the index update is dropped and the batch lock released.
// Outside a batch this does nothing, so callers may call it on any failure.
void Table::Impl::abandonBatch() noexcept
{
    if (!batch)
        return;
    try {
        if (index)
            index->abandonUpdate();
    } catch (...) {
        // the mark stays on disk, and the next writer rebuilds the tags
    }
    releaseBatchLock();
}

void Table::Impl::requireOpen() const
{
    if (state == State::Inactive)
        throw DatabaseError("the table is not open");
}

void Table::Impl::requireExclusive(const char* operation) const
{
    requireOpen();
    if (!exclusive)
        throw DatabaseError(std::string(operation) + " needs exclusive use of the table " + dbf.path());
}

void Table::Impl::requireWritable() const
{
    requireOpen();
    if (!dbf.isWritable() || (memo.isOpen() && !memo.file().isWritable()))
        throw DatabaseError("the table " + dbf.path() + " is read-only");
    if (index && !index->writable())
        throw DatabaseError("the index of the table " + dbf.path() + " is read-only");
    if (!indexProblem.empty())
        throw DatabaseError("the table " + dbf.path() + " is read-only: " + indexProblem);
}

// Tells whether a record may be changed in the batch without a record lock of its own, meaning no
// other process holds a lock from its lock byte onward. Example: for record 10, another process's
// lock found 100 bytes past its lock byte shrinks the span, the next check finds none, and records
// 10 up to but not including 110 are cached as free.
bool Table::Impl::freeInBatch(std::uint32_t recordNumber)
{
    if (!batch)
        return false;
    if (recordNumber >= freeFrom && recordNumber < freeTo)
        return true;
    constexpr std::uint32_t span = 8192;
    std::uint64_t end = lockbytes::record(recordNumber) + span;
    for (;;) {
        const std::uint64_t start = lockbytes::record(recordNumber);
        const std::optional<std::uint64_t> locked = dbf.lockedElsewhere(start, end - start);
        if (!locked) {
            freeFrom = recordNumber;
            freeTo = static_cast<std::uint32_t>(recordNumber + (end - start));
            return true;
        }
        // A lock at or before the record's own byte means the record itself is held elsewhere.
        if (*locked <= start)
            return false;
        end = *locked;
    }
}

void Table::Impl::requireEditing() const
{
    if (state != State::Edit && state != State::Insert)
        throw DatabaseError("the table is not in edit or insert mode");
}

const FieldDescriptor& Table::Impl::field(std::size_t index) const
{
    requireOpen();
    if (index >= header.fields.size())
        throw DatabaseError("the table has no column " + std::to_string(index));
    return header.fields[index];
}

std::string_view Table::Impl::fieldBytes(std::size_t index) const
{
    const FieldDescriptor& f = field(index);
    if (row.size() < header.recordLength)
        throw DatabaseError("there is no current record");
    return std::string_view(row).substr(f.offset, f.length);
}

void Table::Impl::putFieldBytes(std::size_t index, std::string_view bytes)
{
    const FieldDescriptor& f = field(index);
    row.replace(f.offset, f.length, bytes);
    modified = true;
}

// When the stored count differs from the one already held, it is capped at the number of whole
// records in the file. A stored 120 with 118 complete records gives 118.
void Table::Impl::refreshCountLocked()
{
    const std::uint32_t stored = readU32(dbf.read(4, 4), 0);
    // A writer puts a record in place before the count that shows it: a count beyond the file is damage,
    // and only the whole records count.
    header.recordCount =
        stored == header.recordCount ? stored : std::min(stored, header.completeRecords(dbf.size()));
}

bool Table::Impl::repairDueLocked() const
{
    return missingRecords > 0 || (index && (index->interruptedUpdate() || indexStaleLocked()));
}

// The repair needs the write lock, taken after the read lock from open was let go, so everything
// is checked again under it.
void Table::Impl::repairAtOpenLocked()
{
    // A writer may have come between the two locks: everything is looked at again.
    prepareWriteLocked();
    // Only a stored count larger than the one now held is written back; `substr(3)` drops the
    // three date bytes, leaving the count at offset 4.
    if (readU32(dbf.read(4, 4), 0) > header.recordCount)
        dbf.write(4, header.dateAndCount().substr(3)); // the count alone: the date stays another writer's
    if (index && indexStaleLocked())
        rebuildIndexLocked();
}

std::string Table::Impl::readRecordLocked(std::uint32_t recordNumber) const
{
    // Inside a batch, reads go through the mapping so that they see what the batch wrote there.
    if (mapped) {
        std::string bytes;
        mapped->read(recordNumber, 1, bytes);
        return bytes;
    }
    return dbf.read(header.recordOffset(recordNumber), header.recordLength);
}

void Table::Impl::storeRecordLocked(std::uint32_t recordNumber, std::optional<std::string_view> before,
                                    std::string_view after)
{
    // The tags change first: a key that cannot be evaluated stops the post before the table is touched.
    IndexUpdate update(index.get());
    indexRecordLocked(recordNumber, before, after);
    // A record number past the count is an append; otherwise the record is overwritten in place.
    if (recordNumber > header.recordCount) {
        // An append: the record (with the end-of-file mark) before the count that makes it visible.
        header.stampToday();
        std::string dateAndCount = header.dateAndCount();
        writeU32(dateAndCount, 3, recordNumber);
        if (mapped) {
            mapped->write(recordNumber, 0, after, true);
            mapped->writeDateAndCount(dateAndCount);
        } else {
            // Writing the record and the end-of-file mark before the count means a reader never
            // sees a count beyond the data. This is the damage that `refreshCountLocked` caps.
            dbf.write(header.recordOffset(recordNumber), std::string(after) + DbfHeader::endOfFile);
            dbf.write(1, dateAndCount);
        }
        header.recordCount = recordNumber;
    } else {
        // Only the bytes that changed: a deletion writes its flag, an edit the stretch it changed.
        const auto [from, to] = before && before->size() == after.size()
                                    ? changedSpan(*before, after)
                                    : std::pair{std::size_t{0}, after.size()};
        const std::string_view bytes = after.substr(from, to - from);
        if (!bytes.empty()) {
            if (mapped)
                mapped->write(recordNumber, from, bytes, false);
            else
                dbf.write(header.recordOffset(recordNumber) + from, bytes);
        }
        stampDateLocked();
    }
    noteTableStateLocked();
    update.commit();
}

// The date bytes are written only when the day actually changed. If the write fails, the date kept
// in memory goes back to the old one, so it still matches the disk and a later call tries again.
void Table::Impl::stampDateLocked()
{
    const auto dateOf = [](const DbfHeader& h) {
        return std::tuple(h.updateYear, h.updateMonth, h.updateDay);
    };
    const auto stamped = dateOf(header);
    header.stampToday();
    if (dateOf(header) == stamped)
        return;
    try {
        dbf.write(1, header.dateAndCount().substr(0, 3));
    } catch (...) {
        std::tie(header.updateYear, header.updateMonth, header.updateDay) = stamped;
        throw;
    }
}

// Passes wanted live records, starting at from and moving in the direction of step, and returns
// how many it passed and the last one. A single step reads one record; longer walks read about 256
// KiB at a time, for example 512 records of 512 bytes.
Table::Impl::Walk Table::Impl::walkLocked(std::uint32_t from, int step, std::int64_t wanted)
{
    Walk walk;
    if (wanted <= 0)
        return walk;
    const std::size_t length = header.recordLength;
    std::string& chunk = walked;
    // One record first: it is usually live. Skipping goes on in large chunks.
    std::size_t batch = wanted == 1 ? 1 : std::max<std::size_t>(1, (256 * 1024) / length);
    std::int64_t at = from;
    for (;;) {
        while (at >= 1 && at <= header.recordCount && walk.passed < wanted) {
            const std::int64_t available = step > 0 ? header.recordCount - at + 1 : at;
            const auto n =
                static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(batch), available));
            const std::int64_t lowest = step > 0 ? at : at - static_cast<std::int64_t>(n) + 1;
            if (mapped)
                mapped->read(static_cast<std::uint32_t>(lowest), static_cast<std::uint32_t>(n), chunk);
            else
                dbf.readInto(header.recordOffset(static_cast<std::uint32_t>(lowest)), n * length, chunk);
            for (std::size_t i = 0; i < n && walk.passed < wanted; ++i) {
                const std::size_t index = step > 0 ? i : n - 1 - i;
                if (chunk[index * length] == '*')
                    continue;
                ++walk.passed;
                walk.recordNumber = static_cast<std::uint32_t>(lowest + static_cast<std::int64_t>(index));
                // When the chunk is the one record wanted, a swap hands it to row without copying;
                // the next read overwrites the old row left in chunk.
                if (walk.passed == wanted && n == 1)
                    row.swap(chunk); // a step: the record read is the row
                else if (walk.passed == wanted)
                    row.assign(chunk, index * length, length);
            }
            at += step * static_cast<std::int64_t>(n);
            // After the first read, later reads use full chunks.
            batch = std::max<std::size_t>(1, (256 * 1024) / length);
        }
        // Others may have appended while this walk went forward: look at the count again before giving up.
        const std::uint32_t seen = header.recordCount;
        // Only a forward walk that ran past the last known record, still wanting more, rereads the
        // count to look for records appended meanwhile.
        if (step < 0 || walk.passed == wanted || at <= seen)
            break;
        refreshCountLocked();
        if (header.recordCount == seen)
            break;
    }
    // row is filled only when the walk reaches wanted, so a short walk reads its last live record
    // here.
    if (walk.passed > 0 && walk.passed < wanted)
        row = readRecordLocked(walk.recordNumber);
    return walk;
}

std::int64_t Table::Impl::countLiveLocked()
{
    refreshCountLocked();
    std::int64_t live = 0;
    // With no columns, each record contributes only its flag byte to the pass.
    scanRecords(dbf, header, RecordParts::columns(header, {}),
                [&](std::uint32_t, std::string_view record) { live += record[0] != '*'; });
    return live;
}

// Moving away from an edit posts it when something changed and cancels it otherwise.
void Table::Impl::leaveEditing(Table& owner)
{
    if (state == State::Edit || state == State::Insert) {
        if (modified)
            owner.post();
        else
            owner.cancel();
    }
}

void Table::Impl::showRow(std::uint32_t recordNumber)
{
    current = recordNumber;
    rowBatch = batchNumber;
    resetMemos();
    if (recordNumber == 0)
        row.clear();
}

void Table::Impl::resetMemos()
{
    memos.assign(header.fields.size(), MemoSlot{});
}

// --- Table ---------------------------------------------------------------------------------------------

Table::Table() : d(std::make_unique<Impl>()) {}

Table::~Table()
{
    try {
        close();
    } catch (...) {
        // closing never writes, and a destructor must not throw
    }
}

// A fresh Impl is built and put in place only after every file opened and every check passed.
// Because close() ran first, a failure leaves the table closed.
void Table::open(const std::string& folder, const std::string& fileName, bool exclusive,
                 const std::string& tagName)
{
    close();
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->fileName = fileName;
    impl->exclusive = exclusive;
    const std::string path = locateTable(folder, fileName);
    if (path.empty())
        throw DatabaseError("table not found: " + joinPath(folder, tableFileName(fileName)));
    impl->dbf = File::openExisting(path);
    if (exclusive && !impl->dbf.isWritable())
        throw DatabaseError("the table " + path + " is read-only and cannot be opened for exclusive use");
    // The open lock byte is taken shared for ordinary use and exclusively for exclusive use, so
    // the two kinds of use keep each other out.
    if (!impl->dbf.tryLock(lockbytes::open, exclusive))
        throw LockError(exclusive ? "the table " + path + " is in use; this needs exclusive use of it"
                                  : "the table " + path + " is opened exclusively by another user");
    // An interrupted pack was just completed and the files replaced, so opening starts again on
    // them. The partly built impl is dropped, and with it its files.
    if (completeInterruptedPack(impl->dbf, exclusive)) {
        open(folder, fileName, exclusive, tagName);
        return;
    }
    bool repair = false;
    {
        // The header has not been read yet, so this lock refreshes nothing.
        Impl::TableLock lock(*impl, false, false);
        impl->header = DbfHeader::readFrom(impl->dbf);
        if (impl->header.hasMemoFields()) {
            const std::string memoPath = locateCompanion(path, "dbt");
            if (memoPath.empty())
                throw DatabaseError("the memo file of " + path + " is missing");
            File memoFile =
                impl->dbf.isWritable() ? File::openExisting(memoPath) : File(memoPath, File::Mode::ReadOnly);
            impl->memo = MemoFile(std::move(memoFile), impl->header.usesDBase3Memo());
        }
        if (impl->header.productionIndex) {
            const std::string indexPath = locateCompanion(path, "mdx");
            if (indexPath.empty())
                throw DatabaseError("the index file of " + path + " is missing");
            impl->openIndexLocked(indexPath);
        }
        if (!tagName.empty())
            impl->activeTag = impl->usableTagName(tagName);
        impl->missingRecords = impl->header.missingRecords;
        repair = impl->repairDueLocked();
    }
    // A read-only table, or one with an unusable or read-only index, is opened without the repair.
    if (repair && impl->dbf.isWritable() && (!impl->index || impl->index->writable()) &&
        impl->indexProblem.empty()) {
        Impl::TableLock lock(*impl, true, false);
        impl->repairAtOpenLocked();
    }
    impl->state = State::Browse;
    impl->resetMemos();
    d = std::move(impl);
    first();
}

void Table::close()
{
    if (d->state == State::Inactive)
        return;
    if (d->state == State::Edit || d->state == State::Insert)
        cancel();
    try {
        endBatch();
    } catch (const DatabaseError&) {
        // the index stays marked as interrupted, and the next writer rebuilds it
    }
    // The fresh Impl starts Inactive.
    d = std::make_unique<Impl>(); // closing the files drops every lock they hold
}

bool Table::isOpen() const
{
    return d->state != State::Inactive;
}

std::uint32_t Table::missingRecords() const
{
    return d->missingRecords;
}

const std::string& Table::indexProblem() const
{
    return d->indexProblem;
}

bool Table::isExclusive() const
{
    return isOpen() && d->exclusive;
}

const std::string& Table::folder() const
{
    return d->folder;
}

const std::string& Table::fileName() const
{
    return d->fileName;
}

std::string Table::path() const
{
    return d->dbf.path();
}

std::size_t Table::fieldCount() const
{
    return d->header.fields.size();
}

const FieldDescriptor& Table::fieldDescriptor(std::size_t index) const
{
    return d->field(index);
}

const std::vector<FieldDescriptor>& Table::fieldDescriptors() const
{
    return d->header.fields;
}

int Table::fieldIndex(std::string_view name) const
{
    const auto& fields = d->header.fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& candidate = fields[i].name;
        // Names compare case-insensitively; -1 means no column has the name.
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

// --- Navigation ----------------------------------------------------------------------------------------

void Table::first()
{
    d->requireOpen();
    d->leaveEditing(*this);
    Impl::TableLock lock(*d, false);
    d->showEndLocked(+1);
}

void Table::last()
{
    d->requireOpen();
    d->leaveEditing(*this);
    Impl::TableLock lock(*d, false);
    d->showEndLocked(-1);
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

std::int64_t Table::moveBy(std::int64_t n)
{
    d->requireOpen();
    d->leaveEditing(*this);
    // The edit is left even when n is 0, so moveBy(0) still posts or cancels.
    if (n == 0)
        return 0;
    Impl::TableLock lock(*d, false);
    return d->moveLocked(n);
}

bool Table::eof() const
{
    return d->atEof;
}

bool Table::bof() const
{
    return d->atBof;
}

std::int64_t Table::recordCount()
{
    d->requireOpen();
    Impl::TableLock lock(*d, false);
    return d->countRangeLocked();
}

std::uint32_t Table::recordNumber() const
{
    return d->state == State::Insert ? 0 : d->current;
}

// --- Scans ---------------------------------------------------------------------------------------------

void Table::scan(const std::vector<std::size_t>& columns,
                 const std::function<bool(std::uint32_t recordNumber, const RecordSource& values)>& visit)
{
    d->requireOpen();
    // `field()` throws for a column the table lacks, before anything is read.
    for (const std::size_t column : columns)
        d->field(column);
    const MemoFile* memo = d->memo.isOpen() ? &d->memo : nullptr;
    RecordBlocks blocks(d->dbf, d->header, RecordParts::columns(d->header, columns));
    for (std::uint32_t first = 1;;) {
        // The lock is held for one block at a time, so others can write between blocks; a writer's
        // change shows up in the blocks read after it.
        Impl::TableLock lock(*d, false, false);
        // Once the pass reaches the count it knew, it rereads the count, so records appended
        // during the scan are visited too.
        if (first > d->header.recordCount)
            d->refreshCountLocked(); // appended since
        const std::uint32_t n = blocks.read(first, d->header.recordCount);
        if (n == 0)
            return;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string_view record = blocks.record(i);
            // Deleted records are skipped, and visit returning false ends the scan.
            if (record[0] != '*' && !visit(first + i, RecordValues(d->header, record, memo)))
                return;
        }
        first += n;
    }
}

// --- Bookmarks -----------------------------------------------------------------------------------------

Table::Bookmark Table::bookmark() const
{
    return recordNumber();
}

bool Table::gotoBookmark(Bookmark bookmark)
{
    d->requireOpen();
    d->leaveEditing(*this);
    if (bookmark == 0)
        return false;
    Impl::TableLock lock(*d, false);
    // A record number past the known count may belong to a record appended since, so the count is
    // reread before giving up.
    if (bookmark > d->header.recordCount)
        d->refreshCountLocked();
    if (bookmark > d->header.recordCount)
        return false;
    std::string record = d->readRecordLocked(bookmark);
    if (record[0] == '*')
        return false;
    // With an active tag, a record outside the tag's range cannot be reached by bookmark either.
    if (!d->activeTag.empty() && !d->inRangeLocked({d->keyOfLocked(record), bookmark}))
        return false;
    d->showRecordLocked(bookmark, std::move(record));
    d->atBof = d->atEof = false;
    return true;
}

void Table::goToCurrent(const Table& other)
{
    d->requireOpen();
    other.d->requireOpen();
    // Both objects must be on the same file, not just on files with the same name.
    if (d->dbf.identity() != other.d->dbf.identity())
        throw DatabaseError("the table objects are not on the same table");
    const std::uint32_t target = other.recordNumber();
    if (target == 0)
        throw DatabaseError("the other table object has no current record");
    if (!gotoBookmark(target))
        throw DatabaseError("record " + std::to_string(target) + " is no longer available");
}

// --- Editing -------------------------------------------------------------------------------------------

Table::State Table::state() const
{
    return d->state;
}

void Table::edit()
{
    d->requireOpen();
    if (d->state != State::Browse)
        return;
    if (d->current == 0)
        throw DatabaseError("there is no current record to edit");
    d->requireWritable();
    const std::uint32_t target = d->current;
    // A record in the batch's free range is edited without its own lock; `releaseBatchLock` takes
    // one when the batch ends.
    const bool locking = !d->freeInBatch(target);
    if (locking && !d->dbf.tryLock(lockbytes::record(target), true))
        throw LockError("Record locked by another user");
    try {
        // What the last holder of the lock posted, memo values included, is what gets edited.
        Impl::TableLock lock(*d, false);
        std::string fresh = d->readRecordLocked(target);
        if (fresh[0] == '*')
            throw DatabaseError("the record has been deleted by another user");
        d->editedFrom = fresh;
        d->showRecordLocked(target, std::move(fresh));
    } catch (...) {
        if (locking)
            d->dbf.unlock(lockbytes::record(target));
        throw;
    }
    // A lockedRecord of 0 is what lets post check, once the batch has ended, that the record is
    // still as it was read.
    d->lockedRecord = locking ? target : 0;
    d->modified = false;
    d->state = State::Edit;
}

void Table::append()
{
    d->requireOpen();
    d->leaveEditing(*this);
    d->requireWritable();
    d->positionBeforeInsert = d->current;
    d->row.assign(d->header.recordLength, ' ');
    d->resetMemos();
    // A new record has no stored memo values, so there is nothing to load for any slot.
    for (Impl::MemoSlot& slot : d->memos)
        slot.loaded = true;
    d->modified = false;
    d->state = State::Insert;
    if (afterInsert) {
        afterInsert(*this);
        d->modified = false; // defaults the handler filled in are no change by the user
    }
}

void Table::post()
{
    d->requireOpen();
    d->requireEditing();
    if (beforePost)
        beforePost(*this);
    // The beforePost handler may have called cancel, which leaves Browse state, so the check is
    // made again.
    d->requireEditing(); // the handler may have cancelled
    try {
        Impl::TableLock lock(*d, true);
        std::string image = d->row;
        if (d->state == State::Insert) {
            d->writeChangedMemosLocked(image, nullptr);
            // The write lock has refreshed the count, so the count plus one is a record number
            // that no other writer has taken.
            d->storeRecordLocked(d->header.recordCount + 1, std::nullopt, image);
            d->current = d->header.recordCount;
        } else {
            const std::string& before = d->editedFrom;
            // An edit begun in a batch whose lock another user took when the batch ended: the post goes
            // only over the record as it was read.
            if (!d->batch && d->lockedRecord == 0 && d->readRecordLocked(d->current) != before)
                throw LockError("Record changed by another user");
            const std::vector<std::uint32_t> replaced = d->writeChangedMemosLocked(image, &before);
            d->storeRecordLocked(d->current, before, image);
            // Old memo blocks are freed only after the stored record no longer points at them.
            for (std::uint32_t block : replaced)
                d->memo.release(block);
        }
        if (!d->activeTag.empty())
            d->currentKey = d->keyOfLocked(image);
        d->row = std::move(image);
    } catch (...) {
        // Any failure abandons a running batch; outside a batch this does nothing.
        d->abandonBatch();
        throw;
    }
    for (Impl::MemoSlot& slot : d->memos)
        slot.changed = false;
    if (d->lockedRecord != 0)
        d->dbf.unlock(lockbytes::record(d->lockedRecord));
    d->lockedRecord = 0;
    d->modified = false;
    d->state = State::Browse;
    d->atBof = d->atEof = false;
    if (afterPost)
        afterPost(*this);
}

void Table::cancel()
{
    d->requireOpen();
    if (d->state == State::Browse)
        return;
    const bool inserting = d->state == State::Insert;
    if (d->lockedRecord != 0)
        d->dbf.unlock(lockbytes::record(d->lockedRecord));
    d->lockedRecord = 0;
    d->modified = false;
    d->state = State::Browse;
    const std::uint32_t back = inserting ? d->positionBeforeInsert : d->current;
    // The row is cleared first, so that if the reread below throws, no stale record is left
    // showing.
    d->showRow(0);
    if (back != 0) {
        Impl::TableLock lock(*d, false);
        d->showRecordLocked(back, d->readRecordLocked(back));
    }
}

void Table::deleteRecord()
{
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->current == 0)
        throw DatabaseError("there is no current record to delete");
    d->requireWritable();
    const std::uint32_t target = d->current;
    if (d->lockedRecord != target && !d->freeInBatch(target) &&
        !d->dbf.tryLock(lockbytes::record(target), true))
        throw LockError("Record locked by another user");
    d->lockedRecord = target;
    d->state = State::Browse;
    d->modified = false;
    try {
        Impl::TableLock lock(*d, true);
        const std::string before = d->readRecordLocked(target);
        // An already deleted record is not written again, but the move to a neighbour still
        // happens.
        if (before[0] != '*') {
            std::string after = before;
            after[0] = '*';
            d->storeRecordLocked(target, before, after);
        }
        d->dbf.unlock(lockbytes::record(target));
        d->lockedRecord = 0;
        // Moves to a neighbouring record, given the deleted record as it was read.
        d->showNeighbourLocked(target, before);
    } catch (...) {
        d->dbf.unlock(lockbytes::record(target));
        d->lockedRecord = 0;
        d->abandonBatch();
        throw;
    }
}

std::size_t Table::writeColumn(std::size_t index, std::string_view value,
                               const std::vector<std::uint32_t>& records)
{
    d->requireOpen();
    if (!d->batch)
        throw std::logic_error("a column of many records written outside a batch");
    d->leaveEditing(*this);
    const FieldDescriptor& f = d->field(index);
    if (!f.isText() || value.size() > f.length)
        throw DatabaseError("the column " + f.name + " cannot hold the value " + std::string(value));
    std::string stored(value);
    stored.resize(f.length, ' ');
    // Sorting and removing duplicates lets one read cover a run of nearby records. Record 0 is
    // skipped by the lower_bound below, and numbers past the count by the clamp to last.
    std::vector<std::uint32_t> sorted(records);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const std::uint32_t last = std::min(sorted.empty() ? 0 : sorted.back(), d->header.recordCount);
    // Records listed close together are read with one call, changed in place, and the stretch from the
    // first changed one to the last written back with one call. The batch keeps every other writer out, so
    // the unchanged records in between go back as they were read. Records far apart go one by one.
    constexpr std::uint32_t closeTogether = 16;
    RecordBlocks blocks(d->dbf, d->header, RecordParts::everything());
    const std::size_t length = d->header.recordLength;
    std::string before;
    std::size_t written = 0;
    try {
        Impl::IndexUpdate update(d->index.get());
        for (auto at = std::lower_bound(sorted.begin(), sorted.end(), 1u);
             at != sorted.end() && *at <= last;) {
            auto closeEnd = std::next(at);
            // Example: records 3, 10 and 40 give a group of 3 to 10, since 10 - 3 = 7 <= 16, and
            // 40 on its own, since 40 - 10 = 30.
            while (closeEnd != sorted.end() && *closeEnd <= last &&
                   *closeEnd - *std::prev(closeEnd) <= closeTogether)
                ++closeEnd;
            blocks.read(*at, *std::prev(closeEnd));
            // A block may hold fewer records than the group. The inner loop stops at the block's
            // end, and the outer loop goes on from the first record not yet handled.
            const std::uint32_t end = blocks.first() + blocks.count();
            std::optional<std::uint32_t> firstChanged;
            std::uint32_t lastChanged = 0;
            for (; at != sorted.end() && *at < end; ++at) {
                const std::uint32_t record = *at;
                char* bytes = blocks.editableRecord(record - blocks.first());
                // Deleted records, records already holding the value, and records locked by
                // another user are left as they are.
                if (bytes[0] == '*' || std::string_view(bytes + f.offset, f.length) == stored ||
                    !d->freeInBatch(record))
                    continue;
                before.assign(bytes, length);
                std::memcpy(bytes + f.offset, stored.data(), f.length);
                d->indexRecordLocked(record, before, std::string_view(bytes, length));
                if (!firstChanged)
                    firstChanged = record;
                lastChanged = record;
                ++written;
                if (record == d->current) {
                    d->row.assign(bytes, length);
                    if (!d->activeTag.empty())
                        d->currentKey = d->keyOfLocked(d->row);
                }
            }
            if (firstChanged) {
                // The records between the first and last changed ones go back exactly as they were
                // read, which only the batch's exclusion of other writers allows.
                const std::string_view stretch(blocks.editableRecord(*firstChanged - blocks.first()),
                                               (lastChanged - *firstChanged + 1) * length);
                d->dbf.write(d->header.recordOffset(*firstChanged), stretch);
            }
        }
        // The date and table state are noted only when some record actually changed.
        if (written > 0) {
            d->stampDateLocked();
            d->noteTableStateLocked();
        }
        update.commit();
    } catch (...) {
        d->abandonBatch();
        throw;
    }
    return written;
}

void Table::beginBatch()
{
    d->requireOpen();
    if (d->batch)
        throw std::logic_error("table batch begun twice");
    d->requireWritable();
    Impl::TableLock lock(*d, true);
    if (d->index) {
        d->index->beginUpdate();
        d->index->gatherChanges(true);
    }
    d->mapped = std::make_unique<MappedRecords>(d->dbf, d->header);
    // The table lock is kept past this scope and given up in `releaseBatchLock`.
    lock.keep();
    // Each batch gets a new number; `showRow` records it in rowBatch.
    ++d->batchNumber;
    d->batch = true;
    if (d->memo.isOpen())
        d->memo.beginHeldChanges();
}

void Table::endBatch()
{
    if (!d->batch)
        return;
    try {
        if (d->index)
            d->index->endUpdate();
    } catch (...) {
        d->releaseBatchLock();
        throw;
    }
    d->releaseBatchLock();
}

bool Table::inBatch() const
{
    return d->batch;
}

void Table::saveChanges()
{
    d->requireOpen();
    // Only files opened for writing are synced; read-only companions are skipped.
    if (d->dbf.isWritable())
        d->dbf.sync();
    if (d->memo.isOpen() && d->memo.file().isWritable())
        d->memo.file().sync();
    if (d->index && d->index->writable())
        d->index->sync();
}

} // namespace dbase
