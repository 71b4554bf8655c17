/*
 * Manages the tags of a multiple-index file on top of MdxStorage. loadTags reads the tag table and
 * each tag header into TagState, and records a problem text for a tag it cannot use rather than
 * refusing the file. Every change runs through changing(), which nests beginUpdate and endUpdate
 * and abandons the storage update and reloads the tags when an exception escapes. Record changes
 * go straight into a tag's MdxTree, or, for non-unique tags while gathering, are queued and
 * applied in sorted batches by applyGathered. At the end of the outermost update the touched tag
 * headers are patched before the storage update ends.
 */
#include "MdxIndex.h"

#include "Errors.h"
#include "MdxKeySorter.h"
#include "MdxStorage.h"
#include "MdxTree.h"
#include "MdxTreeBuilder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace dbase {

namespace {

// Ten characters plus a NUL fill tagNameBytes.
constexpr std::size_t maxTagNameLength = 10;
constexpr std::uint8_t dbaseTagMarker = 0x1B;

// Case-insensitive, so tag lookup and the duplicate check treat "Cust" and "CUST" as one name.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

void validateTagName(std::string_view name)
{
    // One to ten characters: a letter first, then letters, digits or underscores. Example:
    // "CUST_NO" passes and "1ST" is refused.
    const bool valid = !name.empty() && name.size() <= maxTagNameLength &&
                       std::isalpha(static_cast<unsigned char>(name[0])) &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                       });
    if (!valid)
        throw DatabaseError(
            "Tag name \"" + std::string(name) +
            "\" is not valid: up to 10 letters, digits or underscores, starting with a letter");
}

} // namespace

// The in-memory view of one tag. A non-empty problem makes the tag unusable for reading and
// changing, but it still stays in the table.
struct MdxIndex::TagState
{
    std::string name;
    std::string expressionText;
    std::optional<Expression> expression;
    std::string problem;
    std::uint32_t headerPage = 0;
    // Kept as read, so that writeTagTable writes back the bytes it does not set itself, such as
    // the name, key format and key type.
    std::array<std::uint8_t, mdx::tagEntryBytes> entry{}; // the tag table entry as read
    MdxTreeShape shape;
    bool touched = false;         // changed in the current update
    // Signed sum of the trees' block changes, added to the tag's page count by patchTagHeaders.
    std::int64_t blockChange = 0; // blocks gained in the current update
};

void MdxIndex::create(const std::string& path, std::string_view tableName)
{
    MdxStorage::create(path, tableName);
}

MdxIndex::MdxIndex(const std::string& path, std::vector<FieldDescriptor> fields, bool writable,
                   MdxOptions options)
    : storage_(std::make_unique<MdxStorage>(path, writable, options.cacheBlocks)), fields_(std::move(fields)),
      options_(std::move(options))
{
    loadTags();
}

MdxIndex::~MdxIndex() = default;

const std::string& MdxIndex::path() const
{
    return storage_->path();
}

bool MdxIndex::writable() const
{
    return storage_->writable();
}

std::string MdxIndex::tableName() const
{
    return mdx::getText(storage_->header() + mdx::tableNameOffset, mdx::tableNameBytes);
}

void MdxIndex::setTableName(std::string_view name)
{
    changing([&] {
        mdx::putText(storage_->changeHeader() + mdx::tableNameOffset, mdx::tableNameBytes,
                     name.substr(0, mdx::tableNameBytes));
    });
}

// --- Reading the tag table -------------------------------------------------------------------------------

