#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/memory/ArenaPause.h"
#include "platform/memory/ArenaScope.h"
#include "platform/memory/ArenaSnapshot.h"
#include "platform/memory/WorldArena.h"

namespace lapout::test {
namespace {

constexpr std::size_t kSmallArena = std::size_t{4} << 20;

// A world is always reachable from outside (its owner holds it), so the
// compiler must expect a restore to change it. A pointer a test keeps only
// in a local would not be: this makes it reachable as a world is.
void Reachable(void* pointer) {
    asm volatile("" : : "g"(pointer) : "memory");
}

// What a world keeps: containers, text and a routine suspended in a wait.
struct Held {
    std::vector<int> numbers;
    std::map<std::string, std::string> names;
    int steps = 0;
};

Routine Stepping(Held* held) {
    std::string said = "step";  // lives in the routine's frame
    for (;;) {
        ++held->steps;
        held->names[said + std::to_string(held->steps)] = said;
        co_await WaitSeconds{1.0f};
    }
}

TEST(WorldArena, ARestorePutsBackContainersTextAndASuspendedRoutine) {
    WorldArena arena(kSmallArena);
    Held* held = nullptr;
    Routine routine;
    {
        const ArenaScope inside(&arena);
        held = new Held;
        Reachable(held);
        for (int i = 0; i < 100; ++i) held->numbers.push_back(i);
        routine = Stepping(held);
        routine.Resume();
        routine.Resume();
    }
    EXPECT_TRUE(arena.Owns(held));
    ArenaSnapshot saved;
    arena.Save(saved);
    const std::size_t inUse = arena.BytesInUse();
    EXPECT_EQ(saved.Size(), arena.UsedExtent());
    {
        const ArenaScope inside(&arena);
        held->numbers.assign(5000, 7);
        held->names.clear();
        routine.Resume();
        routine.Resume();
        routine.Resume();
    }
    EXPECT_EQ(held->steps, 5);
    arena.Restore(saved);
    EXPECT_EQ(arena.BytesInUse(), inUse);
    ASSERT_EQ(held->numbers.size(), 100u);
    EXPECT_EQ(held->numbers[99], 99);
    EXPECT_EQ(held->steps, 2);
    EXPECT_EQ(held->names.size(), 2u);
    {
        // Runs on from where it stood when saved, and the same way again.
        const ArenaScope inside(&arena);
        routine.Resume();
        held->numbers.push_back(100);
    }
    EXPECT_EQ(held->steps, 3);
    EXPECT_EQ(held->names.count("step3"), 1u);
    EXPECT_EQ(held->numbers.back(), 100);
    {
        const ArenaScope inside(&arena);
        routine = Routine();
        delete held;
    }
    EXPECT_EQ(arena.BytesInUse(), 0u);
}

TEST(WorldArena, EveryBlockGoesBackToTheAllocatorItCameFrom) {
    WorldArena arena(kSmallArena);
    // Heap memory freed inside the scope, arena memory freed outside it.
    auto* fromHeap = new std::string(100, 'h');
    std::string* fromArena = nullptr;
    std::string* pausedInside = nullptr;
    {
        const ArenaScope inside(&arena);
        fromArena = new std::string(100, 'a');
        {
            const ArenaPause outside;
            pausedInside = new std::string(100, 'p');
        }
        delete fromHeap;
    }
    EXPECT_TRUE(arena.Owns(fromArena));
    EXPECT_FALSE(arena.Owns(pausedInside));
    EXPECT_EQ(WorldArena::Holding(fromArena), &arena);
    EXPECT_EQ(WorldArena::Holding(pausedInside), nullptr);
    delete pausedInside;
    const std::size_t before = arena.BytesInUse();
    delete fromArena;
    EXPECT_LT(arena.BytesInUse(), before);
    EXPECT_EQ(arena.BytesInUse(), 0u);
    // A freed block is reused by the next request of its size.
    const std::size_t extent = arena.UsedExtent();
    {
        const ArenaScope inside(&arena);
        auto* again = new std::string(100, 'b');
        delete again;
    }
    EXPECT_EQ(arena.UsedExtent(), extent);
}

TEST(WorldArena, OverAlignedBlocksAreAlignedAndFreed) {
    WorldArena arena(kSmallArena);
    struct alignas(256) Wide {
        char bytes[300];
    };
    const ArenaScope inside(&arena);
    std::vector<std::unique_ptr<Wide>> wide;
    for (int i = 0; i < 8; ++i) wide.push_back(std::make_unique<Wide>());
    for (const auto& w : wide) {
        EXPECT_TRUE(arena.Owns(w.get()));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w.get()) % 256, 0u);
    }
    wide.clear();
    wide.shrink_to_fit();
    EXPECT_EQ(arena.BytesInUse(), 0u);
}

