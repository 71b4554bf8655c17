/*
 * Keeps one tag as a B-tree of index blocks read and written through MdxStorage: leaves hold (key,
 * record) entries in tag order, and branches hold separator keys and child pages, with the last
 * child, pointer(count), carrying no key. A position is a Boundary between entries. descend()
 * turns a Boundary into a Cursor, the path of loaded pages with a chosen index at each level, and
 * navigation steps that cursor forward and back. Counting ranks a position by summing entry counts
 * of pages kept in the storage's MdxCounts, which the first count of a tag fills from outlines.
 * Changes descend first, then write pages from the leaf upwards, so a parent's count is summed
 * from children already written, while counts and cached last entries along the path are kept in
 * step.
 */
#include "MdxTree.h"

#include "Errors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

namespace dbase {

namespace {

// Bounds every descent, so that a cycle of child pointers in a damaged file ends in an error
// instead of an endless walk.
constexpr std::uint32_t maxDepth = 32;
// check() keeps reporting no more than this many problems, although its walk goes on.
constexpr std::size_t maxProblems = 100;

// Reduces a memcmp result to -1, 0 or +1, so that negating it for a descending tag gives a proper
// comparison.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Problems past maxProblems are dropped silently.
void report(std::vector<std::string>& problems, std::string problem)
{
    if (problems.size() < maxProblems)
        problems.push_back(std::move(problem));
}

} // namespace

// The tree keeps references: the storage and the shape must outlive it, and a change of root page
// or height is written straight into the shared shape.
MdxTree::MdxTree(MdxStorage& storage, MdxTreeShape& shape, std::string tagName)
    : storage_(storage), shape_(shape), tagName_(std::move(tagName))
{}

// --- Keys and boundaries ---------------------------------------------------------------------------------

int MdxTree::compareKeys(std::string_view a, std::string_view b) const
{
    // Bytes are compared first and then lengths, so "ab" sorts before "abc"; a descending tag
    // reverses both rules.
    const std::size_t common = std::min(a.size(), b.size());
    int result = sign(std::memcmp(a.data(), b.data(), common));
    if (result == 0)
        result = sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
    return shape_.descending ? -result : result;
}

// The key against a partial bound: the key cut to the bound's length, or padded with blanks to it.
int MdxTree::comparePrefix(std::string_view key, std::string_view bound) const
{
    // A key longer than the bound is cut, and a shorter one is compared as if padded with blanks:
    // with bound "ab", key "abc" gives 0, while with bound "abc", key "ab" compares ' ' against
    // 'c' and gives -1.
    const std::size_t common = std::min(key.size(), bound.size());
    int result = sign(std::memcmp(key.data(), bound.data(), common));
    for (std::size_t i = common; result == 0 && i < bound.size(); ++i)
        result = sign(static_cast<int>(' ') - static_cast<int>(static_cast<unsigned char>(bound[i])));
    return shape_.descending ? -result : result;
}

// With a keyLength of 6, "abc" becomes "abc" plus three blanks, and "abcdef  " is cut to "abcdef".
// "abcdefgh" gives nothing, because non-blank bytes past the key length cannot be in the tag.
std::optional<std::string> MdxTree::fullKey(std::string_view key) const
{
    if (key.size() > shape_.keyLength) {
        if (key.find_first_not_of(' ', shape_.keyLength) != std::string_view::npos)
            return std::nullopt;
        key = key.substr(0, shape_.keyLength);
    }
    std::string result(key);
    result.resize(shape_.keyLength, ' ');
    return result;
}

// resize both pads a short key with blanks and cuts a longer one to keyLength.
IndexEntry MdxTree::padded(const IndexEntry& entry) const
{
    IndexEntry result = entry;
    result.key.resize(shape_.keyLength, ' ');
    return result;
}

// Boundaries hold string_views into the entry or range, which must outlive the Boundary.
MdxTree::Boundary MdxTree::beforeEntry(EntryRef entry)
{
    return {Boundary::Kind::BeforeEntry, entry.key, entry.record};
}

MdxTree::Boundary MdxTree::afterEntry(EntryRef entry)
{
    return {Boundary::Kind::AfterEntry, entry.key, entry.record};
}

// Without a start the bound is empty, and comparePrefix then returns 0 for every key; callers pass
// a range that has the bound set.
MdxTree::Boundary MdxTree::rangeStart(const KeyRange& range)
{
    return {Boundary::Kind::BeforePrefix, range.start ? std::string_view(*range.start) : std::string_view(),
            0};
}

MdxTree::Boundary MdxTree::rangeEnd(const KeyRange& range)
{
    return {Boundary::Kind::AfterPrefix, range.end ? std::string_view(*range.end) : std::string_view(), 0};
}

// -1 when every entry with this key lies left of the boundary, +1 when none does, 0 when the record
// decides.
int MdxTree::classify(const Boundary& boundary, std::string_view key) const
{
    // Prefix kinds never return 0, so only boundaries made from an entry can leave the decision to
    // the record. For example, with BeforePrefix "ab", key "aa" lies left (-1) and every key
    // starting "ab" lies right (+1); with AfterPrefix "ab", keys starting "ab" lie left too.
    switch (boundary.kind) {
    case Boundary::Kind::BeforeEntry:
    case Boundary::Kind::AfterEntry:
        return compareKeys(key, boundary.key);
    case Boundary::Kind::BeforePrefix:
        return comparePrefix(key, boundary.key) < 0 ? -1 : 1;
    case Boundary::Kind::AfterPrefix:
        return comparePrefix(key, boundary.key) <= 0 ? -1 : 1;
    }
    // Reached only for a kind outside the four listed.
    return 1;
}

bool MdxTree::isLeft(const Boundary& boundary, std::string_view key, std::uint32_t record) const
{
    // With BeforeEntry("x", 5), entry ("x", 4) lies left and ("x", 5) does not; with
    // AfterEntry("x", 5), ("x", 5) lies left as well.
    const int c = classify(boundary, key);
    if (c != 0)
        return c < 0;
    return boundary.kind == Boundary::Kind::BeforeEntry ? record < boundary.record
                                                        : record <= boundary.record;
}

// A missing start or end bound admits every entry on that side.
bool MdxTree::withinStart(const IndexEntry& entry, const KeyRange& range) const
{
    return !range.start || comparePrefix(entry.key, *range.start) >= 0;
}

bool MdxTree::withinEnd(const IndexEntry& entry, const KeyRange& range) const
{
    return !range.end || comparePrefix(entry.key, *range.end) <= 0;
}

// --- Pages -----------------------------------------------------------------------------------------------

void MdxTree::damaged(const std::string& what) const
{
    // Prefixes the tag name; the storage's damaged() never returns.
    storage_.damaged("tag " + tagName_ + ": " + what);
}

// An upper bound on the entries the file can hold, taken as blocks in the file times entries per
// block: with 20 blocks and a capacity of 30 it is 600.
std::int64_t MdxTree::entryLimit() const
{
    return static_cast<std::int64_t>(storage_.endPage() / mdx::pagesPerBlock) * shape_.capacity;
}

// The number of levels, measured down the leftmost path; every other path must reach its leaf as deep.
std::uint32_t MdxTree::height()
{
    // A height of 0 in the shape means not yet measured; once measured, splits and root removals
    // keep it up to date.
    if (shape_.height != 0)
        return shape_.height;
    std::uint32_t page = shape_.rootPage;
    for (std::uint32_t levels = 1;; ++levels) {
        if (levels > maxDepth)
            damaged("the tree is deeper than " + std::to_string(maxDepth) + " levels");
        const MdxBlockPtr block = storage_.read(page);
        const MdxPageView view(storage_, block->bytes.data(), page, shape_);
        if (view.isLeaf()) {
            shape_.height = levels;
            return levels;
        }
        page = view.pointer(0);
    }
}

MdxTree::Loaded MdxTree::load(std::uint32_t page, std::uint32_t depth)
{
    // Besides the depth limit, a page must be a leaf exactly at the last level: with a height of 3
    // only depth 2 may hold leaves, so any other mix is damage.
    if (depth >= maxDepth)
        damaged("the tree is deeper than " + std::to_string(maxDepth) + " levels");
    MdxBlockPtr block = storage_.read(page);
    Loaded loaded{block, MdxPageView(storage_, block->bytes.data(), page, shape_), page};
    if (loaded.view.isLeaf() != (depth + 1 == height()))
        damaged("page " + std::to_string(page) + " lies at an uneven depth");
    return loaded;
}

// Follows the last child, pointer(count), down to the rightmost leaf and returns its last entry.
// It returns nothing when that leaf is empty, even if entries lie further left.
std::optional<IndexEntry> MdxTree::maxEntry(std::uint32_t page, std::uint32_t depth)
{
    for (;; ++depth) {
        const Loaded node = load(page, depth);
        const std::uint32_t count = node.view.count();
        if (node.view.isLeaf()) {
            if (count == 0)
                return std::nullopt;
            return IndexEntry{std::string(node.view.key(count - 1)), node.view.pointer(count - 1)};
        }
        page = node.view.pointer(count);
    }
}

// The first child of a branch whose entries do not all lie left of the boundary; the last child when
// there is none.
std::uint32_t MdxTree::childFor(const Loaded& node, std::uint32_t depth, const Boundary& boundary)
{
    // Separators are the highest key under their child, so this first search finds the first child
    // whose separator is not wholly left of the boundary.
    const MdxPageView& view = node.view;
    const std::uint32_t n = view.count();
    std::uint32_t low = 0;
    std::uint32_t high = n;
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        if (classify(boundary, view.key(mid)) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // Past every separator means the last child; a separator strictly right means the boundary
    // falls inside that child or just before it.
    if (low == n || classify(boundary, view.key(low)) > 0)
        return low;
    // Children whose highest key is the boundary's key: the record at the end of each one decides.
    std::uint32_t runEnd = low;
    high = n;
    while (runEnd < high) {
        const std::uint32_t mid = runEnd + (high - runEnd) / 2;
        if (classify(boundary, view.key(mid)) <= 0)
            runEnd = mid + 1;
        else
            high = mid;
    }
    high = runEnd;
    // Searches the run by each child's last entry. For example, children 2 to 4 all end in "K",
    // with last records 10, 20 and 30: BeforeEntry("K", 25) finds children 2 and 3 wholly left and
    // picks 4. When every last entry is left, low reaches runEnd, the child after the run.
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        const std::optional<IndexEntry>& last = childLastEntry(node, mid, depth);
        if (!last || isLeft(boundary, last->key, last->record))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Many children may end in the same key (one value repeated over many pages): their last entries are
// read once and kept on the branch's cached block, until a change below passes through the child.
const std::optional<IndexEntry>& MdxTree::childLastEntry(const Loaded& node, std::uint32_t child,
                                                         std::uint32_t depth)
{
    // A block starts with an empty vector, which is sized to the branch's children on first use.
    // Because blocks are replaced rather than changed, the vector describes these bytes.
    std::vector<std::optional<IndexEntry>>& known = node.block->childLast;
    if (known.size() != node.view.children())
        known.assign(node.view.children(), std::nullopt);
    // An empty child gives no entry, and that is looked up again on every call rather than kept.
    if (!known[child])
        known[child] = maxEntry(node.view.pointer(child), depth + 1);
    return known[child];
}

// A leaf's entries are in order, so those left of the boundary form a prefix; the result is count
// when all of them are left.
std::uint32_t MdxTree::firstNotLeft(const Loaded& leaf, const Boundary& boundary) const
{
    std::uint32_t low = 0;
    std::uint32_t high = leaf.view.count();
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        if (isLeft(boundary, leaf.view.key(mid), leaf.view.pointer(mid)))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// --- Cursors ---------------------------------------------------------------------------------------------

MdxTree::Cursor MdxTree::descend(const Boundary& boundary, bool toNextLeaf)
{
    // At a branch the index is the chosen child; at the leaf it is the first entry not left of the
    // boundary, which may equal count (past the leaf's end).
    Cursor cursor;
    std::uint32_t page = shape_.rootPage;
    for (std::uint32_t depth = 0;; ++depth) {
        Loaded node = load(page, depth);
        if (node.view.isLeaf()) {
            const std::uint32_t index = firstNotLeft(node, boundary);
            cursor.levels.push_back({std::move(node), index});
            break;
        }
        const std::uint32_t child = childFor(node, depth, boundary);
        page = node.view.pointer(child);
        cursor.levels.push_back({std::move(node), child});
    }
    cursor.valid = true;
    // Moves an end-of-leaf position to the first entry of the next non-empty leaf, or makes the
    // cursor invalid at the end of the tree.
    if (toNextLeaf)
        settleForward(cursor);
    return cursor;
}

// Goes down from page along the first (or last) children to a leaf.
void MdxTree::descendEdge(Cursor& cursor, std::uint32_t page, bool rightmost)
{
    // Depth continues from the path already on the cursor, so load's depth checks still hold below
    // it.
    for (auto depth = static_cast<std::uint32_t>(cursor.levels.size());; ++depth) {
        Loaded node = load(page, depth);
        const std::uint32_t count = node.view.count();
        if (node.view.isLeaf()) {
            // An empty leaf gets index 0, which equals its count, so settleForward treats it as an
            // end position.
            cursor.levels.push_back({std::move(node), rightmost && count > 0 ? count - 1 : 0});
            return;
        }
        const std::uint32_t child = rightmost ? count : 0;
        page = node.view.pointer(child);
        cursor.levels.push_back({std::move(node), child});
    }
}

// From a position at the end of a leaf on to the first entry of the next non-empty leaf.
void MdxTree::settleForward(Cursor& cursor)
{
    // The outer loop repeats because the next leaf reached may itself be empty.
    while (cursor.valid && cursor.levels.back().index >= cursor.levels.back().node.view.count()) {
        cursor.levels.pop_back();
        // A branch whose index equals its key count is at its last child, with no sibling to the
        // right.
        while (!cursor.levels.empty() && cursor.levels.back().index >= cursor.levels.back().node.view.count())
            cursor.levels.pop_back();
        if (cursor.levels.empty()) {
            cursor.valid = false;
            return;
        }
        Level& branch = cursor.levels.back();
        // Branches at their last child were popped, so the incremented index still names a child.
        ++branch.index;
        const std::uint32_t child = branch.node.view.pointer(branch.index);
        descendEdge(cursor, child, false);
    }
}

void MdxTree::stepForward(Cursor& cursor)
{
    // The cursor must be valid and hold an entry.
    ++cursor.levels.back().index;
    settleForward(cursor);
}

void MdxTree::stepBackward(Cursor& cursor)
{
    // Also used on a cursor whose leaf index equals count, straight after descend() without
    // settling: decrementing then gives the last entry left of the boundary.
    for (;;) {
        Level& leaf = cursor.levels.back();
        if (leaf.index > 0) {
            --leaf.index;
            return;
        }
        cursor.levels.pop_back();
        while (!cursor.levels.empty() && cursor.levels.back().index == 0)
            cursor.levels.pop_back();
        if (cursor.levels.empty()) {
            cursor.valid = false;
            return;
        }
        Level& branch = cursor.levels.back();
        --branch.index;
        const std::uint32_t child = branch.node.view.pointer(branch.index);
        descendEdge(cursor, child, true);
        // An empty leaf holds nothing to step onto, so the loop climbs again from it.
        if (cursor.levels.back().node.view.count() > 0)
            return;
    }
}

MdxTree::Cursor MdxTree::leftmost()
{
    Cursor cursor;
    descendEdge(cursor, shape_.rootPage, false);
    // An empty tree, a root leaf with no entries, leaves the cursor invalid after the settle.
    cursor.valid = true;
    settleForward(cursor);
    return cursor;
}

MdxTree::Cursor MdxTree::rightmost()
{
    Cursor cursor;
    descendEdge(cursor, shape_.rootPage, true);
    cursor.valid = true;
    // The last leaf may be empty, and then the last entry lies in an earlier leaf or nowhere.
    if (cursor.levels.back().node.view.count() == 0)
        stepBackward(cursor);
    return cursor;
}

// The cursor must be valid, with its leaf index below the count.
IndexEntry MdxTree::entryAt(const Cursor& cursor)
{
    const Level& leaf = cursor.levels.back();
    return {std::string(leaf.node.view.key(leaf.index)), leaf.node.view.pointer(leaf.index)};
}

// Compares in place, without copying the key out of the page.
bool MdxTree::holds(const Cursor& cursor, EntryRef entry)
{
    const Level& leaf = cursor.levels.back();
    return leaf.node.view.pointer(leaf.index) == entry.record && leaf.node.view.key(leaf.index) == entry.key;
}

std::optional<IndexEntry> MdxTree::atOrAfter(const Boundary& boundary)
{
    const Cursor cursor = descend(boundary, true);
    if (!cursor.valid)
        return std::nullopt;
    return entryAt(cursor);
}

// --- Navigation ------------------------------------------------------------------------------------------

std::optional<IndexEntry> MdxTree::first(const KeyRange& range)
{
    // With a start bound, the first entry whose key, cut or padded to the bound, is at least the
    // start; the end is checked afterwards. For start "b" and end "c", a first entry "d..." gives
    // nothing.
    std::optional<IndexEntry> entry;
    if (range.start) {
        entry = atOrAfter(rangeStart(range));
    } else if (const Cursor cursor = leftmost(); cursor.valid) {
        entry = entryAt(cursor);
    }
    if (entry && !withinEnd(*entry, range))
        return std::nullopt;
    return entry;
}

std::optional<IndexEntry> MdxTree::last(const KeyRange& range)
{
    Cursor cursor;
    if (range.end) {
        // An AfterPrefix boundary lands on the first entry past the end bound; stepping back gives
        // the last entry within it.
        cursor = descend(rangeEnd(range), false);
        stepBackward(cursor);
    } else {
        cursor = rightmost();
    }
    if (!cursor.valid)
        return std::nullopt;
    IndexEntry entry = entryAt(cursor);
    if (!withinStart(entry, range))
        return std::nullopt;
    return entry;
}

// Whether b comes after a in tag order.
bool MdxTree::follows(EntryRef b, EntryRef a) const
{
    // Tag order is key order, and within equal keys record order, so no two entries of a tag are
    // equal in this order.
    const int order = compareKeys(b.key, a.key);
    return order > 0 || (order == 0 && b.record > a.record);
}

void MdxTree::requireKeyLength(EntryRef entry) const
{
    // A wrong key length is the caller's mistake, not damage, so it throws logic_error.
    if (entry.key.size() != shape_.keyLength)
        throw std::logic_error("tag " + tagName_ + ": a key of " + std::to_string(entry.key.size()) +
                               " bytes for keys of " + std::to_string(shape_.keyLength));
}

// Steps through a tag by value must make progress even in a damaged file, or a caller's loop would never
// end: an answer on the wrong side of the position is damage.
void MdxTree::requireOrder(const IndexEntry& earlier, const IndexEntry& later) const
{
    if (!follows(later, earlier))
        damaged("entries out of order");
}

// The first entry of the range at the boundary or after it, which must not come before the position (nor
// equal it, when strictly after).
std::optional<IndexEntry> MdxTree::firstFrom(const Boundary& boundary, const IndexEntry& position,
                                             const KeyRange& range, bool strictlyAfter)
{
    // When the boundary lies before the range start, the search restarts at the start. For
    // example, next after "a" with a start of "m" first finds "b", which fails the start, and so
    // takes the first entry at "m".
    std::optional<IndexEntry> entry = atOrAfter(boundary);
    if (entry && !withinStart(*entry, range))
        entry = atOrAfter(rangeStart(range));
    if (entry && !withinEnd(*entry, range))
        return std::nullopt;
    // seek() may rightly answer the position itself, which is then not checked for order.
    if (entry && (strictlyAfter || *entry != position))
        requireOrder(position, *entry);
    return entry;
}

std::optional<IndexEntry> MdxTree::next(const IndexEntry& after, const KeyRange& range)
{
    // An AfterEntry boundary gives the first entry strictly after the position, whether or not the
    // position is in the tag.
    const IndexEntry position = padded(after);
    return firstFrom(afterEntry(position), position, range, true);
}

std::optional<IndexEntry> MdxTree::prior(const IndexEntry& before, const KeyRange& range)
{
    const IndexEntry position = padded(before);
    // Descending before the position and stepping back gives the last entry strictly before it.
    Cursor cursor = descend(beforeEntry(position), false);
    stepBackward(cursor);
    if (!cursor.valid)
        return std::nullopt;
    std::optional<IndexEntry> entry = entryAt(cursor);
    // An entry past the range end means last(range) lies further left; one before the start means
    // no earlier entry can be inside the range.
    if (!withinEnd(*entry, range))
        entry = last(range);
    else if (!withinStart(*entry, range))
        return std::nullopt;
    if (entry)
        requireOrder(*entry, position);
    return entry;
}

std::optional<IndexEntry> MdxTree::seek(const IndexEntry& at, const KeyRange& range)
{
    const IndexEntry position = padded(at);
    return firstFrom(beforeEntry(position), position, range, false);
}

std::optional<IndexEntry> MdxTree::find(std::string_view key, const KeyRange& range)
{
    // A BeforeEntry with record 0 comes before every entry of the wanted key, since insert()
    // refuses record 0, so this lands on the first entry of that key.
    const std::optional<std::string> wanted = fullKey(key);
    if (!wanted)
        return std::nullopt;
    std::optional<IndexEntry> entry = atOrAfter(beforeEntry({*wanted, 0}));
    if (!entry || entry->key != *wanted || !withinStart(*entry, range) || !withinEnd(*entry, range))
        return std::nullopt;
    return entry;
}

// --- Counting --------------------------------------------------------------------------------------------

std::int64_t MdxTree::childEntries(const Loaded& node, std::uint32_t child, std::uint32_t depth)
{
    return subtreeEntries(node.view.pointer(child), depth + 1);
}

// A count once computed is stored in MdxCounts, where every later rank, select or total finds it.
std::int64_t MdxTree::subtreeEntries(std::uint32_t page, std::uint32_t depth)
{
    const std::uint32_t known = storage_.counts().get(page);
    if (known != MdxCounts::unknown)
        return known;
    const std::int64_t entries = countSubtree(page, depth);
    storage_.counts().set(page, static_cast<std::uint64_t>(entries));
    return entries;
}

std::int64_t MdxTree::countSubtree(std::uint32_t page, std::uint32_t depth)
{
    // A leaf without a count: the tag was never counted, and the rest of it is counted from the outlines.
    if (mayUseOutlines_ && depth + 1 == height() && !storage_.cached(page))
        fromOutlines_ = true;
    // Once set, fromOutlines_ stays set for the rest of total(). Cached pages get no outline,
    // because their bytes may be newer than those the outlines were read from.
    if (fromOutlines_)
        if (const auto outline = uncachedOutline(page))
            return outlineEntries(page, depth, *outline);
    // A leaf's count is all that is needed of it: a glance, without keeping the page in the cache.
    if (depth + 1 == height() && !storage_.cached(page)) {
        // A glanced page is valid only until the next storage call, so its count is taken at once.
        const MdxPageView leaf(storage_, storage_.glance(page), page, shape_);
        if (!leaf.isLeaf())
            damaged("page " + std::to_string(page) + " lies at an uneven depth");
        return leaf.count();
    }
    const Loaded node = load(page, depth);
    if (node.view.isLeaf())
        return node.view.count();
    std::int64_t sum = 0;
    for (std::uint32_t child = 0; child < node.view.children(); ++child) {
        sum += childEntries(node, child, depth);
        // A sum beyond what the file can hold is damage, and this also stops counting a subtree
        // reached over and over.
        if (sum > entryLimit())
            damaged("more entries than the file can hold");
    }
    return sum;
}

std::optional<MdxOutlines::Outline> MdxTree::uncachedOutline(std::uint32_t page)
{
    if (storage_.cached(page))
        return std::nullopt;
    return storage_.outline(page, shape_.itemLength, shape_.capacity);
}

// The entries under a page that is not cached, from the outlines of it and of the pages below it.
std::int64_t MdxTree::outlineEntries(std::uint32_t page, std::uint32_t depth,
                                     const MdxOutlines::Outline& outline)
{
    // One total() should meet each block at most once; more visits than blocks mean a page is
    // reached twice.
    if (++outlineVisits_ > storage_.endPage() / mdx::pagesPerBlock)
        damaged("pages are shared between subtrees");
    const bool leafLevel = depth + 1 == height();
    // An outline has no children exactly when it is a leaf, and that must agree with the measured
    // height.
    if (leafLevel != (outline.children == nullptr))
        damaged("page " + std::to_string(page) + " lies at an uneven depth");
    if (leafLevel)
        return outline.entries;
    std::int64_t sum = 0;
    // A branch with n keys has n + 1 children, hence i <= entries.
    for (std::uint32_t i = 0; i <= outline.entries; ++i) {
        sum += subtreeEntries(outline.children[i], depth + 1);
        if (sum > entryLimit())
            damaged("more entries than the file can hold");
    }
    return sum;
}

// The first count of a tag counts every page of it, from the outlines of the whole file, which are read in
// one pass; from then on the counts follow the changes and the outlines are not needed.
std::int64_t MdxTree::total()
{
    // A known root count answers at once, with no walk and no outlines.
    const std::uint32_t known = storage_.counts().get(shape_.rootPage);
    if (known != MdxCounts::unknown)
        return known;
    mayUseOutlines_ = true;
    outlineVisits_ = 0;
    // Runs whether the walk returns or throws, so that no later count starts with the outline
    // flags set or the outlines held.
    const auto done = [&] {
        mayUseOutlines_ = fromOutlines_ = false;
        storage_.releaseOutlines();
    };
    try {
        const std::int64_t entries = subtreeEntries(shape_.rootPage, 0);
        done();
        return entries;
    } catch (...) {
        done();
        throw;
    }
}

// Entries left of the boundary.
std::int64_t MdxTree::rank(const Boundary& boundary)
{
    // Sums the counts of the children left of the chosen one at each level, plus the leaf index.
    // For example, root children holding 5, 7 and 4 entries, with the boundary inside the second
    // at leaf index 2, give 5 + 2 = 7.
    std::int64_t result = 0;
    std::uint32_t page = shape_.rootPage;
    for (std::uint32_t depth = 0;; ++depth) {
        const Loaded node = load(page, depth);
        if (node.view.isLeaf())
            return result + firstNotLeft(node, boundary);
        const std::uint32_t chosen = childFor(node, depth, boundary);
        for (std::uint32_t child = 0; child < chosen; ++child)
            result += childEntries(node, child, depth);
        page = node.view.pointer(chosen);
    }
}

// Positions are zero-based in tag order. With children of 5, 7 and 4 entries, position 9 skips the
// first child (9 - 5 = 4) and continues at position 4 in the second.
IndexEntry MdxTree::select(std::int64_t position)
{
    std::uint32_t page = shape_.rootPage;
    for (std::uint32_t depth = 0;; ++depth) {
        const Loaded node = load(page, depth);
        if (node.view.isLeaf()) {
            // Counts that disagree with what the pages hold leave the position outside the leaf,
            // which is reported as damage.
            if (position < 0 || position >= node.view.count())
                damaged("entry counts do not add up");
            const auto index = static_cast<std::uint32_t>(position);
            return {std::string(node.view.key(index)), node.view.pointer(index)};
        }
        std::uint32_t child = 0;
        for (; child < node.view.children(); ++child) {
            const std::int64_t entries = childEntries(node, child, depth);
            if (position < entries)
                break;
            position -= entries;
        }
        if (child == node.view.children())
            damaged("entry counts do not add up");
        page = node.view.pointer(child);
    }
}

// For example, a start rank of 3 and an end rank of 10 count 7 entries; an end before the start
// counts 0.
std::int64_t MdxTree::count(const KeyRange& range)
{
    const std::int64_t entries = total();
    const std::int64_t low = range.start ? rank(rangeStart(range)) : 0;
    const std::int64_t high = range.end ? rank(rangeEnd(range)) : entries;
    return std::max<std::int64_t>(0, high - low);
}

// Returns the entry reached and the signed number of steps taken. Zero steps give the entry
// itself, only when it is in the tag and inside the range.
MdxTree::Move MdxTree::advance(const IndexEntry& from, std::int64_t steps, const KeyRange& range)
{
    const IndexEntry at = padded(from);
    if (steps == 0) {
        std::optional<IndexEntry> here = seek(at, range);
        if (here && *here != at)
            here.reset();
        return {here, 0};
    }
    const std::int64_t entries = total();
    const std::int64_t low = range.start ? rank(rangeStart(range)) : 0;
    const std::int64_t high = range.end ? rank(rangeEnd(range)) : entries;
    if (steps > 0) {
        // rank(afterEntry) is the position just after the entry, even when the entry is absent.
        // With entries at ranks 0 to 9, the entry at rank 3 and steps 2 give start 4 and moved 2,
        // so select(5), two past it.
        const std::int64_t start = std::max(rank(afterEntry(at)), low);
        const std::int64_t moved = std::min(steps, std::max<std::int64_t>(0, high - start));
        if (moved == 0)
            return {};
        return {select(start + moved - 1), moved};
    }
    // rank(beforeEntry) is the entry's own position: from rank 3 with steps -2 this selects 1. A
    // range end below it clamps start to high.
    const std::int64_t start = std::min(rank(beforeEntry(at)), high);
    // Negating the lowest int64 overflows, and the largest value is just as unlimited once clamped
    // to the range.
    const std::int64_t wanted =
        steps == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -steps;
    const std::int64_t moved = std::min(wanted, std::max<std::int64_t>(0, start - low));
    if (moved == 0)
        return {};
    return {select(start - moved), -moved};
}

void MdxTree::forEach(const std::function<void(const IndexEntry&)>& visit)
{
    // The visit cap and the order check end a walk of a damaged file that would otherwise loop
    // over pages forever.
    const std::int64_t limit = entryLimit();
    std::int64_t visited = 0;
    std::optional<IndexEntry> previous;
    for (Cursor cursor = leftmost(); cursor.valid; stepForward(cursor)) {
        if (++visited > limit)
            damaged("more entries than the file can hold");
        IndexEntry entry = entryAt(cursor);
        if (previous)
            requireOrder(*previous, entry);
        visit(entry);
        previous = std::move(entry);
    }
}

// Pages written by this change already got exact counts from write(); every other page on the path
// gains or loses one.
void MdxTree::noteChangeAlong(const std::vector<Level>& path, const IndexEntry& entry, bool inserted)
{
    for (const Level& level : path) {
        const std::uint32_t page = level.node.page;
        if (std::find(written_.begin(), written_.end(), page) == written_.end())
            storage_.counts().add(page, inserted ? 1 : -1);
        // Only a cached block can hold last entries, and a page written by this change has a fresh
        // block whose vector is still empty.
        const MdxBlockPtr block = storage_.cached(page);
        if (!block)
            continue;
        // Leaf levels, and children whose last entry was never looked up, have nothing to keep.
        if (level.index >= block->childLast.size() || !block->childLast[level.index])
            continue;
        // The subtree gained or lost just this entry: its last entry moves only when this one is or was it.
        std::optional<IndexEntry>& last = block->childLast[level.index];
        // For example, with a child's last entry ("K", 30), inserting ("K", 40) makes it the new
        // last; removing ("K", 30) forgets it until childFor looks it up again.
        if (inserted && follows(entry, *last))
            last = entry;
        else if (!inserted && entry == *last)
            last.reset();
    }
}

// --- Changes ---------------------------------------------------------------------------------------------

std::uint32_t MdxTree::allocate()
{
    // A net count of blocks this tree has taken from the storage minus those it gave back.
    ++blockChange_;
    return storage_.allocate();
}

void MdxTree::release(std::uint32_t page)
{
    --blockChange_;
    storage_.release(page);
}

// A page written by a change: a leaf's count is what it holds, a branch's the sum of its children's,
// which a change writes before their parent.
void MdxTree::write(std::uint32_t page, const MdxNode& node)
{
    // A change writes children before their parent, so a branch's count can be summed here. A
    // child with no count makes the parent's count unknown rather than a partial sum.
    storage_.write(page, node.encode(shape_));
    written_.push_back(page);
    MdxCounts& counts = storage_.counts();
    if (node.leaf) {
        counts.set(page, node.count());
        return;
    }
    std::uint64_t sum = 0;
    for (const std::uint32_t child : node.pointers) {
        const std::uint32_t entries = counts.get(child);
        if (entries == MdxCounts::unknown) {
            counts.forget(page);
            return;
        }
        sum += entries;
    }
    counts.set(page, sum);
}

void MdxTree::writeLeaf(std::uint32_t page, const MdxBlock::Bytes& bytes)
{
    storage_.write(page, bytes);
    written_.push_back(page);
    // The count is read from the block's own entry-count field.
    storage_.counts().set(page, mdx::get32(&bytes[mdx::entryCountOffset]));
}

bool MdxTree::underfull(const MdxNode& node) const
{
    // Integer division: with a capacity of 10 or 11, a node holding fewer than 5 entries is
    // underfull.
    return node.count() < shape_.capacity / 2u;
}

// The highest key under a node that has just been written at the given depth.
std::string MdxTree::subtreeMaxKey(const MdxNode& node, std::uint32_t depth)
{
    // Callers pass a leaf that holds entries, as back() needs one.
    if (node.leaf)
        return node.keys.back();
    // For a branch, the highest key is the last entry under its last child.
    const std::optional<IndexEntry> last = maxEntry(node.pointers.back(), depth + 1);
    if (!last)
        damaged("an empty page below a branch");
    return last->key;
}

bool MdxTree::insert(const IndexEntry& raw)
{
    // Record 0 is the lowest record, which find() and the unique-key search use to come before
    // every entry of a key.
    if (raw.record == 0)
        throw DatabaseError("Tag " + tagName_ + ": record numbers start at 1");
    const IndexEntry entry = padded(raw);
    // written_ lists the pages written by this change only, so that the count bookkeeping adds to
    // no page twice.
    written_.clear();
    Cursor cursor = descend(beforeEntry(entry), false);
    const std::vector<Level>& path = cursor.levels;
    // The descent's leaf usually shows the first entry at or after the new one; only a unique tag, or a
    // position at the end of a leaf, needs a search of its own.
    const Level& leaf = path.back();
    // At the end of the rightmost leaf (an append in key order) nothing can follow.
    const bool rightmost = std::all_of(path.begin(), path.end() - 1, [](const Level& level) {
        return level.index == level.node.view.count();
    });
    // Holds the first entry at or after the new one, or for a unique tag the first entry with its
    // key.
    std::optional<IndexEntry> existing;
    const bool atLeafEnd = leaf.index == leaf.node.view.count();
    // A unique tag searches for any record of the key. A position at the end of a leaf other than
    // the last needs a search that settles into the next leaf.
    if (shape_.unique || (atLeafEnd && !rightmost))
        existing = atOrAfter(beforeEntry(shape_.unique ? IndexEntry{entry.key, 0} : entry));
    else if (!atLeafEnd)
        existing =
            IndexEntry{std::string(leaf.node.view.key(leaf.index)), leaf.node.view.pointer(leaf.index)};
    // A unique tag refuses a second record under a key; otherwise only the very same key and
    // record is a duplicate.
    if (existing && (shape_.unique ? existing->key == entry.key : *existing == entry))
        return false;

    // The separators above still hold: the descent picked a child whose separator is at least the
    // new key, or the last child, which has none.
    if (leaf.node.view.count() < shape_.capacity) {
        writeLeaf(leaf.node.page, leafWithEntry(leaf.node.block->bytes, shape_, leaf.index, entry));
        noteChangeAlong(path, entry, true);
        return true;
    }

    // Appending after the last entry of the tree leaves full pages behind instead of half-full ones.
    bool append = true;
    // True only when every level is at its end, so the new entry follows every entry of the tree.
    for (const Level& level : path)
        append = append && level.index == level.node.view.count();

    std::size_t level = path.size() - 1;
    // The full leaf is decoded and given the entry, so that it holds one more than a page can and
    // splits below.
    MdxNode node = MdxNode::from(path[level].node.view);
    node.keys.insert(node.keys.begin() + path[level].index, entry.key);
    node.pointers.insert(node.pointers.begin() + path[level].index, entry.record);
    storeGrown(path, level, std::move(node), append);
    noteChangeAlong(path, entry, true);
    return true;
}

void MdxTree::storeGrown(const std::vector<Level>& path, std::size_t level, MdxNode node, bool append)
{
    std::uint32_t page = path[level].node.page;
    // Each split pushes one separator into the parent, which may overflow in turn, so the loop
    // climbs until a node fits.
    while (node.count() > shape_.capacity) {
        MdxNode right;
        right.leaf = node.leaf;
        std::string separator;
        const std::uint32_t n = node.count();
        if (node.leaf) {
            // With a capacity of 10 and 11 entries, an append keeps all 10 on the left and moves 1
            // right; otherwise it keeps 6 and moves 5. A bulk insert may bring up to twice the
            // capacity, and the halves then still fit.
            const std::uint32_t keep = append ? std::min<std::uint32_t>(n - 1, shape_.capacity) : (n + 1) / 2;
            right.keys.assign(node.keys.begin() + keep, node.keys.end());
            right.pointers.assign(node.pointers.begin() + keep, node.pointers.end());
            node.keys.resize(keep);
            node.pointers.resize(keep);
            // The left half's last key is the highest under it, which is what a separator names.
            separator = node.keys.back();
        } else {
            // Appending keeps the left page as full as a page holds.
            const std::uint32_t middle = append ? std::min<std::uint32_t>(n - 2, shape_.capacity) : n / 2;
            // keys[middle] moves up: the left keeps the keys before it with middle + 1 children,
            // and the right takes the rest. With 11 keys and no append, each side keeps 5 keys and
            // 6 children.
            right.keys.assign(node.keys.begin() + middle + 1, node.keys.end());
            right.pointers.assign(node.pointers.begin() + middle + 1, node.pointers.end());
            separator = node.keys[middle];
            node.keys.resize(middle);
            node.pointers.resize(middle + 1);
        }
        // The left half keeps the old page, so the parent's pointer to it stays valid and only the
        // new right page must be added.
        const std::uint32_t rightPage = allocate();
        // Both halves are written before their parent, so that write() can sum the parent's count
        // from theirs.
        write(page, node);
        write(rightPage, right);
        // Splitting the root puts a new root above it, with one separator and two children. The
        // height grows only when it was already measured; otherwise it is measured on demand
        // later.
        if (level == 0) {
            MdxNode root;
            root.leaf = false;
            root.keys.push_back(separator);
            root.pointers = {page, rightPage};
            const std::uint32_t rootPage = allocate();
            write(rootPage, root);
            shape_.rootPage = rootPage;
            if (shape_.height != 0)
                ++shape_.height;
            return;
        }
        --level;
        // The separator goes in at the child's position with the right page after it; the key that
        // was there now belongs to the right page, which still holds the old highest key.
        MdxNode parent = MdxNode::from(path[level].node.view);
        const std::uint32_t child = path[level].index;
        parent.keys.insert(parent.keys.begin() + child, separator);
        parent.pointers.insert(parent.pointers.begin() + child + 1, rightPage);
        node = std::move(parent);
        page = path[level].node.page;
    }
    // The node that finally fits is written at its own page.
    write(page, node);
}

bool MdxTree::remove(const IndexEntry& raw)
{
    const IndexEntry entry = padded(raw);
    written_.clear();
    // Settling forward matters when the descent stops at a leaf's end while the entry sits at the
    // start of the next leaf.
    const Cursor cursor = descend(beforeEntry(entry), true);
    if (!cursor.valid || entryAt(cursor) != entry)
        return false;
    const std::vector<Level>& path = cursor.levels;

    std::size_t level = path.size() - 1;
    const Loaded& leaf = path[level].node;
    const std::uint32_t index = path[level].index;
    // Whether the highest key under the current node may have changed.
    bool maxChanged = index + 1 == leaf.view.count();
    // With a capacity of 10, a leaf of 6 entries still holds 5 after the removal, which is enough.
    const bool staysFull = leaf.view.count() - 1 >= shape_.capacity / 2u;
    // The quick path needs the leaf's last entry kept, so that no separator changes, and no
    // rebalancing needed: a root leaf, a leaf still half full, or a leaf whose parent has no other
    // child.
    if (!maxChanged && (level == 0 || staysFull || path[level - 1].node.view.count() == 0)) {
        writeLeaf(leaf.page, leafWithoutEntry(leaf.block->bytes, shape_, index));
        noteChangeAlong(path, entry, false);
        return true;
    }
    // Otherwise the leaf is decoded without the entry and passed up, since a separator or a merge
    // may have to change.
    MdxNode node = MdxNode::from(leaf.view);
    node.keys.erase(node.keys.begin() + index);
    node.pointers.erase(node.pointers.begin() + index);
    storeShrunk(path, level, std::move(node), maxChanged);
    noteChangeAlong(path, entry, false);
    return true;
}

void MdxTree::storeShrunk(const std::vector<Level>& path, std::size_t level, MdxNode node, bool maxChanged)
{
    std::uint32_t page = path[level].node.page;
    for (;;) {
        if (level == 0) {
            // A root left with no keys has a single child, which takes its place.
            if (!node.leaf && node.count() == 0) { // a root with one child gives way to it
                release(page);
                shape_.rootPage = node.pointers[0];
                if (shape_.height != 0)
                    --shape_.height;
            } else {
                write(page, node);
            }
            break;
        }
        const Level& above = path[level - 1];
        const std::uint32_t child = above.index;
        const std::uint32_t parentCount = above.node.view.count();
        // The last child is pointer(count), which has no separator of its own in the parent.
        const bool lastChild = child == parentCount;
        // Merging needs a sibling, which exists only when the parent holds a key.
        const bool merge = underfull(node) && parentCount > 0;
        // The node's separator named the highest key that was removed, so it is replaced with the
        // new highest.
        const bool newSeparator = !merge && maxChanged && !lastChild && node.count() > 0;
        if (!merge)
            write(page, node);
        // A last child's highest key is also its parent's, so the change climbs further only from
        // a last child.
        maxChanged = maxChanged && lastChild;
        // Nothing changed for the parent, so the climb stops here.
        if (!merge && !newSeparator && !maxChanged)
            break; // most removals end here: the parent stays as it is, and is not even decoded
        MdxNode parent = MdxNode::from(above.node.view);
        // rebalance() writes the node and its sibling itself.
        if (merge)
            rebalance(parent, child, node, page, static_cast<std::uint32_t>(level));
        else if (newSeparator)
            parent.keys[child] = subtreeMaxKey(node, static_cast<std::uint32_t>(level));
        node = std::move(parent);
        page = above.node.page;
        --level;
    }
}

// Like noteChangeAlong, but for a batch; cached last entries are dealt with by the callers.
void MdxTree::noteCountAlong(const std::vector<Level>& path, int change)
{
    for (const Level& level : path) {
        if (std::find(written_.begin(), written_.end(), level.node.page) == written_.end())
            storage_.counts().add(level.node.page, change);
    }
}

// Entries are meant to come in tag order, with keys exactly keyLength long. Every key is checked
// before any page changes, so a wrong key length throws with the tree untouched.
void MdxTree::insertSorted(const std::vector<EntryRef>& entries)
{
    std::for_each(entries.begin(), entries.end(), [this](EntryRef entry) { requireKeyLength(entry); });
    for (std::size_t i = 0; i < entries.size();) {
        written_.clear();
        // Each round starts a fresh descent from the first entry not yet handled.
        const Cursor cursor = descend(beforeEntry(entries[i]), false);
        const Level& leaf = cursor.levels.back();
        const MdxPageView& view = leaf.node.view;
        const std::uint32_t count = view.count();
        // After the last entry of the tree (appends in key order) the entries go to the end of the last leaf:
        // no separator lies above it.
        const bool rightmost =
            std::all_of(cursor.levels.begin(), cursor.levels.end() - 1,
                        [](const Level& level) { return level.index == level.node.view.count(); });
        // At the end of another leaf the entry may belong to the next one: one by one.
        if (shape_.unique || (leaf.index >= count && !rightmost)) {
            // insert() deals itself with a unique tag and with an entry that may belong to the
            // next leaf.
            insert({std::string(entries[i].key), entries[i].record});
            ++i;
            continue;
        }
        // The entries that fall before the leaf's last entry (or after it, in the last leaf), as many as two
        // pages hold: a leaf that overflows splits in two.
        std::vector<std::pair<std::uint32_t, EntryRef>> added; // before which entry of the leaf
        // Positions only rise as the entries rise, so each binary search starts where the previous
        // one ended.
        std::uint32_t from = leaf.index;
        std::optional<EntryRef> previous;
        // Capped at twice the capacity, so a single split leaves both halves within a page.
        for (; i < entries.size() && count + added.size() < 2u * shape_.capacity; ++i) {
            const EntryRef entry = entries[i];
            if (previous && !follows(entry, *previous))
                break; // not in order: the rest goes on from a new descent
            const Boundary boundary = beforeEntry(entry);
            std::uint32_t low = from;
            std::uint32_t high = count;
            while (low < high) {
                const std::uint32_t mid = low + (high - low) / 2;
                if (isLeft(boundary, view.key(mid), view.pointer(mid)))
                    low = mid + 1;
                else
                    high = mid;
            }
            // Past the end of a leaf other than the last, the entry may belong to the next leaf,
            // so a new descent takes it.
            if (low >= count && !rightmost)
                break;
            // The first entry of a round always lands at the descent's own index, inside the leaf,
            // so it is taken or skipped and i always advances.
            previous = entry;
            from = low;
            // An entry already there is passed over but still moves the search start, keeping
            // order checks and positions in step.
            if (low < count && view.key(low) == entry.key && view.pointer(low) == entry.record)
                continue; // there already
            added.emplace_back(low, entry);
        }
        if (added.empty())
            continue;
        // Entries put after the old last entry of the tree outdate the last entries cached on the
        // branches above.
        const bool rightmostGrows = rightmost && added.back().first == count;
        // Too many for one page: the merged entries are split through storeGrown.
        if (count + added.size() > shape_.capacity) {
            MdxNode grown;
            std::size_t next = 0;
            const auto take = [&](std::uint32_t record, std::string_view key) {
                grown.pointers.push_back(record);
                grown.keys.emplace_back(key);
            };
            for (std::uint32_t k = 0; k < count; ++k) {
                // Each added entry goes before the leaf entry it precedes, and those past the
                // leaf's end go last.
                for (; next < added.size() && added[next].first == k; ++next)
                    take(added[next].second.record, added[next].second.key);
                take(view.pointer(k), view.key(k));
            }
            for (; next < added.size(); ++next)
                take(added[next].second.record, added[next].second.key);
            // When every added entry follows the old last entry of the tree, the left page is kept
            // as full as it holds.
            const bool append = rightmost && added.front().first == count;
            storeGrown(cursor.levels, cursor.levels.size() - 1, std::move(grown), append);
            noteCountAlong(cursor.levels, static_cast<int>(added.size()));
            if (rightmostGrows)
                forgetLastEntriesAlong(cursor.levels);
            continue;
        }
        // The merged entries fit, so the leaf is built directly as bytes: the entry count, then
        // items of itemLength, each a 4-byte record followed by the key.
        MdxBlock::Bytes bytes{};
        const auto total = static_cast<std::uint32_t>(count + added.size());
        mdx::put32(&bytes[mdx::entryCountOffset], total);
        std::size_t next = 0;
        std::uint32_t out = 0;
        const auto put = [&](std::uint32_t record, std::string_view key) {
            std::uint8_t* item = &bytes[mdx::entriesOffset + std::size_t(out++) * shape_.itemLength];
            mdx::put32(item, record);
            // Every key is exactly keyLength bytes, as checked at the start.
            std::memcpy(item + 4, key.data(), shape_.keyLength);
        };
        for (std::uint32_t k = 0; k < count; ++k) {
            for (; next < added.size() && added[next].first == k; ++next)
                put(added[next].second.record, added[next].second.key);
            put(view.pointer(k), view.key(k));
        }
        for (; next < added.size(); ++next)
            put(added[next].second.record, added[next].second.key);
        // The leaf's last entry is unchanged, unless the leaf is the last one, so the separators
        // above still hold.
        writeLeaf(leaf.node.page, bytes);
        noteCountAlong(cursor.levels, static_cast<int>(added.size()));
        if (rightmostGrows)
            forgetLastEntriesAlong(cursor.levels);
    }
}

void MdxTree::forgetLastEntriesAlong(const std::vector<Level>& path)
{
    for (const Level& level : path)
        if (const MdxBlockPtr block = storage_.cached(level.node.page);
            block && level.index < block->childLast.size())
            block->childLast[level.index].reset(); // the last entry below moved on
}

// Entries are meant to come in tag order with keys of keyLength; keys are checked before any
// change.
void MdxTree::removeSorted(const std::vector<EntryRef>& entries)
{
    std::for_each(entries.begin(), entries.end(), [this](EntryRef entry) { requireKeyLength(entry); });
    for (std::size_t i = 0; i < entries.size();) {
        written_.clear();
        const Cursor cursor = descend(beforeEntry(entries[i]), true);
        // An entry that is not in the tag is skipped alone.
        if (!cursor.valid || !holds(cursor, entries[i])) {
            ++i; // not there
            continue;
        }
        const Level& leaf = cursor.levels.back();
        const MdxPageView& view = leaf.node.view;
        const std::uint32_t count = view.count();
        // A leaf's entries go out together, even when the leaf is left less than half full: the inserts that
        // follow a batch of changes fill it again. Its last entry among them changes the keys above it, and
        // the leaf merges with a sibling when less than half full, or empty. Only a leaf without a sibling
        // keeps an entry: it then goes on its own.
        const bool mayEmpty =
            cursor.levels.size() == 1 || cursor.levels[cursor.levels.size() - 2].node.view.count() > 0;
        // A leaf with one entry and no sibling is removed through remove().
        if (count == 1 && !mayEmpty) {
            remove({std::string(entries[i].key), entries[i].record});
            ++i;
            continue;
        }
        // Holds the leaf indices to remove, in ascending order.
        std::vector<std::uint32_t> removed{leaf.index};
        ++i;
        // When the leaf may not empty, the batch stops one short, so that with 4 entries at most 3
        // go.
        for (; i < entries.size() && (mayEmpty || removed.size() + 1 < count); ++i) {
            const EntryRef entry = entries[i];
            const Boundary boundary = beforeEntry(entry);
            // Each search starts after the last index found, so an entry out of order is not found
            // and ends the batch.
            std::uint32_t low = removed.back() + 1;
            std::uint32_t high = count;
            while (low < high) {
                const std::uint32_t mid = low + (high - low) / 2;
                if (isLeft(boundary, view.key(mid), view.pointer(mid)))
                    low = mid + 1;
                else
                    high = mid;
            }
            // An entry beyond this leaf, or absent from it, is left for a new descent.
            if (low >= count || view.key(low) != entry.key || view.pointer(low) != entry.record)
                break; // beyond the leaf or not there: from a new descent
            removed.push_back(low);
        }
        const auto removedCount = static_cast<int>(removed.size());
        // Removing the leaf's last entry may change separators above, so the node goes through
        // storeShrunk. Indices are erased from the back so earlier ones stay valid.
        if (removed.back() + 1 == count) {
            MdxNode node = MdxNode::from(view);
            for (auto at = removed.rbegin(); at != removed.rend(); ++at) {
                node.keys.erase(node.keys.begin() + *at);
                node.pointers.erase(node.pointers.begin() + *at);
            }
            storeShrunk(cursor.levels, cursor.levels.size() - 1, std::move(node), true);
            noteCountAlong(cursor.levels, -removedCount);
            // Removals at the end of the leaf can move the last entry of the subtrees above.
            forgetLastEntriesAlong(cursor.levels);
            continue;
        }
        // The leaf's last entry stays, so no separator changes, and the leaf is rewritten directly
        // even when less than half full.
        MdxBlock::Bytes bytes{};
        const auto total = static_cast<std::uint32_t>(count - removed.size());
        mdx::put32(&bytes[mdx::entryCountOffset], total);
        std::uint32_t out = 0;
        std::size_t skip = 0;
        for (std::uint32_t k = 0; k < count; ++k) {
            if (skip < removed.size() && removed[skip] == k) {
                ++skip;
                continue;
            }
            std::uint8_t* item = &bytes[mdx::entriesOffset + std::size_t(out++) * shape_.itemLength];
            mdx::put32(item, view.pointer(k));
            std::memcpy(item + 4, view.key(k).data(), shape_.keyLength);
        }
        writeLeaf(leaf.node.page, bytes);
        noteCountAlong(cursor.levels, -removedCount);
    }
}

// Merges an underfull node with a sibling, or evens the two out, and sets the parent's keys for them.
void MdxTree::rebalance(MdxNode& parent, std::uint32_t child, MdxNode& node, std::uint32_t page,
                        std::uint32_t depth)
{
    // Takes the parent decoded, with the node at index child below it, and leaves the parent's new
    // keys and pointers for the caller to write.
    if (node.leaf && node.count() == 0) {
        // An emptied leaf just goes: its sibling and the sibling's key stay as they are. The last child
        // has no key of its own; its left neighbour's key goes instead.
        release(page);
        // With 3 keys and 4 children, emptying child 3 erases key 2, while emptying child 1 erases
        // key 1.
        parent.keys.erase(parent.keys.begin() + (child < parent.count() ? child : child - 1));
        parent.pointers.erase(parent.pointers.begin() + child);
        return;
    }
    // The first child pairs with its right neighbour; every other child pairs with its left one.
    const bool nodeIsLeft = child == 0;
    const std::uint32_t leftIndex = nodeIsLeft ? 0 : child - 1;
    const std::uint32_t siblingPage = parent.pointers[nodeIsLeft ? 1 : child - 1];
    const Loaded loaded = load(siblingPage, depth);
    MdxNode sibling = MdxNode::from(loaded.view);
    // References let one piece of code work on either order of node and sibling.
    MdxNode& left = nodeIsLeft ? node : sibling;
    MdxNode& right = nodeIsLeft ? sibling : node;
    const std::uint32_t leftPage = nodeIsLeft ? page : siblingPage;
    const std::uint32_t rightPage = nodeIsLeft ? siblingPage : page;

    // Appends the right node to the left, frees the right page, and drops the left's separator and
    // the right's pointer, so that the right's separator shifts into leftIndex.
    const auto mergeIntoLeft = [&] {
        left.keys.insert(left.keys.end(), right.keys.begin(), right.keys.end());
        left.pointers.insert(left.pointers.end(), right.pointers.begin(), right.pointers.end());
        write(leftPage, left);
        release(rightPage);
        parent.keys.erase(parent.keys.begin() + leftIndex);
        parent.pointers.erase(parent.pointers.begin() + leftIndex + 1);
        // The merged page gets its highest key as its separator, unless it is now the last child
        // or an empty leaf.
        if (leftIndex < parent.count() && (!left.leaf || left.count() > 0))
            parent.keys[leftIndex] = subtreeMaxKey(left, depth);
    };

    if (left.leaf) {
        // Two leaves that fit in one page merge; otherwise their entries are shared out evenly
        // below.
        if (left.count() + right.count() <= shape_.capacity) {
            mergeIntoLeft();
            return;
        }
        std::vector<std::string> keys = std::move(left.keys);
        keys.insert(keys.end(), right.keys.begin(), right.keys.end());
        std::vector<std::uint32_t> pointers = std::move(left.pointers);
        pointers.insert(pointers.end(), right.pointers.begin(), right.pointers.end());
        // 12 entries split 6 and 6; 13 split 7 on the left and 6 on the right.
        const std::size_t keep = (keys.size() + 1) / 2;
        left.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keep));
        left.pointers.assign(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(keep));
        right.keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(keep), keys.end());
        right.pointers.assign(pointers.begin() + static_cast<std::ptrdiff_t>(keep), pointers.end());
    } else {
        // leftMax becomes the key between the left's last child and the right's first child.
        const std::optional<IndexEntry> leftLast = maxEntry(left.pointers.back(), depth + 1);
        // If the left's last subtree is empty, the parent's old separator stands in.
        const std::string leftMax = leftLast ? leftLast->key : parent.keys[leftIndex];
        // A merged branch has both sets of keys plus leftMax.
        if (left.count() + right.count() + 1 <= shape_.capacity) {
            left.keys.push_back(leftMax);
            mergeIntoLeft();
            return;
        }
        std::vector<std::string> keys = std::move(left.keys);
        keys.push_back(leftMax);
        keys.insert(keys.end(), right.keys.begin(), right.keys.end());
        std::vector<std::uint32_t> pointers = std::move(left.pointers);
        pointers.insert(pointers.end(), right.pointers.begin(), right.pointers.end());
        // For example, a left node with 2 keys and 3 children and a right node with 7 keys and 8
        // children give 10 keys and 11 children; keep is 5, so the left gets 5 children and 4 keys
        // and the right gets 6 children and 5 keys.
        const std::size_t keep = pointers.size() / 2;
        left.pointers.assign(pointers.begin(), pointers.begin() + static_cast<std::ptrdiff_t>(keep));
        // keys[keep-1] is dropped; the left's separator is recomputed from its subtree below.
        left.keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keep) - 1);
        right.pointers.assign(pointers.begin() + static_cast<std::ptrdiff_t>(keep), pointers.end());
        right.keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(keep), keys.end());
    }
    write(leftPage, left);
    write(rightPage, right);
    // Both separators are recomputed, except that a right node that is the last child has none.
    parent.keys[leftIndex] = subtreeMaxKey(left, depth);
    if (leftIndex + 1 < parent.count())
        parent.keys[leftIndex + 1] = subtreeMaxKey(right, depth);
}