void MdxIndex::loadTags()
{
    // Built on the side; tags_ is replaced only after the whole table has been read.
    std::vector<TagState> loaded;
    const std::uint8_t* header = storage_->header();
    const std::uint16_t count = mdx::get16(header + mdx::tagsInUseOffset);
    for (std::uint16_t i = 0; i < count; ++i) {
        TagState tag;
        std::memcpy(tag.entry.data(), header + mdx::tagTableOffset + i * mdx::tagEntryBytes,
                    mdx::tagEntryBytes);
        tag.name = mdx::getText(&tag.entry[mdx::entryNameOffset], mdx::tagNameBytes);
        // Trailing blanks are dropped from the name.
        while (!tag.name.empty() && tag.name.back() == ' ')
            tag.name.pop_back();
        const std::string which = "tag " + std::to_string(i + 1) + " (" + tag.name + ")";
        if (tag.name.empty())
            storage_->damaged("tag " + std::to_string(i + 1) + " has no name");
        tag.headerPage = mdx::get32(&tag.entry[mdx::entryHeaderPageOffset]);
        // The header page is checked against the file before it is read.
        if (!storage_->isBlockPage(tag.headerPage))
            storage_->damaged(which + " has its header at page " + std::to_string(tag.headerPage) +
                              ", outside the file");
        const MdxBlockPtr block = storage_->read(tag.headerPage);
        const std::uint8_t* bytes = block->bytes.data();

        MdxTreeShape& shape = tag.shape;
        shape.rootPage = mdx::get32(bytes + mdx::rootPageOffset);
        shape.keyLength = mdx::get16(bytes + mdx::keyLengthOffset);
        shape.itemLength = mdx::get16(bytes + mdx::itemLengthOffset);
        shape.descending = (bytes[mdx::keyFormatOffset] & mdx::keyFormatDescending) != 0;
        shape.unique =
            bytes[mdx::uniqueOffset] != 0 || (bytes[mdx::keyFormatOffset] & mdx::keyFormatUnique) != 0;
        const char keyType = static_cast<char>(bytes[mdx::keyTypeOffset]);
        // The item must hold the key plus the 4-byte pointer, and must fit in a page beside the
        // count words and the trailing pointer: at most 1024 - 8 - 4 = 1012 bytes.
        if (shape.keyLength == 0 || shape.itemLength < shape.keyLength + 4u ||
            shape.itemLength > mdx::blockBytes - mdx::entriesOffset - 4)
            storage_->damaged(which + " has keys of " + std::to_string(shape.keyLength) +
                              " bytes in entries of " + std::to_string(shape.itemLength));
        const auto fitting = static_cast<std::uint16_t>(mdx::capacityFor(shape.itemLength));
        const std::uint16_t declared = mdx::get16(bytes + mdx::maxKeysOffset);
        // A declared limit is honoured only when it is positive and below what fits. Example:
        // itemLength 16 fits 63; a declared 60 gives 60, while 0 or 70 gives 63.
        shape.capacity = declared > 0 && declared < fitting ? declared : fitting;
        if (!storage_->isBlockPage(shape.rootPage)) {
            // A writer killed inside an update may have written the tag's header but not yet its new root
            // page. The tags of such a file are rebuilt from the records at open; one that may not be
            // written cannot be used meanwhile.
            if (!storage_->interrupted())
                storage_->damaged(which + " has its root at page " + std::to_string(shape.rootPage) +
                                  ", outside the file");
            // Zero stands for no tree.
            shape.rootPage = 0;
            if (!storage_->writable())
                tag.problem = which + " was left half-updated by a writer that was killed";
        }
        const std::uint8_t* text = bytes + mdx::expressionOffset;
        // The expression must end with a NUL inside its 221 bytes.
        if (std::find(text, text + mdx::expressionBytes, 0) == text + mdx::expressionBytes)
            storage_->damaged(which + " has an unterminated key expression");
        tag.expressionText = mdx::getText(text, mdx::expressionBytes);
        while (!tag.expressionText.empty() && tag.expressionText.back() == ' ')
            tag.expressionText.pop_back();

        // The first reason found wins: key type, then key length, then a FOR condition, then the
        // expression itself.
        if (keyType != 'C') {
            tag.problem = "tag " + tag.name + " has " +
                          (keyType == 'N'   ? "numeric"
                           : keyType == 'D' ? "date"
                                            : "unknown") +
                          " keys; only text keys are supported";
        } else if (shape.keyLength > Expression::maxKeyLength) {
            storage_->damaged(which + " has keys of " + std::to_string(shape.keyLength) + " bytes");
        } else if (bytes[mdx::hasFilterOffset] != 0) {
            tag.problem = "tag " + tag.name + " has a FOR condition, which is not supported";
        } else {
            try {
                tag.expression = Expression::indexKey(tag.expressionText, fields_);
                // A tag whose expression yields keys of another width cannot be maintained, so it
                // is marked unusable.
                if (tag.expression->width() != shape.keyLength)
                    tag.problem = "tag " + tag.name + " has keys of " + std::to_string(shape.keyLength) +
                                  " bytes, but its expression gives " +
                                  std::to_string(tag.expression->width());
            } catch (const DatabaseError& error) {
                tag.problem = "tag " + tag.name + ": " + error.what();
            }
        }
        loaded.push_back(std::move(tag));
    }
    tags_ = std::move(loaded);
}

std::vector<MdxTag> MdxIndex::tags() const
{
    std::vector<MdxTag> result;
    for (const TagState& tag : tags_)
        result.push_back({tag.name, tag.expressionText, tag.shape.descending, tag.shape.unique,
                          tag.shape.keyLength, tag.problem});
    return result;
}

bool MdxIndex::hasTag(std::string_view name) const
{
    return std::any_of(tags_.begin(), tags_.end(),
                       [&](const TagState& tag) { return sameName(tag.name, name); });
}

MdxIndex::TagState& MdxIndex::tag(std::string_view name)
{
    for (TagState& tag : tags_)
        if (sameName(tag.name, name))
            return tag;
    throw DatabaseError("Index file \"" + path() + "\" has no tag \"" + std::string(name) + "\"");
}

const MdxIndex::TagState& MdxIndex::tag(std::string_view name) const
{
    // Reuses the non-const lookup, which changes nothing.
    return const_cast<MdxIndex*>(this)->tag(name);
}

MdxIndex::TagState& MdxIndex::usableTag(std::string_view name)
{
    applyGathered(); // whoever looks at a tag sees every change
    TagState& found = tag(name);
    if (!found.problem.empty())
        throw DatabaseError("Index file \"" + path() + "\": " + found.problem);
    return found;
}

void MdxIndex::requireAllUsable() const
{
    for (const TagState& tag : tags_)
        if (!tag.problem.empty())
            throw DatabaseError("Index file \"" + path() + "\": " + tag.problem);
}

// A tree object is made fresh for each use from the tag's shape and the shared storage.
MdxTree MdxIndex::treeOf(TagState& tag)
{
    return MdxTree(*storage_, tag.shape, tag.name);
}

// --- Updates ---------------------------------------------------------------------------------------------