TEST(WorldArena, AHeapBlockTheWorldHoldsSurvivesAFrameThatARestoreUndoes) {
    WorldArena arena(kSmallArena);
    struct Holder {
        std::unique_ptr<std::string> fromOutside;
    };
    Holder* holder = nullptr;
    {
        const ArenaScope inside(&arena);
        holder = new Holder;
    }
    Reachable(holder);
    holder->fromOutside = std::make_unique<std::string>(64, 'x');  // heap, given to the world
    ArenaSnapshot saved;
    arena.Save(saved);
    const std::uint64_t keptBefore = ArenaScope::HeapBlocksKept();
    {
        const ArenaScope inside(&arena);
        ArenaScope::KeepHeapBlocks(true);
        holder->fromOutside.reset();  // a predicted frame drops it
        ArenaScope::KeepHeapBlocks(false);
    }
    EXPECT_EQ(ArenaScope::HeapBlocksKept(), keptBefore + 2);  // the string and its text
    arena.Restore(saved);
    ASSERT_NE(holder->fromOutside, nullptr);
    EXPECT_EQ(*holder->fromOutside, std::string(64, 'x'));
    {
        const ArenaScope inside(&arena);
        delete holder;  // the run that counts frees them for real
    }
    EXPECT_EQ(ArenaScope::HeapBlocksKept(), keptBefore + 2);
}

std::vector<std::string> gFaults;
void RecordFault(const char* what, const void*) {
    gFaults.emplace_back(what);
}

// The faults a world in an arena can have: memory kept by something outside
// across a restore, freed again.
TEST(WorldArena, MemoryKeptAcrossARestoreIsReportedWhenFreed) {
    struct Case {
        const char* name;
        bool allocateAfterSave;  // else: free the same block twice
    };
    for (const Case c : {Case{"handed out after the save", true}, Case{"freed twice", false}}) {
        SCOPED_TRACE(c.name);
        gFaults.clear();
        WorldArena::SetFaultHandler(&RecordFault);
        {
            WorldArena arena(kSmallArena);
            ArenaSnapshot saved;
            arena.Save(saved);
            void* kept = nullptr;
            {
                const ArenaScope inside(&arena);
                kept = ::operator new(64);
            }
            if (c.allocateAfterSave) {
                arena.Restore(saved);  // the block is no longer handed out
            } else {
                ::operator delete(kept);
            }
            ::operator delete(kept);
            EXPECT_EQ(arena.BytesInUse(), 0u);
        }
        WorldArena::SetFaultHandler(nullptr);
        ASSERT_EQ(gFaults.size(), 1u);
        EXPECT_NE(gFaults[0].find("restore"), std::string::npos) << gFaults[0];
    }
}

TEST(WorldArena, AFullArenaThrowsANamedErrorAndStaysUsable) {
    WorldArena arena(1 << 20);
    const ArenaScope inside(&arena);
    try {
        std::vector<char> big(std::size_t{2} << 20);
        FAIL() << "a block larger than the arena was handed out";
    } catch (const std::bad_alloc& e) {
        EXPECT_NE(std::string(e.what()).find("world's memory (1 MB) is full"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(::operator new(16, std::nothrow) != nullptr, true);
    auto small = std::make_unique<std::string>(200, 's');
    EXPECT_TRUE(arena.Owns(small.get()));
}

TEST(WorldArena, ASnapshotOfAnotherArenaIsRefused) {
    gFaults.clear();
    WorldArena::SetFaultHandler(&RecordFault);
    WorldArena one(kSmallArena);
    WorldArena other(kSmallArena);
    ArenaSnapshot saved;
    one.Save(saved);
    other.Restore(saved);
    WorldArena::SetFaultHandler(nullptr);
    ASSERT_EQ(gFaults.size(), 1u);
    EXPECT_NE(gFaults[0].find("another arena"), std::string::npos);
}

}  // namespace
}  // namespace lapout::test
