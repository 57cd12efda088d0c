#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/LargePages.h"
#include "platform/core/PoolAllocator.h"
#include "platform/core/ScenePool.h"

namespace lapout::test {
namespace {

struct Block {
    std::byte* at;
    std::size_t size;
};

bool Overlap(const Block& a, const Block& b) {
    return a.at < b.at + b.size && b.at < a.at + a.size;
}

// Every live block is its own memory, whatever the sizes asked for (within a
// size class, across classes, beyond the largest class), and keeps what was
// written to it while others come and go.
TEST(ScenePoolTest, LiveBlocksNeverShareMemoryAndKeepTheirContents) {
    std::vector<Block> live;
    for (std::size_t size : {1u, 8u, 16u, 17u, 100u, 100u, 1000u, 1024u, 1025u, 4096u, 250000u}) {
        for (int i = 0; i < 50; ++i) {
            auto* at = static_cast<std::byte*>(ScenePool::Allocate(size));
            std::memset(at, static_cast<int>(live.size() & 0xff), size);
            live.push_back({at, size});
        }
    }
    // Free every third block and take new ones of other sizes in their place.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 3 == 0) {
            ScenePool::Free(live[i].at, live[i].size);
        } else {
            kept.push_back(live[i]);
            EXPECT_EQ(live[i].at[live[i].size - 1], static_cast<std::byte>(i & 0xff));
        }
    }
    for (int i = 0; i < 100; ++i) {
        const std::size_t size = 1 + static_cast<std::size_t>(i) * 13;
        kept.push_back({static_cast<std::byte*>(ScenePool::Allocate(size)), size});
    }
    std::sort(kept.begin(), kept.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_FALSE(Overlap(kept[i - 1], kept[i])) << i;
    for (const Block& b : kept) ScenePool::Free(b.at, b.size);
}

// Blocks of a size class come one after another on whole cache lines, and a
// freed one is what the next object of its class gets: the layout the frame
// loop relies on.
TEST(ScenePoolTest, OneSizeClassIsLaidOutInOrderAndReusesFreedBlocks) {
    if (!ScenePool::kPooled) GTEST_SKIP() << "sanitizer builds take every block from the heap";
    // Near the largest class, which scene objects hardly use. Blocks freed by
    // earlier tests of this process are taken first, and a new chunk may start.
    constexpr std::size_t kSize = 1000;
    std::vector<void*> warm;
    for (int i = 0; i < 256; ++i) warm.push_back(ScenePool::Allocate(kSize));
    // Of three blocks in a row at most one pair straddles the end of a chunk.
    auto* a = static_cast<std::byte*>(ScenePool::Allocate(kSize));
    auto* b = static_cast<std::byte*>(ScenePool::Allocate(kSize));
    auto* c = static_cast<std::byte*>(ScenePool::Allocate(kSize));
    const std::ptrdiff_t step = 1024;  // rounded up to whole 64-byte lines
    for (const std::byte* block : {a, b, c}) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
    EXPECT_TRUE(b - a == step || c - b == step);
    ScenePool::Free(a, kSize);
    EXPECT_EQ(ScenePool::Allocate(kSize), a);
    warm.insert(warm.end(), {a, b, c});
    for (void* p : warm) ScenePool::Free(p, kSize);
}

// Large pages are only used for aligned 2 MB ranges: a block that started
// anywhere else would quietly lose them.
TEST(LargePagesTest, BlocksAreWholeAlignedZeroedPagesOfTheirOwn) {
    constexpr std::size_t kPage = LargePages::kPageBytes;
    EXPECT_EQ(LargePages::RoundUp(1), kPage);
    EXPECT_EQ(LargePages::RoundUp(kPage), kPage);
    EXPECT_EQ(LargePages::RoundUp(kPage + 1), 2 * kPage);
    std::vector<Block> blocks;
    for (std::size_t size : {std::size_t{1}, kPage, kPage + 1}) {
        auto* at = static_cast<std::byte*>(LargePages::Map(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % kPage, 0u) << size;
        const std::size_t whole = LargePages::RoundUp(size);
        EXPECT_EQ(at[0], std::byte{0});
        EXPECT_EQ(at[whole - 1], std::byte{0});
        std::memset(at, 0x5a, whole);
        blocks.push_back({at, whole});
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_FALSE(Overlap(blocks[i], blocks[j]));
        EXPECT_EQ(blocks[i].at[blocks[i].size - 1], std::byte{0x5a});
    }
    for (const Block& b : blocks) LargePages::Unmap(b.at, b.size);
}

// Big arrays (bodies, object slots) come from the pool through containers;
// they grow by reallocating, which must carry every element over.
TEST(ScenePoolTest, PooledVectorsGrowPastTheLargeBlockSizeIntact) {
    PooledVector<std::uint32_t> values;
    const std::size_t count = 3 * ScenePool::kLargeBlock / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<std::uint32_t>(i * 2654435761u));
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(values[i], static_cast<std::uint32_t>(i * 2654435761u)) << i;
    }
    if (ScenePool::kPooled) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % LargePages::kPageBytes, 0u);
    }
    PooledVector<std::uint32_t> copy = values;
    values.clear();
    values.shrink_to_fit();
    EXPECT_EQ(copy.size(), count);
    EXPECT_EQ(copy.back(), static_cast<std::uint32_t>((count - 1) * 2654435761u));
}

TEST(ScenePoolTest, ThreadsAllocatingAtOnceGetDistinctBlocks) {
    constexpr int kPerThread = 2000;
    std::vector<std::uintptr_t> got[2];
    auto work = [](std::vector<std::uintptr_t>& out) {
        for (int i = 0; i < kPerThread; ++i) {
            void* p = ScenePool::Allocate(48);
            out.push_back(reinterpret_cast<std::uintptr_t>(p));
            if (i % 2 == 1) {
                ScenePool::Free(p, 48);
                out.pop_back();
            }
        }
    };
    std::thread first(work, std::ref(got[0]));
    std::thread second(work, std::ref(got[1]));
    first.join();
    second.join();
    std::vector<std::uintptr_t> all = got[0];
    all.insert(all.end(), got[1].begin(), got[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (std::uintptr_t p : all) ScenePool::Free(reinterpret_cast<void*>(p), 48);
}

}  // namespace
}  // namespace lapout::test