bool MdxIndex::refresh()
{
    // Skipped inside an update, so tags_ stays stable while a change is under way. The tags are
    // reread only when storage_->refresh() returns true.
    if (updateDepth_ > 0 || !storage_->refresh())
        return false;
    loadTags();
    return true;
}

void MdxIndex::beginUpdate()
{
    // Only the outermost begin refreshes, to take in other processes' changes, and clears the
    // per-tag bookkeeping of the last update.
    if (updateDepth_ == 0) {
        refresh();
        storage_->beginUpdate();
        for (TagState& tag : tags_) {
            tag.touched = false;
            tag.blockChange = 0;
        }
    }
    ++updateDepth_;
}

void MdxIndex::endUpdate()
{
    // An end without a begin is ignored, and inner ends only count down.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    try {
        // The queued changes go first because they alter trees; the headers are patched next; only
        // then does storage end the update.
        applyGathered();
        patchTagHeaders();
        storage_->endUpdate();
    } catch (...) {
        // On any failure the storage update is dropped and the tags are reread, so memory again
        // matches the file.
        storage_->abandonUpdate();
        loadTags();
        throw;
    }
}

void MdxIndex::abandonUpdate()
{
    if (updateDepth_ == 0)
        return;
    // Abandons every nesting level at once, including the queued changes.
    updateDepth_ = 0;
    gathered_.clear();
    gatheredKeys_.clear();
    storage_->abandonUpdate();
    loadTags();
}

void MdxIndex::gatherChanges(bool gather)
{
    gathering_ = gather;
}

// Only inside an update: the queue is emptied at its end or by a reader.
bool MdxIndex::gathers(const TagState& tag) const
{
    // A unique tag asks at every insert whether its key is taken.
    return gathering_ && updateDepth_ > 0 && !tag.shape.unique;
}

void MdxIndex::gather(std::size_t tag, bool insert, std::string_view key, std::uint32_t record)
{
    // The queue is applied once it reaches 32768 changes, which bounds its memory.
    constexpr std::size_t maxGathered = 32768;
    const std::size_t keyLength = tags_[tag].shape.keyLength;
    // Each queued key is cut or blank-padded to exactly the key length, so keyAt and the length
    // locate it. Example: with key length 6, "AB" becomes "AB" and four blanks.
    key = key.substr(0, keyLength);
    gathered_.push_back({static_cast<std::uint32_t>(tag), insert, gatheredKeys_.size(), record});
    gatheredKeys_.append(key);
    gatheredKeys_.append(keyLength - key.size(), ' ');
    if (gathered_.size() >= maxGathered)
        applyGathered();
}

// Every tag's gathered changes, in tag order. An entry taken out and put back (or the other way round) in
// the meantime stays as it was; the rest go out, then in, many to one leaf at a time.
void MdxIndex::applyGathered()
{
    if (gathered_.empty())
        return;
    // The queue is taken and the members cleared first: a moved-from vector is only
    // valid-but-unspecified, and a failure below must not replay these changes.
    std::vector<Gathered> changes = std::move(gathered_);
    gathered_.clear();
    const std::string keys = std::move(gatheredKeys_);
    gatheredKeys_.clear();
    // Sorted by key, record number and arrival, the keys compared where they lie; most comparisons end
    // in the first eight bytes, taken as one number.
    struct Change
    {
        std::uint64_t head;
        std::string_view key;
        std::uint32_t record;
        std::uint32_t arrival;
    };
    std::vector<Change> mine;
    for (std::size_t t = 0; t < tags_.size(); ++t) {
        MdxTree tree = treeOf(tags_[t]);
        mine.clear();
        const std::size_t keyLength = tags_[t].shape.keyLength;
        for (std::size_t i = 0; i < changes.size(); ++i)
            if (changes[i].tag == t) {
                const std::string_view key(keys.data() + changes[i].keyAt, keyLength);
                // The first eight bytes, big-endian, zero-padded for shorter keys, so comparing
                // heads orders keys like comparing those bytes unsigned. Example: "AB" gives
                // 0x4142000000000000.
                std::uint64_t head = 0;
                for (std::size_t b = 0; b < 8; ++b)
                    head = head << 8 | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
                mine.push_back({head, key, changes[i].record, static_cast<std::uint32_t>(i)});
            }
        if (mine.empty())
            continue;
        const bool descending = tags_[t].shape.descending;
        std::sort(mine.begin(), mine.end(), [descending](const Change& a, const Change& b) {
            if (a.head != b.head)
                return descending ? a.head > b.head : a.head < b.head;
            const int order = a.key.compare(b.key); // as unsigned bytes
            if (order != 0)
                return descending ? order > 0 : order < 0;
            // Equal keys go by record number ascending in either direction, then by arrival, so
            // each group's first and last are its earliest and latest change.
            return a.record != b.record ? a.record < b.record : a.arrival < b.arrival;
        });
        std::vector<EntryRef> removals;
        std::vector<EntryRef> insertions;
        // Groups consecutive changes to the same key and record. The entry exists afterwards only
        // if the last change inserts. Remove then insert cancels out; a lone insert is inserted;
        // insert then remove leaves nothing; a lone remove is removed.
        for (std::size_t first = 0; first < mine.size();) {
            std::size_t last = first;
            while (last + 1 < mine.size() && mine[last + 1].record == mine[first].record &&
                   mine[last + 1].key == mine[first].key)
                ++last;
            // Arrival order within one entry: there before the first change when that takes it out.
            const bool before = !changes[mine[first].arrival].insert;
            const bool after = changes[mine[last].arrival].insert;
            if (before && !after)
                removals.emplace_back(mine[first].key, mine[first].record);
            else if (!before && after)
                insertions.emplace_back(mine[first].key, mine[first].record);
            first = last + 1;
        }
        // Removals go before insertions, both in tag order.
        tree.removeSorted(removals);
        tree.insertSorted(insertions);
        noteChange(tags_[t], tree);
    }
}

