/*
 * Builds a tag's tree bottom-up in one pass, after the constructor has planned every level from
 * the announced entry count. Each level's node count is its items divided by the per-node
 * capacity, rounded up, and those nodes become the items of the level above, until one node is
 * left as the root. add feeds push, which fills the current page of a level in place. When that
 * page reaches its target size, push stamps the page's count, allocates it, queues it with store,
 * records its subtree count, and sends its pointer and last key one level up. finish flushes the
 * queued run and checks that every level wrote all its planned nodes.
 */
#include "MdxTreeBuilder.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace dbase {

MdxTreeBuilder::MdxTreeBuilder(MdxStorage& storage, const MdxTreeShape& shape, std::uint64_t entries)
    : storage_(storage), shape_(shape)
{
    std::uint64_t items = entries;
    std::uint64_t perNode = shape.capacity;
    // For example, capacity 10 and 250 entries give 25 leaves, then 3 branches over 25 children
    // (11 per branch), then 1 root.
    for (;;) {
        Level level;
        level.items = items;
        // Zero entries still plan one node, so the loop ends at once and finish can write an empty
        // root.
        level.nodes = items == 0 ? 1 : (items + perNode - 1) / perNode;
        level.leaf = levels_.empty();
        levels_.push_back(std::move(level));
        if (levels_.back().nodes == 1)
            break;
        items = levels_.back().nodes;
        perNode = shape.capacity + 1u; // a branch has one child more than keys
    }
}

// Nodes of a level share its items evenly; the first ones take one more.
std::uint64_t MdxTreeBuilder::targetSize(const Level& level) const
{
    // written counts the finished nodes, so the remainder goes to the first ones: 25 children over
    // 3 nodes give 9, 8 and 8.
    const std::uint64_t base = level.items / level.nodes;
    return base + (level.written < level.items % level.nodes ? 1 : 0);
}

void MdxTreeBuilder::add(std::string_view key, std::uint32_t record)
{
    push(0, key, record, 1);
}

void MdxTreeBuilder::push(std::size_t index, std::string_view key, std::uint32_t pointer,
                          std::uint64_t entriesBelow)
{
    Level& level = levels_[index];
    if (level.written == level.nodes)
        throw std::logic_error("more index entries than announced");
    // full means this item completes the page's share.
    const bool full = level.filled + 1 >= targetSize(level);
    std::uint8_t* item = &level.page[mdx::entriesOffset + std::size_t(level.filled) * shape_.itemLength];
    mdx::put32(item, pointer);
    // A branch keeps no key for its last child (its own highest key, which goes up); only the pointer fits.
    if (level.leaf || !full)
        std::memcpy(item + 4, key.data(), shape_.keyLength);
    ++level.filled;
    level.entriesBelow += entriesBelow;
    if (!full)
        return;

    // A branch stores its key count, which is one less than its children.
    mdx::put32(&level.page[mdx::entryCountOffset], level.leaf ? level.filled : level.filled - 1);
    const std::uint64_t entries = std::exchange(level.entriesBelow, 0);
    ++level.written;
    // Allocation happens as pages finish, interleaving levels, so store cannot assume the pages
    // are consecutive.
    const std::uint32_t page = storage_.allocate();
    ++blocks_;
    store(page, level.page);
    level.page.fill(0);
    level.filled = 0;
    storage_.counts().set(page, entries);
    // Only the top level's single page becomes the root; any other page passes its own last key up
    // as the separator.
    if (index + 1 == levels_.size())
        root_ = page;
    else
        push(index + 1, key, page, entries);
}

void MdxTreeBuilder::store(std::uint32_t page, const MdxBlock::Bytes& bytes)
{
    constexpr std::size_t runBlocks = 64;
    const std::size_t blocks = run_.size() / mdx::blockBytes;
    // The run is flushed at 64 blocks, or when the next page is not the one right after the run.
    // That next page must be runFirst_ plus pagesPerBlock for each buffered block.
    if (blocks == runBlocks || (blocks > 0 && page != runFirst_ + blocks * mdx::pagesPerBlock))
        writeRun();
    if (run_.empty())
        runFirst_ = page;
    run_.insert(run_.end(), bytes.begin(), bytes.end());
}

void MdxTreeBuilder::writeRun()
{
    if (!run_.empty())
        storage_.writeThrough(runFirst_, run_.data(), run_.size() / mdx::blockBytes);
    run_.clear();
}

std::uint32_t MdxTreeBuilder::finish()
{
    // With no entries push never ran, so the empty root is written directly.
    if (levels_.front().items == 0) {
        root_ = storage_.allocate();
        ++blocks_;
        storage_.write(root_, MdxNode().encode(shape_));
        storage_.counts().set(root_, 0);
        return root_;
    }
    writeRun();
    // Too few add calls leave some level short of its planned nodes; too many are refused in push.
    for (const Level& level : levels_)
        if (level.written != level.nodes)
            throw std::logic_error("fewer index entries than announced");
    return root_;
}

} // namespace dbase
