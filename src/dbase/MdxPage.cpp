/*
 * Reads and edits B-tree pages laid out as an entry count followed by items of itemLength bytes,
 * each item a four-byte pointer and then the key. MdxPageView reads a page in place and tells a
 * leaf from a branch by the pointer just after the last entry. leafWithEntry and leafWithoutEntry
 * edit a copy of a leaf by shifting items. MdxNode decodes a page into vectors and encodes it back
 * into a zeroed block.
 */
#include "MdxPage.h"

#include <algorithm>
#include <cstring>

namespace dbase {

// damaged throws, so a page claiming more entries than its capacity never reaches the leaf test,
// which reads the item at index count_.
MdxPageView::MdxPageView(const MdxStorage& storage, const std::uint8_t* bytes, std::uint32_t page,
                         const MdxTreeShape& shape)
    : bytes_(bytes), shape_(shape), count_(mdx::get32(bytes + mdx::entryCountOffset))
{
    if (count_ > shape.capacity)
        storage.damaged("page " + std::to_string(page) + " claims " + std::to_string(count_) +
                        " entries, but " + std::to_string(shape.capacity) + " fit");
    // A zero after the last entry marks a leaf; a branch keeps its last child there.
    leaf_ = mdx::get32(item(count_)) == 0;
}

namespace {

std::size_t itemOffset(const MdxTreeShape& shape, std::uint32_t i)
{
    return mdx::entriesOffset + static_cast<std::size_t>(i) * shape.itemLength;
}

// Sets the count, and clears everything after the last entry, the leaf's zero pointer included, as a page
// taken apart and put together again would be.
void endLeafAt(MdxBlock::Bytes& bytes, const MdxTreeShape& shape, std::uint32_t count)
{
    mdx::put32(&bytes[mdx::entryCountOffset], count);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(itemOffset(shape, count)), bytes.end(), 0);
}

} // namespace

// Requires index ≤ count and count < capacity. With count 3 and index 1, items 1 and 2 move to 2
// and 3, the entry goes in at 1, and endLeafAt zeroes everything from item 4. That zero pointer
// keeps the page a leaf.
MdxBlock::Bytes leafWithEntry(const MdxBlock::Bytes& page, const MdxTreeShape& shape, std::uint32_t index,
                              const IndexEntry& entry)
{
    MdxBlock::Bytes bytes = page;
    const std::uint32_t count = mdx::get32(&bytes[mdx::entryCountOffset]);
    std::uint8_t* at = &bytes[itemOffset(shape, index)];
    std::memmove(at + shape.itemLength, at, static_cast<std::size_t>(count - index) * shape.itemLength);
    std::memset(at, 0, shape.itemLength);
    mdx::put32(at, entry.record);
    std::memcpy(at + 4, entry.key.data(), shape.keyLength);
    endLeafAt(bytes, shape, count + 1);
    return bytes;
}

// Requires index < count. Items after index move down by one, and endLeafAt zeroes the old last
// item, which becomes the zero pointer after the entries.
MdxBlock::Bytes leafWithoutEntry(const MdxBlock::Bytes& page, const MdxTreeShape& shape, std::uint32_t index)
{
    MdxBlock::Bytes bytes = page;
    const std::uint32_t count = mdx::get32(&bytes[mdx::entryCountOffset]);
    std::uint8_t* at = &bytes[itemOffset(shape, index)];
    std::memmove(at, at + shape.itemLength, static_cast<std::size_t>(count - index - 1) * shape.itemLength);
    endLeafAt(bytes, shape, count - 1);
    return bytes;
}

// A leaf yields count record numbers; a branch also takes its extra child pointer, stored at index
// count.
MdxNode MdxNode::from(const MdxPageView& view)
{
    MdxNode node;
    node.leaf = view.isLeaf();
    for (std::uint32_t i = 0; i < view.count(); ++i) {
        node.pointers.push_back(view.pointer(i));
        node.keys.emplace_back(view.key(i));
    }
    if (!node.leaf)
        node.pointers.push_back(view.pointer(view.count()));
    return node;
}

// Starts from a zeroed block, so a leaf, which has as many pointers as keys, ends with the zero
// pointer that marks it. A branch's extra pointer goes into the item at index count, with no key.
MdxBlock::Bytes MdxNode::encode(const MdxTreeShape& shape) const
{
    MdxBlock::Bytes bytes{};
    mdx::put32(&bytes[mdx::entryCountOffset], count());
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        std::uint8_t* item = &bytes[mdx::entriesOffset + i * shape.itemLength];
        mdx::put32(item, pointers[i]);
        if (i < keys.size())
            std::memcpy(item + 4, keys[i].data(), shape.keyLength);
    }
    return bytes;
}

} // namespace dbase