void MdxIndex::announceUpdate()
{
    // Announcing makes sense only within an update; outside one it is a programming error.
    if (updateDepth_ == 0)
        throw std::logic_error("index update announced outside an update");
    storage_->announce();
}

bool MdxIndex::interruptedUpdate() const
{
    return storage_->interrupted();
}

void MdxIndex::sync()
{
    storage_->sync();
}

std::optional<MdxTableState> MdxIndex::tableState() const
{
    const std::uint8_t* header = storage_->header();
    // Reported only when our signature block is present and its flag is exactly 1.
    if (!storage_->hasSignature() || header[mdx::tableStateOffset] != 1)
        return std::nullopt;
    const auto [year, month, day] = mdx::getDate(header + mdx::tableDateOffset);
    return MdxTableState{mdx::get32(header + mdx::tableCountOffset), year, month, day};
}

std::tuple<int, int, int> MdxIndex::lastUpdated() const
{
    return mdx::getDate(storage_->header() + mdx::updatedOffset);
}

void MdxIndex::noteTableState(const MdxTableState& state)
{
    // An unchanged state costs no update and no header write.
    if (tableState() == state)
        return;
    changing([&] {
        std::uint8_t* header = storage_->changeHeader();
        header[mdx::tableStateOffset] = 1;
        mdx::put32(header + mdx::tableCountOffset, state.recordCount);
        // Stored as years since 1900, clamped to a byte. Example: 2024 gives 124, 1890 gives 0,
        // and 2200 gives 255.
        header[mdx::tableDateOffset] = static_cast<std::uint8_t>(std::clamp(state.year - 1900, 0, 255));
        header[mdx::tableDateOffset + 1] = static_cast<std::uint8_t>(state.month);
        header[mdx::tableDateOffset + 2] = static_cast<std::uint8_t>(state.day);
    });
}

template <class Change>
void MdxIndex::changing(Change&& change)
{
    beginUpdate();
    try {
        change();
    } catch (...) {
        // abandonUpdate drops every nesting level, so an exception in a nested change abandons the
        // whole outer update, and the outer endUpdate then does nothing.
        abandonUpdate();
        throw;
    }
    endUpdate();
}

void MdxIndex::noteChange(TagState& tag, const MdxTree& tree)
{
    // touched makes patchTagHeaders rewrite this tag's header at the end of the update.
    tag.touched = true;
    tag.blockChange += tree.blockChange();
}

// Brings the changed tags' headers up to date: root, size, whether there are keys, first and last leaf.
void MdxIndex::patchTagHeaders()
{
    for (TagState& tag : tags_) {
        if (!tag.touched)
            continue;
        MdxTree tree = treeOf(tag);
        const MdxBlockPtr current = storage_->read(tag.headerPage);
        // Works on a copy, which is written back only if some byte differs.
        MdxBlock::Bytes bytes = current->bytes;
        mdx::put32(&bytes[mdx::rootPageOffset], tag.shape.rootPage);
        // Old page count plus two pages per block gained, never below zero. Example: 40 pages with
        // -3 blocks gives 34; with -25 it would be -10, so 0.
        const std::int64_t pages = static_cast<std::int64_t>(mdx::get32(&bytes[mdx::tagPagesOffset])) +
                                   tag.blockChange * mdx::pagesPerBlock;
        mdx::put32(&bytes[mdx::tagPagesOffset], static_cast<std::uint32_t>(std::max<std::int64_t>(pages, 0)));
        bytes[mdx::hasKeysOffset] = tree.empty() ? 0 : 1;
        mdx::put32(&bytes[mdx::firstLeafOffset], tree.firstLeaf());
        mdx::put32(&bytes[mdx::lastLeafOffset], tree.lastLeaf());
        if (bytes != current->bytes)
            storage_->write(tag.headerPage, bytes);
        // Reset here so that a second patch in the same update adds nothing twice.
        tag.touched = false;
        tag.blockChange = 0;
    }
}

void MdxIndex::writeNewTagHeader(const TagState& tag, std::uint32_t tagPages)
{
    // Zero-filled, so every field not set here is zero, including the FOR-condition flag.
    MdxBlock::Bytes bytes{};
    const MdxTreeShape& shape = tag.shape;
    mdx::put32(&bytes[mdx::rootPageOffset], shape.rootPage);
    mdx::put32(&bytes[mdx::tagPagesOffset], tagPages);
    // Base 0x10, plus 0x08 when descending and 0x40 when unique.
    bytes[mdx::keyFormatOffset] =
        static_cast<std::uint8_t>(mdx::keyFormatBase | (shape.descending ? mdx::keyFormatDescending : 0) |
                                  (shape.unique ? mdx::keyFormatUnique : 0));
    bytes[mdx::keyTypeOffset] = 'C';
    bytes[mdx::tagMarkerOffset] = dbaseTagMarker;
    mdx::put16(&bytes[mdx::keyLengthOffset], shape.keyLength);
    mdx::put16(&bytes[mdx::maxKeysOffset], shape.capacity);
    mdx::put16(&bytes[mdx::itemLengthOffset], shape.itemLength);
    bytes[mdx::uniqueOffset] = shape.unique ? 1 : 0;
    mdx::putText(&bytes[mdx::expressionOffset], mdx::expressionBytes, tag.expressionText);
    mdx::putToday(&bytes[mdx::tagDateOffset]);
    bytes[mdx::singleFieldKeyOffset] = tag.expression && tag.expression->isFieldReference() ? 1 : 0;
    storage_->write(tag.headerPage, bytes);
}

