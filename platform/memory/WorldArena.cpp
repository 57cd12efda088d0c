#include "platform/memory/WorldArena.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/memory/ArenaPause.h"
#include "platform/memory/ArenaSnapshot.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define LAPOUT_ARENA_MMAP 1
#endif

namespace lapout {

namespace {

// Blocks come in size classes: steps of 16 bytes up to 256, then four steps
// per doubling, so a block wastes at most a fifth of itself and a freed block
// is reused by the next request of its class. No coalescing: a race churns
// the same few sizes (events, strings, small vectors) over and over.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kSmallClasses = 16;  // 16 .. 256
constexpr std::size_t kClasses = kSmallClasses + 4 * 48;
constexpr std::uint32_t kInUse = 0xA110CA7Eu;
constexpr std::uint32_t kFree = 0xF4EEB10Cu;
constexpr std::uint64_t kBookMagic = 0x4C4150574F524C44ull;

// In front of every block handed out; for a block aligned past the grain it
// sits just before the aligned address and `start` names the block.
struct BlockHeader {
    std::uint32_t sizeClass;
    std::uint32_t state;
    std::uint64_t start;  // in use: offset of the block; free: the next free block (0: none)
};
static_assert(sizeof(BlockHeader) == kGrain);

std::size_t ClassOf(std::size_t size) {
    if (size <= kSmallClasses * kGrain) return size == 0 ? 0 : (size + kGrain - 1) / kGrain - 1;
    const unsigned p = static_cast<unsigned>(std::bit_width(size - 1) - 1);  // 2^p < size <= 2^(p+1)
    const std::size_t step = std::size_t{1} << (p - 2);
    const std::size_t sub = (size - (std::size_t{1} << p) + step - 1) / step - 1;
    return kSmallClasses + (p - 8) * 4 + sub;
}

std::size_t ClassSize(std::size_t sizeClass) {
    if (sizeClass < kSmallClasses) return (sizeClass + 1) * kGrain;
    const std::size_t i = sizeClass - kSmallClasses;
    const unsigned p = static_cast<unsigned>(8 + i / 4);
    return (std::size_t{1} << p) + (i % 4 + 1) * (std::size_t{1} << (p - 2));
}

void AbortOnFault(const char* what, const void* where) {
    std::fprintf(stderr, "lapout: world memory: %s at %p\n", what, where);
    std::abort();
}

std::atomic<WorldArena::FaultHandler> gFaultHandler{&AbortOnFault};

// Every live arena's range, so that operator delete can tell whose a block
// is. Frees outside every arena are the common case: the bounds of all of
// them answer those in two compares.
constexpr std::size_t kMaxArenas = 64;
struct ArenaRange {
    std::atomic<WorldArena*> arena{nullptr};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
};
std::array<ArenaRange, kMaxArenas> gRanges;
std::atomic<std::uintptr_t> gLowest{UINTPTR_MAX};
std::atomic<std::uintptr_t> gHighest{0};
std::mutex gRangesMutex;

void Register(WorldArena* arena, const std::byte* base, std::size_t capacity) {
    const std::lock_guard lock(gRangesMutex);
    const auto begin = reinterpret_cast<std::uintptr_t>(base);
    for (ArenaRange& r : gRanges) {
        if (r.arena.load(std::memory_order_relaxed) != nullptr) continue;
        r.begin.store(begin, std::memory_order_relaxed);
        r.end.store(begin + capacity, std::memory_order_relaxed);
        r.arena.store(arena, std::memory_order_release);
        gLowest.store(std::min(gLowest.load(), begin));
        gHighest.store(std::max(gHighest.load(), begin + capacity));
        return;
    }
    AbortOnFault("more arenas at once than the engine keeps track of", base);
}

void Unregister(WorldArena* arena) {
    const std::lock_guard lock(gRangesMutex);
    std::uintptr_t low = UINTPTR_MAX;
    std::uintptr_t high = 0;
    for (ArenaRange& r : gRanges) {
        WorldArena* a = r.arena.load(std::memory_order_relaxed);
        if (a == arena) {
            r.arena.store(nullptr, std::memory_order_release);
        } else if (a != nullptr) {
            low = std::min(low, r.begin.load());
            high = std::max(high, r.end.load());
        }
    }
    gLowest.store(low);
    gHighest.store(high);
}

}  // namespace

// The allocator's state, at the start of the region, copied with it.
struct WorldArena::Book {
    std::uint64_t magic;
    std::uint64_t capacity;
    std::uint64_t top;  // offset of the first byte never handed out
    std::uint64_t bytesInUse;
    std::array<std::uint64_t, kClasses> freeHeads;  // offsets of free blocks, 0: none
};

WorldArena::Full::Full(std::size_t capacity) {
    std::snprintf(message_, sizeof message_, "the world's memory (%zu MB) is full",
                  capacity >> 20);
}

void WorldArena::SetFaultHandler(FaultHandler handler) {
    gFaultHandler.store(handler != nullptr ? handler : &AbortOnFault);
}

WorldArena::WorldArena(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(capacity, 64 * 1024) & ~std::size_t{4095};
#ifdef LAPOUT_ARENA_MMAP
    void* region = ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) throw Full(capacity_);
    mapped_ = true;
#else
    void* region = std::aligned_alloc(4096, capacity_);
    if (region == nullptr) throw Full(capacity_);
    mapped_ = false;
#endif
    base_ = static_cast<std::byte*>(region);
    Book& b = book();
    b.magic = kBookMagic;
    b.capacity = capacity_;
    b.top = (sizeof(Book) + kGrain - 1) / kGrain * kGrain;
    b.bytesInUse = 0;
    b.freeHeads.fill(0);
    NoteExtent();
    Register(this, base_, capacity_);
}

