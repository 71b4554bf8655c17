// The B-tree of a tag against a simple model: a long seeded sequence of inserts and removes, checked for
// order, counts, range counts, moves by n, finds and the file's structure.

#include "dbase/Errors.h"
#include "dbase/MdxIndex.h"
#include "MdxTestSupport.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

using dbase::IndexEntry;
using dbase::KeyRange;
using dbase::MdxIndex;
using dbase::MdxOptions;
using mdxtest::TagOrder;

namespace {

// Maps any int to -1, 0 or 1, so a memcmp result, whose size is not fixed by the standard, can be
// flipped for a descending tag and tested against zero.
int signOf(int value)
{
    return (value > 0) - (value < 0);
}

// The key against a partial bound, in tag order: the key cut or blank-padded to the bound's length.
int prefixOrder(const std::string& key, const std::string& bound, bool descending)
{
    // A copy is cut or padded so that the bound decides how many bytes count: key "ABC" against
    // bound "AB" compares "AB" with "AB" and gives 0, so the key lies inside a range that starts
    // or ends at "AB"; a bound longer than the key meets trailing blanks, as the stored key would.
    std::string cut = key;
    cut.resize(bound.size(), ' ');
    // memcmp compares bytes as unsigned char, so '\xe4' sorts above 'C' here, as the tag must sort
    // it.
    const int order = signOf(std::memcmp(cut.data(), bound.data(), bound.size()));
    // A descending tag reverses the order, so with bound "B" the key "C" gives 1 on an ascending
    // tag and -1 on a descending one, where it comes first.
    return descending ? -order : order;
}

// One instance of the suite: the tag's name and key expression, the key length the index should
// derive from it, its direction, the cache size in blocks handed to MdxOptions, and how many
// entries the first fill inserts.
struct Shape
{
    const char* name;
    const char* expression;
    std::size_t keyLength;
    bool descending;
    std::size_t cacheBlocks;
    int entries;
};

// Drives one tag through seeded random inserts and removes and mirrors each one in a std::set
// ordered like the tag; verify then compares the tag's walk, counts, range moves and finds with
// what the set implies, so the set is the model every check is measured against.
class ModelledTag
{
public:
    ModelledTag(MdxIndex& index, const Shape& shape, std::uint32_t seed)
        : index_(index), shape_(shape), model_(TagOrder{shape.descending}), random_(seed)
    {}

    std::string randomKey()
    {
        // Few distinct bytes, so that equal keys spread over many pages; bytes above 0x7F check that keys
        // compare without sign.
        static const char alphabet[] = {'A', 'B', 'C', ' ', '\xe4'};
        // The random length is 0 to min(keyLength, 4), so a 100-byte key differs from the others
        // only in its first four bytes; many equal keys are what push one key's entries across
        // page boundaries.
        std::string key(std::uniform_int_distribution<std::size_t>(
                            0, std::min<std::size_t>(shape_.keyLength, 4))(random_),
                        ' ');
        for (char& c : key)
            c = alphabet[std::uniform_int_distribution<int>(0, 4)(random_)];
        // Keys are blank-padded to the full key length, so the set compares exactly the bytes the
        // tag stores.
        key.resize(shape_.keyLength, ' ');
        return key;
    }
    std::string randomBound()
    {
        // The bound alphabet adds '\x01' and '\xff', which lie below and above every key byte, and
        // the length may be 0, giving an empty bound.
        static const char alphabet[] = {'A', 'B', 'C', ' ', '\xe4', '\x01', '\xff'};
        std::string bound(std::uniform_int_distribution<std::size_t>(0, 3)(random_), ' ');
        for (char& c : bound)
            c = alphabet[std::uniform_int_distribution<int>(0, 6)(random_)];
        return bound;
    }
    // Half the time, when the model is not empty, an entry that exists; otherwise a random key and
    // record that is most likely absent, so moves are checked both from entries and from gaps
    // between them.
    IndexEntry randomPosition()
    {
        if (!model_.empty() && std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
            auto at = model_.begin();
            std::advance(at, std::uniform_int_distribution<std::size_t>(0, model_.size() - 1)(random_));
            return *at;
        }
        return {randomKey(), std::uniform_int_distribution<std::uint32_t>(1, 2000)(random_)};
    }
    KeyRange randomRange()
    {
        KeyRange range;
        // Each bound is set with probability 3/4; a bound left unset leaves that end of the range
        // open.
        if (std::uniform_int_distribution<int>(0, 3)(random_) != 0)
            range.start = randomBound();
        if (std::uniform_int_distribution<int>(0, 3)(random_) != 0)
            range.end = randomBound();
        return range;
    }