// Writes the tag table from tags_, with dBASE's binary tree over the tag names.
void MdxIndex::writeTagTable()
{
    std::uint8_t* header = storage_->changeHeader();
    // Clears the whole table area up to page 4, so slots past the new count read as empty.
    std::memset(header + mdx::tagTableOffset, 0, mdx::headerBytes - mdx::tagTableOffset);
    // Inserts the names into a binary search tree in tags_ order, with the first tag as the root
    // and links 1-based so that 0 means none. Example: for B, A, C, A hangs left of B (left of 1
    // is 2, parent of 2 is 1) and C hangs right (right of 1 is 3).
    std::vector<std::array<std::uint8_t, 3>> threads(tags_.size(), {0, 0, 0}); // left, right, parent
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        std::size_t at = 0;
        for (;;) {
            // Plain byte comparison of the names, so case counts here.
            const bool left = tags_[i].name < tags_[at].name;
            std::uint8_t& child = threads[at][left ? 0 : 1];
            if (child == 0) {
                child = static_cast<std::uint8_t>(i + 1);
                threads[i][2] = static_cast<std::uint8_t>(at + 1);
                break;
            }
            at = child - 1u;
        }
    }
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        TagState& tag = tags_[i];
        // Rewritten every time, because a rebuild moves each tag's header.
        mdx::put32(&tag.entry[mdx::entryHeaderPageOffset], tag.headerPage);
        tag.entry[mdx::entryLeftThreadOffset] = threads[i][0];
        tag.entry[mdx::entryRightThreadOffset] = threads[i][1];
        tag.entry[mdx::entryParentThreadOffset] = threads[i][2];
        std::memcpy(header + mdx::tagTableOffset + i * mdx::tagEntryBytes, tag.entry.data(),
                    mdx::tagEntryBytes);
    }
    mdx::put16(header + mdx::tagsInUseOffset, static_cast<std::uint16_t>(tags_.size()));
}

// --- Tags ------------------------------------------------------------------------------------------------

std::string MdxIndex::evaluate(const TagState& tag, std::uint32_t record, const RecordSource& values) const
{
    std::string key;
    evaluateInto(tag, record, values, key);
    return key;
}

void MdxIndex::evaluateInto(const TagState& tag, std::uint32_t record, const RecordSource& values,
                            std::string& key) const
{
    // Evaluation errors are rethrown with the tag and the record number; keyOf passes 0 as the
    // record number.
    try {
        tag.expression->evaluateInto(values, key);
    } catch (const std::exception& error) {
        throw DatabaseError("Tag " + tag.name + ", record " + std::to_string(record) + ": " + error.what());
    }
}

void MdxIndex::addTag(std::string_view name, std::string_view expression, bool descending,
                      LiveRecords& records)
{
    if (!writable())
        throw DatabaseError("Index file \"" + path() + "\" is open read-only");
    // Refreshes first, so the duplicate and count checks see tags added by other processes.
    refresh();
    validateTagName(name);
    if (hasTag(name))
        throw DatabaseError("Index file \"" + path() + "\" has a tag \"" + std::string(name) + "\" already");
    if (tags_.size() >= mdx::maxTags)
        throw DatabaseError("Index file \"" + path() + "\" holds " + std::to_string(mdx::maxTags) +
                            " tags already");
    // The text must leave room for its NUL: at most 220 characters.
    if (expression.size() >= mdx::expressionBytes)
        throw DatabaseError("Expression \"" + std::string(expression) + "\": longer than " +
                            std::to_string(mdx::expressionBytes - 1) + " characters");

    TagState tag;
    tag.name = std::string(name);
    tag.expressionText = std::string(expression);
    // May throw; nothing has been written yet.
    tag.expression = Expression::indexKey(expression, fields_);
    // Example: a width of 10 gives items of (4 + 10 + 3) / 4 * 4 = 16 bytes and a capacity of
    // (1024 - 12) / 16 = 63.
    tag.shape.keyLength = static_cast<std::uint16_t>(tag.expression->width());
    tag.shape.itemLength = static_cast<std::uint16_t>(mdx::itemLengthFor(tag.shape.keyLength));
    tag.shape.capacity = static_cast<std::uint16_t>(mdx::capacityFor(tag.shape.itemLength));
    tag.shape.descending = descending;
    // The header page and the tree links are filled in by writeTagTable.
    tag.entry[mdx::entryKeyFormatOffset] = mdx::keyFormatBase;
    tag.entry[mdx::entryKeyTypeOffset] = 'C';
    mdx::putText(&tag.entry[mdx::entryNameOffset], mdx::tagNameBytes, tag.name);

    // Every key first, so that a record that cannot be evaluated leaves the file untouched.
    MdxKeySorter sorter(tag.shape.keyLength, descending, options_.sortMemoryBytes, options_.temporaryFolder);
    sorter.reserve(records.expectedCount());
    std::string key;
    records.forEachReading(tag.expression->fieldsRead(),
                           [&](std::uint32_t record, const RecordSource& values) {
                               // Refused while only the sorter holds keys, so the file is left
                               // untouched.
                               if (record == 0)
                                   throw DatabaseError("Tag " + tag.name + ": record numbers start at 1");
                               evaluateInto(tag, record, values, key);
                               sorter.add(key, record);
                           });

    changing([&] {
        // Queued changes refer to tags by their position in tags_, so they are applied before the
        // table changes.
        applyGathered();
        tag.headerPage = storage_->allocate();
        MdxTreeBuilder builder(*storage_, tag.shape, sorter.size());
        sorter.merge([&](std::string_view key, std::uint32_t record) { builder.add(key, record); });
        tag.shape.rootPage = builder.finish();
        tag.shape.height = 0;
        // The builder's blocks plus the header block, two pages each. Example: 9 blocks give 20
        // pages.
        writeNewTagHeader(tag,
                          static_cast<std::uint32_t>((builder.blocksAllocated() + 1) * mdx::pagesPerBlock));
        tags_.push_back(std::move(tag));
        tags_.back().touched = true; // first and last leaf and the keys flag
        writeTagTable();
    });
}