WorldArena::~WorldArena() {
    Unregister(this);
#ifdef LAPOUT_ARENA_MMAP
    if (mapped_) ::munmap(base_, capacity_);
#else
    std::free(base_);
#endif
}

WorldArena* WorldArena::Holding(const void* pointer) {
    const auto p = reinterpret_cast<std::uintptr_t>(pointer);
    if (p < gLowest.load(std::memory_order_relaxed) || p >= gHighest.load(std::memory_order_relaxed))
        return nullptr;
    for (const ArenaRange& r : gRanges) {
        WorldArena* a = r.arena.load(std::memory_order_acquire);
        if (a != nullptr && p >= r.begin.load(std::memory_order_relaxed) &&
            p < r.end.load(std::memory_order_relaxed))
            return a;
    }
    return nullptr;
}

void WorldArena::NoteExtent() {
    peakExtent_ = std::max(peakExtent_, static_cast<std::size_t>(book().top));
}

void* WorldArena::Allocate(std::size_t size, std::size_t align) {
    align = std::max(align, kGrain);
    // A block aligned past the grain is taken large enough to slide its
    // start up to the alignment and still hold `size`.
    const std::size_t need = size + (align > kGrain ? align : 0);
    if (need < size || need > capacity_) throw Full(capacity_);
    const std::size_t sizeClass = ClassOf(need);
    if (sizeClass >= kClasses) throw Full(capacity_);
    const std::size_t blockSize = kGrain + ClassSize(sizeClass);
    Book& b = book();
    std::uint64_t start = b.freeHeads[sizeClass];
    if (start != 0) {
        auto* free = reinterpret_cast<BlockHeader*>(base_ + start);
        if (free->state != kFree || free->sizeClass != sizeClass) {
            Fault("a free block was overwritten", free);
            throw Full(capacity_);
        }
        b.freeHeads[sizeClass] = free->start;
    } else {
        if (blockSize > capacity_ - b.top) throw Full(capacity_);
        start = b.top;
        b.top += blockSize;
        NoteExtent();
    }
    b.bytesInUse += blockSize;
    std::byte* payload = base_ + start + kGrain;
    if (align > kGrain) {
        const auto p = reinterpret_cast<std::uintptr_t>(payload);
        payload += (align - p % align) % align;
    }
    auto* header = reinterpret_cast<BlockHeader*>(payload - kGrain);
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    header->state = kInUse;
    header->start = start;
    return payload;
}

void WorldArena::Free(void* pointer) noexcept {
    Book& b = book();
    auto* payload = static_cast<std::byte*>(pointer);
    const std::size_t offset = static_cast<std::size_t>(payload - base_);
    if (offset % kGrain != 0 || offset < kGrain || offset > b.top) {
        Fault("freed memory the arena never handed out (kept across a restore?)", pointer);
        return;
    }
    auto* header = reinterpret_cast<BlockHeader*>(payload - kGrain);
    if (header->state != kInUse || header->sizeClass >= kClasses || header->start >= offset) {
        Fault("freed a block that is not in use (kept across a restore, or freed twice)",
              pointer);
        return;
    }
    const std::size_t sizeClass = header->sizeClass;
    const std::uint64_t start = header->start;
    header->state = kFree;  // an aligned block's header may lie inside the block
    auto* block = reinterpret_cast<BlockHeader*>(base_ + start);
    block->sizeClass = static_cast<std::uint32_t>(sizeClass);
    block->state = kFree;
    block->start = b.freeHeads[sizeClass];
    b.freeHeads[sizeClass] = start;
    b.bytesInUse -= kGrain + ClassSize(sizeClass);
}

std::size_t WorldArena::BytesInUse() const {
    return static_cast<std::size_t>(book().bytesInUse);
}

std::size_t WorldArena::UsedExtent() const {
    return static_cast<std::size_t>(book().top);
}

void WorldArena::Save(ArenaSnapshot& into) const {
    const ArenaPause outside;  // the snapshot belongs to whoever keeps it
    const auto used = static_cast<std::size_t>(book().top);
    into.bytes_.resize(used);
    std::memcpy(into.bytes_.data(), base_, used);
    into.arena_ = this;
}

void WorldArena::Restore(const ArenaSnapshot& from) {
    if (from.arena_ != this || from.bytes_.size() < sizeof(Book)) {
        Fault("restored a snapshot of another arena", base_);
        return;
    }
    std::memcpy(base_, from.bytes_.data(), from.bytes_.size());
}

void WorldArena::Fault(const char* what, const void* where) const noexcept {
    gFaultHandler.load()(what, where);
}

}  // namespace lapout