    void insertRandom()
    {
        const IndexEntry entry{randomKey(), std::uniform_int_distribution<std::uint32_t>(1, 2000)(random_)};
        // The set refuses a key and record pair it already holds, and the index must refuse the
        // same duplicate with false; records are drawn from 1 to 2000.
        const bool expected = model_.insert(entry).second;
        ASSERT_EQ(index_.insert(shape_.name, entry), expected) << entry.key << " " << entry.record;
    }
    void removeRandom()
    {
        // Record 2001 is never inserted, so this entry is surely absent and the remove must fail;
        // this branch is taken when the model is empty and in one call out of ten otherwise.
        if (model_.empty() || std::uniform_int_distribution<int>(0, 9)(random_) == 0) {
            const IndexEntry absent{randomKey(), 2001};
            ASSERT_FALSE(index_.remove(shape_.name, absent));
            return;
        }
        auto at = model_.begin();
        std::advance(at, std::uniform_int_distribution<std::size_t>(0, model_.size() - 1)(random_));
        // The model is changed only after the index has reported success; an ASSERT failure
        // returns first and leaves the model as it was.
        ASSERT_TRUE(index_.remove(shape_.name, *at)) << at->key << " " << at->record;
        model_.erase(at);
    }
    // A remove or an insert, as likely as each other.
    void randomStep()
    {
        if (std::uniform_int_distribution<int>(0, 1)(random_) == 0)
            removeRandom();
        else
            insertRandom();
    }
    void removeAll()
    {
        // Works on a shuffled copy, so entries go in random order and the set is not iterated
        // while it is being erased from.
        std::vector<IndexEntry> all(model_.begin(), model_.end());
        std::shuffle(all.begin(), all.end(), random_);
        for (const IndexEntry& entry : all) {
            ASSERT_TRUE(index_.remove(shape_.name, entry));
            model_.erase(entry);
        }
    }
    std::size_t size() const { return model_.size(); }

    void verify()
    {
        SCOPED_TRACE(std::to_string(model_.size()) + " entries");
        const std::vector<std::string> problems = index_.check();
        EXPECT_TRUE(problems.empty()) << problems.front();
        std::vector<IndexEntry> walked;
        index_.forEachEntry(shape_.name, [&](const IndexEntry& entry) { walked.push_back(entry); });
        // An ASSERT stops verify here, so no range checks run once the tag's whole order already
        // disagrees with the model.
        ASSERT_EQ(walked, std::vector<IndexEntry>(model_.begin(), model_.end()));
        EXPECT_EQ(index_.count(shape_.name), static_cast<std::int64_t>(model_.size()));
        for (int i = 0; i < 40; ++i)
            verifyRange(randomRange());
    }

private:
    // An entry is inside when it does not lie before the start bound and does not lie after the
    // end bound, both in tag order; a range whose start comes after its end therefore holds
    // nothing.
    bool inRange(const IndexEntry& entry, const KeyRange& range) const
    {
        return (!range.start || prefixOrder(entry.key, *range.start, shape_.descending) >= 0) &&
               (!range.end || prefixOrder(entry.key, *range.end, shape_.descending) <= 0);
    }