void MdxIndex::deleteTag(std::string_view name)
{
    changing([&] {
        applyGathered();
        TagState& doomed = tag(name);
        std::vector<std::uint32_t> pages;
        try {
            // The tree's pages are collected first, so that each one goes back to storage as free.
            pages = treeOf(doomed).pages();
        } catch (const DatabaseError&) {
            pages.clear(); // a damaged tree leaves its pages unused until the next rebuild
        }
        for (const std::uint32_t page : pages)
            storage_->release(page);
        storage_->release(doomed.headerPage);
        // Finds the tag's position from its address within the vector.
        tags_.erase(tags_.begin() + (&doomed - tags_.data()));
        writeTagTable();
    });
}

MdxIndex::RebuildKeys::RebuildKeys(MdxIndex& index, std::uint64_t expected) : index_(index)
{
    if (!index.writable())
        throw DatabaseError("Index file \"" + index.path() + "\" is open read-only");
    index.refresh();
    // Every tag's expression is evaluated for every record, so an unusable tag stops the rebuild
    // before anything is read.
    index.requireAllUsable();
    // The memory for sorting is shared by the tags in proportion to their keys' lengths.
    std::size_t keyBytes = 0;
    for (const TagState& tag : index.tags_)
        keyBytes += tag.shape.keyLength + MdxKeySorter::entryOverhead;
    for (const TagState& tag : index.tags_) {
        // Example: with 64 MB and two tags whose key plus overhead is 10 and 30, the budgets are
        // 16 MB and 48 MB.
        const std::size_t budget =
            static_cast<std::size_t>(static_cast<double>(index.options_.sortMemoryBytes) *
                                     static_cast<double>(tag.shape.keyLength + MdxKeySorter::entryOverhead) /
                                     static_cast<double>(keyBytes));
        sorters_.push_back(std::make_unique<MdxKeySorter>(tag.shape.keyLength, tag.shape.descending, budget,
                                                          index.options_.temporaryFolder));
        sorters_.back()->reserve(expected);
        // The fields of all the tags together, so each record is read once for all of them.
        fieldsRead_.insert(fieldsRead_.end(), tag.expression->fieldsRead().begin(),
                           tag.expression->fieldsRead().end());
    }
}

MdxIndex::RebuildKeys::~RebuildKeys() = default;

void MdxIndex::RebuildKeys::add(std::uint32_t record, const RecordSource& values)
{
    if (record == 0)
        throw DatabaseError("Index file \"" + index_.path() + "\": record numbers start at 1");
    for (std::size_t i = 0; i < sorters_.size(); ++i) {
        // sorters_[i] belongs to tags_[i]. key_ is one buffer reused for every key.
        index_.evaluateInto(index_.tags_[i], record, values, key_);
        sorters_[i]->add(key_, record);
    }
}

void MdxIndex::RebuildKeys::sort()
{
    for (const auto& sorter : sorters_)
        sorter->sort();
}

void MdxIndex::rebuild(LiveRecords& records)
{
    RebuildKeys keys(*this, records.expectedCount());
    records.forEachReading(keys.fieldsRead(), [&](std::uint32_t record, const RecordSource& values) {
        keys.add(record, values);
    });
    rebuild(keys);
}

