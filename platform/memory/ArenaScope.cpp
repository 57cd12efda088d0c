/*
 * Routes the program's new and delete between world arenas and the heap. The thread-local tActive,
 * set and put back by ArenaScope and ArenaPause, decides where an allocation comes from. A free
 * ignores it and looks the address up, so a block may be freed under a different scope from the
 * one it was made in. Scopes and pauses must end in reverse order of their start, since each puts
 * back the value it found.
 */
#include "platform/memory/ArenaScope.h"

#include <cstdlib>
#include <new>

#include "platform/memory/ArenaPause.h"
#include "platform/memory/WorldArena.h"

namespace lapout {

namespace {

thread_local WorldArena* tActive = nullptr;
thread_local bool tKeepHeapBlocks = false;
thread_local std::uint64_t tHeapBlocksKept = 0;

// Serves the nothrow forms of new, so the arena's Full, a bad_alloc, becomes nullptr here instead
// of leaving a noexcept function.
void* AllocateOrNull(std::size_t size, std::size_t align) noexcept {
    if (WorldArena* arena = tActive) {
        try {
            return arena->Allocate(size, align);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    // malloc(0) may return nullptr, which the callers would take for exhausted memory.
    if (size == 0) size = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    void* p = nullptr;
    return ::posix_memalign(&p, align, size) == 0 ? p : nullptr;
}

void* AllocateOrThrow(std::size_t size, std::size_t align) {
    // A full arena throws at once: the new-handler loop below serves the heap only.
    if (WorldArena* arena = tActive) return arena->Allocate(size, align);
    for (;;) {
        if (void* p = AllocateOrNull(size, align)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        // The handler is expected to free some memory, throw or end the program; if it returns,
        // the allocation is tried again.
        handler();
    }
}

void Release(void* p) noexcept {
    if (p == nullptr) return;
    // The arena is asked first, so its blocks go back to it even under an ArenaPause or outside
    // its scope.
    if (WorldArena* arena = WorldArena::Holding(p)) {
        arena->Free(p);
    } else if (tKeepHeapBlocks && tActive != nullptr) {
        ++tHeapBlocksKept;
    } else {
        std::free(p);
    }
}

}  // namespace

// With a null arena entered_ stays false, and the destructor then leaves tActive alone.
ArenaScope::ArenaScope(WorldArena* arena) : previous_(tActive), entered_(arena != nullptr) {
    if (entered_) tActive = arena;
}

ArenaScope::~ArenaScope() {
    if (entered_) tActive = previous_;
}

WorldArena* ArenaScope::Active() {
    return tActive;
}

void ArenaScope::KeepHeapBlocks(bool keep) {
    tKeepHeapBlocks = keep;
}

std::uint64_t ArenaScope::HeapBlocksKept() {
    return tHeapBlocksKept;
}

// Unlike a null ArenaScope, this does clear tActive. A nested pause saves nullptr and puts nullptr
// back, so the arena returns only when the outer one ends.
ArenaPause::ArenaPause() : paused_(tActive) {
    tActive = nullptr;
}

ArenaPause::~ArenaPause() {
    tActive = paused_;
}

}  // namespace lapout

// The program's one replacement of the global allocation functions: inside a
// world's scope memory comes from its arena, elsewhere from malloc; every
// delete goes back to whichever holds the address.
void* operator new(std::size_t size) {
    return lapout::AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return lapout::AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return lapout::AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return lapout::AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return lapout::AllocateOrNull(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return lapout::AllocateOrNull(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return lapout::AllocateOrNull(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return lapout::AllocateOrNull(size, static_cast<std::size_t>(align));
}
// Size and alignment go unused in all these forms: the address finds the arena, and free also
// takes posix_memalign blocks.
void operator delete(void* p) noexcept { lapout::Release(p); }
void operator delete[](void* p) noexcept { lapout::Release(p); }
void operator delete(void* p, std::size_t) noexcept { lapout::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { lapout::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { lapout::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { lapout::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { lapout::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { lapout::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { lapout::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { lapout::Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { lapout::Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { lapout::Release(p); }