    void verifyRange(const KeyRange& range)
    {
        SCOPED_TRACE("range [" + range.start.value_or("-") + "] .. [" + range.end.value_or("-") + "]");
        std::vector<IndexEntry> inside;
        // The model is already in tag order, so inside is the range's expected sequence, and its
        // front and back are what first and last must return.
        std::copy_if(model_.begin(), model_.end(), std::back_inserter(inside),
                     [&](const IndexEntry& entry) { return inRange(entry, range); });
        const std::string& tag = shape_.name;
        ASSERT_EQ(index_.count(tag, range), static_cast<std::int64_t>(inside.size()));
        EXPECT_EQ(index_.first(tag, range), inside.empty() ? std::nullopt : std::optional(inside.front()));
        EXPECT_EQ(index_.last(tag, range), inside.empty() ? std::nullopt : std::optional(inside.back()));

        const TagOrder order{shape_.descending};
        const IndexEntry from = randomPosition();
        // Entries of the range after / before the position.
        const auto after = std::upper_bound(inside.begin(), inside.end(), from, order);
        const auto notBefore = std::lower_bound(inside.begin(), inside.end(), from, order);
        EXPECT_EQ(index_.next(tag, from, range),
                  after == inside.end() ? std::nullopt : std::optional(*after));
        EXPECT_EQ(index_.seek(tag, from, range),
                  notBefore == inside.end() ? std::nullopt : std::optional(*notBefore));
        EXPECT_EQ(index_.prior(tag, from, range),
                  notBefore == inside.begin() ? std::nullopt : std::optional(*std::prev(notBefore)));

        // A step count of 0 runs the call but checks none of its result.
        const std::int64_t steps = std::uniform_int_distribution<std::int64_t>(-300, 300)(random_);
        const dbase::IndexMove move = index_.advance(tag, from, steps, range);
        if (steps > 0) {
            // A forward move is cut short at the range's end: with 5 entries after the position
            // and 8 steps, moved is 5 and the entry is the last one of the range.
            const std::int64_t available = inside.end() - after;
            const std::int64_t moved = std::min(steps, available);
            EXPECT_EQ(move.moved, moved);
            EXPECT_EQ(move.entry, moved == 0 ? std::nullopt : std::optional(*(after + (moved - 1))));
        } else if (steps < 0) {
            // A backward move counts from the first entry not before the position: with 2 entries
            // before it and -5 steps, moved is -2 and the entry is the range's first.
            const std::int64_t available = notBefore - inside.begin();
            const std::int64_t moved = std::min(-steps, available);
            EXPECT_EQ(move.moved, -moved);
            EXPECT_EQ(move.entry, moved == 0 ? std::nullopt : std::optional(*(notBefore - moved)));
        }

        const std::string key = from.key;
        const auto withKey =
            std::find_if(inside.begin(), inside.end(), [&](const IndexEntry& e) { return e.key == key; });
        std::string shortKey = key;
        // Trailing blanks are stripped, so find must match the padded stored key from its short
        // form; an all-blank key becomes empty, since npos + 1 wraps to 0.
        shortKey.erase(shortKey.find_last_not_of(' ') + 1);
        // The expected answer is the first entry in the range, in tag order, whose key equals the
        // full padded key; a key outside the range is not found.
        EXPECT_EQ(index_.find(tag, shortKey, range),
                  withKey == inside.end() ? std::nullopt : std::optional(*withKey));
    }

    // A reference: the MdxIndex must outlive this object.
    MdxIndex& index_;
    Shape shape_;
    std::set<IndexEntry, TagOrder> model_;
    std::mt19937 random_;
};

// googletest calls this to print a parameter, so failure messages name the shape rather than dump
// its bytes.
void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.name;
}

class MdxTreeModel : public testing::TestWithParam<Shape>
{
};