void MdxIndex::rebuild(RebuildKeys& keys)
{
    // Refuses keys gathered by another index or for a different number of tags, since each sorter
    // is matched to a tag by position.
    if (&keys.index_ != this || keys.sorters_.size() != tags_.size())
        throw std::logic_error("index rebuilt from keys gathered for other tags");
    changing([&] {
        // Queued changes are dropped; the rebuilt trees come from the records.
        gathered_.clear(); // the records say it all
        gatheredKeys_.clear();
        storage_->resetBlocks();
        // First a sound file of empty tags, so that a rebuild killed halfway leaves a file that opens.
        for (TagState& tag : tags_) {
            tag.headerPage = storage_->allocate();
            tag.shape.rootPage = storage_->allocate();
            tag.shape.height = 0;
            storage_->write(tag.shape.rootPage, MdxNode().encode(tag.shape));
            writeNewTagHeader(tag, 2 * mdx::pagesPerBlock);
        }
        writeTagTable();
        storage_->flush();
        for (std::size_t i = 0; i < tags_.size(); ++i) {
            TagState& tag = tags_[i];
            MdxKeySorter& sorter = *keys.sorters_[i];
            // The empty root block is given back, so the builder can reuse it.
            storage_->release(tag.shape.rootPage);
            // A unique tag keeps one entry per key, because the merge drops duplicates, so the
            // builder is sized by distinct keys.
            const std::uint64_t entries = tag.shape.unique ? sorter.distinctKeys() : sorter.size();
            MdxTreeBuilder builder(*storage_, tag.shape, entries);
            sorter.merge([&](std::string_view key, std::uint32_t record) { builder.add(key, record); },
                         tag.shape.unique);
            tag.shape.rootPage = builder.finish();
            tag.shape.height = 0;
            writeNewTagHeader(
                tag, static_cast<std::uint32_t>((builder.blocksAllocated() + 1) * mdx::pagesPerBlock));
            // touched lets patchTagHeaders set the first and last leaf and the keys flag.
            // blockChange stays zero because the page count written is already exact.
            tag.touched = true;
            tag.blockChange = 0;
        }
        // The interruption mark is cleared only after every tag has been rebuilt, and inside the
        // update.
        storage_->clearInterruption();
    });
}

// --- Keys ------------------------------------------------------------------------------------------------

std::string MdxIndex::keyOf(std::string_view name, const RecordSource& values) const
{
    const TagState& found = tag(name);
    if (!found.problem.empty())
        throw DatabaseError("Index file \"" + path() + "\": " + found.problem);
    return evaluate(found, 0, values);
}

std::vector<std::string> MdxIndex::keysOf(std::uint32_t record, const RecordSource& values) const
{
    requireAllUsable();
    std::vector<std::string> keys;
    for (const TagState& tag : tags_)
        keys.push_back(evaluate(tag, record, values));
    return keys;
}

bool MdxIndex::insertRecord(std::uint32_t record, const RecordSource& values)
{
    return changeEveryTag(record, values, true);
}

bool MdxIndex::removeRecord(std::uint32_t record, const RecordSource& values)
{
    return changeEveryTag(record, values, false);
}

bool MdxIndex::changeEveryTag(std::uint32_t record, const RecordSource& values, bool insert)
{
    changing([&] {
        // Every key before the first change: a record that cannot be evaluated changes nothing.
        std::vector<std::string> keys = keysOf(record, values);
        for (std::size_t i = 0; i < tags_.size(); ++i) {
            // Queued changes are applied later, in batches; all other changes go straight into the
            // tree.
            if (gathers(tags_[i])) {
                gather(i, insert, keys[i], record);
                continue;
            }
            MdxTree tree = treeOf(tags_[i]);
            if (insert)
                tree.insert({keys[i], record});
            else
                tree.remove({keys[i], record});
            noteChange(tags_[i], tree);
        }
    });
    // Reports whether the file has any tags, not whether an entry was found or removed.
    return !tags_.empty();
}

bool MdxIndex::keyMayChange(const TagState& tag, const RecordSource& before, const RecordSource& after) const
{
    for (const std::size_t field : tag.expression->fieldsRead()) {
        // A memo field holds a block number, which tells nothing certain of the text behind it.
        if (fields_[field].usesMemoFile() || before.fieldBytes(field) != after.fieldBytes(field))
            return true;
    }
    return false;
}

bool MdxIndex::updateRecord(std::uint32_t record, const RecordSource& before, const RecordSource& after)
{
    // Checked before the update starts, so an unusable tag changes nothing.
    requireAllUsable();
    bool changed = false;
    changing([&] {
        // Every key before the first change, and only of the tags whose fields changed: most posts touch
        // a field or two that few tags read.
        struct Change
        {
            TagState* tag;
            std::string oldKey;
            std::string newKey;
        };
        std::vector<Change> changes;
        for (TagState& tag : tags_) {
            if (!keyMayChange(tag, before, after))
                continue;
            Change change{&tag, evaluate(tag, record, before), evaluate(tag, record, after)};
            // A field can change while the key stays the same; those tags are left alone.
            if (change.oldKey != change.newKey)
                changes.push_back(std::move(change));
        }
        for (Change& change : changes) {
            changed = true;
            if (gathers(*change.tag)) {
                const auto index = static_cast<std::size_t>(change.tag - tags_.data());
                // The old key is queued as a removal and the new one as an insertion. Since the
                // keys differ, applyGathered treats them as two separate entries.
                gather(index, false, change.oldKey, record);
                gather(index, true, change.newKey, record);
                continue;
            }
            MdxTree tree = treeOf(*change.tag);
            // Removes before inserting; the moved strings are not used afterwards.
            tree.remove({std::move(change.oldKey), record});
            tree.insert({std::move(change.newKey), record});
            noteChange(*change.tag, tree);
        }
    });
    return changed;
}

bool MdxIndex::insert(std::string_view name, const IndexEntry& entry)
{
    return changeEntry(name, [&](MdxTree& tree) { return tree.insert(entry); });
}