// --- Whole-tree questions --------------------------------------------------------------------------------

bool MdxTree::empty()
{
    // leftmost() skips empty leaves, so a tree of only empty leaves counts as empty.
    return !leftmost().valid;
}

// The edge leaf may be empty; neither edge function settles past it.
std::uint32_t MdxTree::firstLeaf()
{
    Cursor cursor;
    descendEdge(cursor, shape_.rootPage, false);
    return cursor.levels.back().node.page;
}

std::uint32_t MdxTree::lastLeaf()
{
    Cursor cursor;
    descendEdge(cursor, shape_.rootPage, true);
    return cursor.levels.back().node.page;
}

// Lists every page of the tag once, even if it is reached twice, in depth-first order from the
// root; load() still checks depth and uniform leaf level.
std::vector<std::uint32_t> MdxTree::pages()
{
    std::vector<std::uint32_t> result;
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending{{shape_.rootPage, 0}};
    while (!pending.empty()) {
        const auto [page, depth] = pending.back();
        pending.pop_back();
        if (!seen.insert(page).second)
            continue;
        result.push_back(page);
        const Loaded node = load(page, depth);
        for (std::uint32_t child = 0; child < node.view.children(); ++child)
            pending.emplace_back(node.view.pointer(child), depth + 1);
    }
    return result;
}

