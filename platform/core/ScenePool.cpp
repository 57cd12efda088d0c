#include "platform/core/ScenePool.h"

#include <array>
#include <mutex>
#include <new>

#include "platform/core/LargePages.h"

namespace lapout {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kLargestClass = 1024;
constexpr std::size_t kClassCount = kLargestClass / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Chunks are cut from regions of large pages: ten thousand runners' objects
// then sit on a few dozen pages instead of thousands.
constexpr std::size_t kRegionBytes = LargePages::kPageBytes;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* freeList = nullptr;
    std::byte* next = nullptr;  // unused tail of the newest chunk
    std::byte* end = nullptr;
};

class Pools {
  public:
    void* Allocate(std::size_t size) {
        const std::size_t bytes = BlockBytes(size);
        const std::size_t index = ClassOf(size);
        std::lock_guard lock(mutex_);
        SizeClass& c = classes_[index];
        if (c.freeList != nullptr) {
            FreeBlock* block = c.freeList;
            c.freeList = block->next;
            return block;
        }
        if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < bytes) {
            c.next = NewChunk();
            c.end = c.next + kChunkBytes;
        }
        void* block = c.next;
        c.next += bytes;
        return block;
    }

    void Free(void* block, std::size_t size) noexcept {
        std::lock_guard lock(mutex_);
        SizeClass& c = classes_[ClassOf(size)];
        c.freeList = new (block) FreeBlock{c.freeList};
    }

  private:
    // No block straddles a cache line it need not: 16, 32 and 64 bytes, then
    // whole lines. Chunks start on a line, so an object's leading fields (a
    // component's and an object's, which the frame reads) share one line
    // instead of landing across two, for a few bytes' waste per block.
    static std::size_t BlockBytes(std::size_t size) {
        if (size <= kCacheLine) {
            std::size_t bytes = kGranule;
            while (bytes < size) bytes *= 2;
            return bytes;
        }
        return (size + kCacheLine - 1) / kCacheLine * kCacheLine;
    }
    static std::size_t ClassOf(std::size_t size) { return BlockBytes(size) / kGranule - 1; }

    // Regions are never given back, like the blocks cut from them.
    std::byte* NewChunk() {
        if (regionNext_ == regionEnd_) {
            regionNext_ = static_cast<std::byte*>(LargePages::Map(kRegionBytes));
            regionEnd_ = regionNext_ + kRegionBytes;
        }
        std::byte* chunk = regionNext_;
        regionNext_ += kChunkBytes;
        return chunk;
    }

    std::mutex mutex_;
    std::array<SizeClass, kClassCount> classes_{};
    std::byte* regionNext_ = nullptr;
    std::byte* regionEnd_ = nullptr;
};

// Never destroyed: objects in statics (a test's leftovers) may be freed after
// the pools would otherwise have gone.
Pools& ThePools() {
    static Pools* pools = new Pools();
    return *pools;
}

}  // namespace

void* ScenePool::Allocate(std::size_t size) {
    if (!kPooled || size == 0) return ::operator new(size);
    if (size >= kLargeBlock) return LargePages::Map(size);
    if (size > kLargestClass) return ::operator new(size);
    return ThePools().Allocate(size);
}

void ScenePool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    // The same three ways as Allocate, in the same order.
    if (!kPooled || size == 0) {
        ::operator delete(block);
    } else if (size >= kLargeBlock) {
        LargePages::Unmap(block, size);
    } else if (size > kLargestClass) {
        ::operator delete(block);
    } else {
        ThePools().Free(block, size);
    }
}

}  // namespace lapout