TEST_P(MdxTreeModel, LongRandomSequenceMatchesTheModel)
{
    const Shape& shape = GetParam();
    mdxtest::TemporaryFolder folder;
    const std::string path = folder.file("model.mdx");
    MdxIndex::create(path, "MODEL");
    // The cache size comes from the shape, so the 64-block shapes force most reads to evict other
    // blocks.
    MdxIndex index(path, mdxtest::stampFields(), true, MdxOptions{shape.cacheBlocks, 1u << 20, {}});
    mdxtest::TestRecords none(mdxtest::stampFields());
    // The tag is built over no records, so it starts empty and every entry comes from ModelledTag.
    index.addTag(shape.name, shape.expression, shape.descending, none);
    // randomKey pads to shape.keyLength, so the length the index derives from the expression must
    // be the same.
    ASSERT_EQ(index.tags().at(0).keyLength, shape.keyLength);

    // A fixed seed makes each shape's sequence the same on every run.
    ModelledTag tag(index, shape, 20240229);
    for (int i = 0; i < shape.entries; ++i)
        ASSERT_NO_FATAL_FAILURE(tag.insertRandom());
    tag.verify();
    // Each round makes entries/2 steps, inserts and removes in about equal numbers, and checks the
    // whole tag after it.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < shape.entries / 2; ++i)
            ASSERT_NO_FATAL_FAILURE(tag.randomStep());
        tag.verify();
    }
    // Inside one update, as a table's post brackets its changes, and as a batch of posts does.
    index.beginUpdate();
    for (int i = 0; i < 200; ++i)
        ASSERT_NO_FATAL_FAILURE(tag.insertRandom());
    index.endUpdate();
    tag.verify();
    index.beginUpdate();
    for (int i = 0; i < shape.entries / 2; ++i)
        ASSERT_NO_FATAL_FAILURE(tag.randomStep());
    // Checked once before endUpdate and once after, so reads inside an open update already see its
    // changes.
    tag.verify();
    index.endUpdate();
    tag.verify();

    // The size before emptying is kept so the refill can stop at half of it.
    const std::size_t fullSize = tag.size();
    ASSERT_NO_FATAL_FAILURE(tag.removeAll());
    tag.verify();
    EXPECT_EQ(index.count(shape.name), 0);
    // The emptied tree's pages went to the free list and serve the next inserts: half as many entries
    // fit in them without growing the file.
    const auto emptiedSize = std::filesystem::file_size(path);
    // ASSERT_NO_FATAL_FAILURE returns from the test at the first failed insert, so the loop cannot
    // run on after a failure.
    while (tag.size() < fullSize / 2)
        ASSERT_NO_FATAL_FAILURE(tag.insertRandom());
    tag.verify();
    EXPECT_EQ(std::filesystem::file_size(path), emptiedSize);

    // A second object on the same file sees the same tag.
    MdxIndex reader(path, mdxtest::stampFields(), false);
    // Counted on a second index object opened on the same file, so the count comes from what the
    // file holds.
    EXPECT_EQ(reader.count(shape.name), static_cast<std::int64_t>(tag.size()));
    EXPECT_TRUE(reader.check().empty());
}

// The shapes cover 100-, 3- and 1-byte keys, both directions, and small and large caches; 1-byte
// keys have so few distinct values that each key's entries span many pages.
INSTANTIATE_TEST_SUITE_P(Shapes, MdxTreeModel,
                         testing::Values(Shape{"LONG", "SUBSTR(DESCR, 1, 100)", 100, false, 16384, 3000},
                                         Shape{"LONGDESC", "SUBSTR(DESCR, 1, 100)", 100, true, 16384, 3000},
                                         Shape{"SMALLCACHE", "SUBSTR(DESCR, 1, 100)", 100, false, 64, 1500},
                                         Shape{"SHORT", "SUBSTR(TITLE, 1, 3)", 3, false, 16384, 12000},
                                         Shape{"SHORTDESC", "SUBSTR(TITLE, 1, 3)", 3, true, 64, 8000},
                                         // Six keys: each one's entries fill many pages.
                                         Shape{"ONECHAR", "SUBSTR(TITLE, 1, 1)", 1, false, 16384, 12000},
                                         Shape{"ONECHARDES", "SUBSTR(TITLE, 1, 1)", 1, true, 64, 8000}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             // Each instance is named after Shape::name, so a failure names the
                             // shape that failed.
                             return std::string(info.param.name);
                         });

} // namespace