bool MdxIndex::remove(std::string_view name, const IndexEntry& entry)
{
    return changeEntry(name, [&](MdxTree& tree) { return tree.remove(entry); });
}

bool MdxIndex::changeEntry(std::string_view name, const std::function<bool(MdxTree&)>& change)
{
    bool changed = false;
    changing([&] {
        // Looked up inside the update, so queued changes are applied first and a tag with a
        // problem abandons the update.
        TagState& found = usableTag(name);
        MdxTree tree = treeOf(found);
        changed = change(tree);
        noteChange(found, tree);
    });
    return changed;
}

// --- Navigation ------------------------------------------------------------------------------------------

std::optional<IndexEntry> MdxIndex::first(std::string_view name, const KeyRange& range)
{
    // usableTag applies the queued changes first, so navigation sees every change made so far.
    return treeOf(usableTag(name)).first(range);
}

std::optional<IndexEntry> MdxIndex::last(std::string_view name, const KeyRange& range)
{
    return treeOf(usableTag(name)).last(range);
}

std::optional<IndexEntry> MdxIndex::next(std::string_view name, const IndexEntry& after,
                                         const KeyRange& range)
{
    return treeOf(usableTag(name)).next(after, range);
}

std::optional<IndexEntry> MdxIndex::prior(std::string_view name, const IndexEntry& before,
                                          const KeyRange& range)
{
    return treeOf(usableTag(name)).prior(before, range);
}

std::optional<IndexEntry> MdxIndex::seek(std::string_view name, const IndexEntry& at, const KeyRange& range)
{
    return treeOf(usableTag(name)).seek(at, range);
}

std::optional<IndexEntry> MdxIndex::find(std::string_view name, std::string_view key, const KeyRange& range)
{
    return treeOf(usableTag(name)).find(key, range);
}

std::int64_t MdxIndex::count(std::string_view name, const KeyRange& range)
{
    return treeOf(usableTag(name)).count(range);
}

IndexMove MdxIndex::advance(std::string_view name, const IndexEntry& from, std::int64_t steps,
                            const KeyRange& range)
{
    const MdxTree::Move move = treeOf(usableTag(name)).advance(from, steps, range);
    return {move.entry, move.moved};
}

void MdxIndex::forEachEntry(std::string_view name, const std::function<void(const IndexEntry&)>& visit)
{
    treeOf(usableTag(name)).forEach(visit);
}

// --- Check -----------------------------------------------------------------------------------------------

std::vector<std::string> MdxIndex::check()
{
    // Queued changes are applied first, so the trees checked hold every change.
    applyGathered();
    refresh();
    std::vector<std::string> problems;
    if (storage_->interrupted())
        problems.push_back("an update of the index was interrupted; the tags must be regenerated");
    const bool ours = storage_->hasSignature();
    std::unordered_map<std::uint32_t, std::string> owners;
    for (TagState& tag : tags_) {
        // Maps each page to the tag that uses it, starting with the header pages. A page claimed
        // twice is reported, and the map is then handed to each tree's check.
        const auto [owner, fresh] = owners.emplace(tag.headerPage, tag.name + " (header)");
        if (!fresh)
            problems.push_back("tag " + tag.name + ": its header page " + std::to_string(tag.headerPage) +
                               " is used twice (also by " + owner->second + ")");
    }
    for (TagState& tag : tags_) {
        if (!tag.problem.empty())
            problems.push_back(tag.problem);
        try {
            treeOf(tag).check(problems, owners, ours);
        } catch (const DatabaseError& error) {
            problems.push_back(error.what());
        }
    }

    std::unordered_set<std::uint32_t> free;
    // Blocks after the header pages. Example: an end page of 204 gives 100 blocks.
    const std::uint32_t blocks = (storage_->endPage() - mdx::headerPages) / mdx::pagesPerBlock;
    // Walks the free list and stops at a page outside the file, a page in use, a repeated page,
    // more pages than the file has blocks, or a read that fails.
    for (std::uint32_t page = storage_->freeListHead(); page != 0;) {
        if (!storage_->isBlockPage(page)) {
            problems.push_back("the free list reaches page " + std::to_string(page) + ", outside the file");
            break;
        }
        if (owners.count(page) != 0) {
            problems.push_back("free page " + std::to_string(page) + " is in use by " + owners.at(page));
            break;
        }
        if (!free.insert(page).second || free.size() > blocks) {
            problems.push_back("the free list runs in a circle at page " + std::to_string(page));
            break;
        }
        try {
            page = mdx::get32(&storage_->read(page)->bytes[mdx::nextFreeOffset]);
        } catch (const DatabaseError& error) {
            problems.push_back(error.what());
            break;
        }
    }
    // The free count and the block accounting are checked only in files that carry our signature.
    if (ours) {
        const std::uint32_t declaredFree = mdx::get32(storage_->header() + mdx::freeBlocksOffset);
        if (declaredFree != free.size())
            problems.push_back("the header counts " + std::to_string(declaredFree) +
                               " free blocks, the free list " + std::to_string(free.size()));
        // Blocks neither owned nor free are reported. Example: 100 blocks with 90 owned and 7 free
        // leave 3.
        const std::size_t accounted = owners.size() + free.size();
        if (accounted < blocks)
            problems.push_back(std::to_string(blocks - accounted) + " blocks are neither in use nor free");
    }
    return problems;
}

} // namespace dbase
