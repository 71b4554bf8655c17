// The block cache of an index file, with a cache small enough that every read makes room.

#include "dbase/MdxStorage.h"
#include "MdxTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

dbase::MdxBlock::Bytes blockHolding(std::uint8_t value)
{
    dbase::MdxBlock::Bytes bytes{};
    bytes[100] = value;
    return bytes;
}

// Misses that walk forward read the next blocks along. A block the cache held changed when that read was
// made is newer than the copy read, also when making room for the others writes it and drops it: here
// the cache is full and the changed block is next in line to go.
TEST(MdxStorage, ReadingAheadNeverBringsBackAnOlderCopyOfABlock)
{
    constexpr std::size_t cacheBlocks = 64;
    mdxtest::TemporaryFolder folder;
    const std::string path = folder.file("cache.mdx");
    dbase::MdxStorage::create(path, "CACHE");
    std::vector<std::uint32_t> blocks;
    {
        dbase::MdxStorage storage(path, true, cacheBlocks);
        storage.beginUpdate();
        for (std::size_t i = 0; i < cacheBlocks + 3; ++i) {
            blocks.push_back(storage.allocate());
            storage.write(blocks.back(), blockHolding(1));
        }
        storage.endUpdate();
    }
    // The last three blocks are read together; the one before them is the miss that sets the walk going.
    const std::uint32_t walkStart = blocks[cacheBlocks - 1];
    const std::uint32_t changed = blocks[cacheBlocks + 2];

    dbase::MdxStorage storage(path, true, cacheBlocks);
    storage.beginUpdate();
    storage.read(blocks[cacheBlocks - 2]);
    storage.write(changed, blockHolding(2));
    for (std::size_t i = cacheBlocks - 2; i-- > 0;) // backwards: one block per read, the cache fills up
        storage.read(blocks[i]);
    storage.read(walkStart);
    EXPECT_EQ(storage.read(blocks[cacheBlocks])->bytes[100], 1);
    EXPECT_EQ(storage.read(changed)->bytes[100], 2);
    EXPECT_EQ(storage.read(blocks[cacheBlocks + 1])->bytes[100], 1);
    storage.endUpdate();

    dbase::MdxStorage reopened(path, false, cacheBlocks);
    EXPECT_EQ(reopened.read(changed)->bytes[100], 2);
}

} // namespace