// Walks the whole tree and reports what it finds wrong instead of throwing on it, returning the
// number of entries found. pageOwners maps each page to the first tag seen using it and is shared
// across tags. With exactSeparators, each separator must equal the highest key below it.
std::int64_t MdxTree::check(std::vector<std::string>& problems,
                            std::unordered_map<std::uint32_t, std::string>& pageOwners, bool exactSeparators)
{
    const std::string prefix = "tag " + tagName_ + ": ";
    // previous carries the last entry across leaves in walk order, so order is checked over leaf
    // boundaries too.
    std::optional<IndexEntry> previous;
    std::int64_t entries = 0;
    std::optional<std::uint32_t> leafDepth;

    // Returns false when the walk must stop.
    std::function<bool(std::uint32_t, std::uint32_t, const std::string*)> visit =
        [&](std::uint32_t page, std::uint32_t depth, const std::string* bound) -> bool {
        // Only this problem stops the whole walk, because a cycle could otherwise recurse without
        // end.
        if (depth >= maxDepth) {
            report(problems, prefix + "the tree is deeper than " + std::to_string(maxDepth) + " levels");
            return false;
        }
        // A pointer outside the file is reported and its subtree skipped.
        if (!storage_.isBlockPage(page)) {
            report(problems, prefix + "a pointer to page " + std::to_string(page) + ", outside the file");
            return true;
        }
        // A page already owned, by this tag or another, is reported and not walked again.
        const auto [owner, fresh] = pageOwners.emplace(page, tagName_);
        if (!fresh) {
            report(problems, prefix + "page " + std::to_string(page) + " is used twice (also by " +
                                 owner->second + ")");
            return true;
        }
        MdxBlockPtr block;
        std::optional<MdxPageView> view;
        // A page that cannot be read or decoded is reported, and the walk goes on with its
        // siblings.
        try {
            block = storage_.read(page);
            view.emplace(storage_, block->bytes.data(), page, shape_);
        } catch (const DatabaseError& error) {
            report(problems, error.what());
            return true;
        }
        if (view->isLeaf()) {
            // The first leaf met sets the depth every other leaf must share.
            if (!leafDepth)
                leafDepth = depth;
            if (*leafDepth != depth)
                report(problems, prefix + "leaf page " + std::to_string(page) + " lies at an uneven depth");
            // Only the root may be an empty leaf.
            if (view->count() == 0 && depth > 0)
                report(problems, prefix + "leaf page " + std::to_string(page) + " is empty");
            for (std::uint32_t i = 0; i < view->count(); ++i) {
                IndexEntry entry{std::string(view->key(i)), view->pointer(i)};
                if (entry.record == 0)
                    report(problems, prefix + "page " + std::to_string(page) + " holds record number 0");
                if (previous) {
                    const int order = compareKeys(previous->key, entry.key);
                    if (order > 0 || (order == 0 && previous->record >= entry.record))
                        report(problems, prefix + "entries out of order on page " + std::to_string(page));
                }
                // The bound is this child's separator, or for a last child the bound inherited
                // from above.
                if (bound && compareKeys(entry.key, *bound) > 0)
                    report(problems,
                           prefix + "page " + std::to_string(page) + " holds a key above its separator");
                previous = std::move(entry);
                ++entries;
            }
            return true;
        }
        // A branch at or below the leaf level means uneven depth.
        if (leafDepth && depth >= *leafDepth)
            report(problems, prefix + "branch page " + std::to_string(page) + " lies at an uneven depth");
        for (std::uint32_t child = 0; child < view->children(); ++child) {
            // The last child has no separator, so an empty string is used there.
            const std::string separator(child < view->count() ? view->key(child) : std::string_view());
            const std::string* childBound = child < view->count() ? &separator : bound;
            if (!visit(view->pointer(child), depth + 1, childBound))
                return false;
            // After visiting the child, previous holds the last entry under it, which the
            // separator must name exactly.
            if (exactSeparators && child < view->count() && (!previous || previous->key != separator))
                report(problems, prefix + "separator " + std::to_string(child) + " on page " +
                                     std::to_string(page) + " is not the highest key below it");
        }
        return true;
    };
    visit(shape_.rootPage, 0, nullptr);

    // A count remembered in MdxCounts must match the entries actually found.
    if (const std::uint32_t remembered = storage_.counts().get(shape_.rootPage);
        remembered != MdxCounts::unknown && remembered != entries)
        report(problems, prefix + "the remembered entry count " + std::to_string(remembered) +
                             " differs from the " + std::to_string(entries) + " entries found");
    return entries;
}

} // namespace dbase
