#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace lapout {

class ArenaSnapshot;

// A fixed-capacity region that a world's memory can live in, so that the
// whole state of a race can be saved and put back without knowing what is in
// it: coroutine frames, containers, components and the physics all included.
// The allocator's own bookkeeping sits at the start of the region, so the
// used bytes copied out are a snapshot and copied back at the same address
// are a restore; every pointer inside stays valid.
//
// Memory is handed out while an ArenaScope for this arena is active on the
// thread (the global operator new routes there); operator delete finds the
// arena by address, so a block is always freed by the allocator it came from.
// One thread at a time: the one that runs the world.
class WorldArena {
  public:
    // What the region holds at most. Natively only the pages touched cost
    // memory. WebAssembly commits the whole region, so there it is sized
    // from what a session uses instead: a quarter of a megabyte with the
    // menu and every level, by the rollback benchmark.
#ifdef __EMSCRIPTEN__
    static constexpr std::size_t kDefaultCapacity = std::size_t{16} << 20;
#else
    static constexpr std::size_t kDefaultCapacity = std::size_t{256} << 20;
#endif

    // Called when a free names memory the arena does not hold as in use (a
    // pointer kept across a restore, a double free). The default one prints
    // and aborts: the world's state can no longer be trusted.
    using FaultHandler = void (*)(const char* what, const void* where);
    static void SetFaultHandler(FaultHandler handler);

    // Thrown by Allocate (and so by operator new) once the region is full.
    class Full : public std::bad_alloc {
      public:
        explicit Full(std::size_t capacity);
        const char* what() const noexcept override { return message_; }

      private:
        char message_[96];
    };

    explicit WorldArena(std::size_t capacity = kDefaultCapacity);
    ~WorldArena();
    WorldArena(const WorldArena&) = delete;
    WorldArena& operator=(const WorldArena&) = delete;

    // A block of at least `size` bytes aligned to `align` (a power of two).
    // Throws Full when the region has no room.
    void* Allocate(std::size_t size, std::size_t align);
    void Free(void* pointer) noexcept;
    bool Owns(const void* pointer) const {
        const auto* p = static_cast<const std::byte*>(pointer);
        return p >= base_ && p < base_ + capacity_;
    }
    // The arena that holds `pointer`, or nullptr.
    static WorldArena* Holding(const void* pointer);

    // Bytes of blocks in use now (their size classes, headers included).
    std::size_t BytesInUse() const;
    // How far into the region blocks were ever handed out: what a snapshot copies.
    std::size_t UsedExtent() const;
    // The largest UsedExtent seen; not put back by a restore.
    std::size_t PeakExtent() const { return peakExtent_; }
    std::size_t Capacity() const { return capacity_; }

    // Copies the used part of the region into `into`, reusing its storage.
    // Never call it while this arena's scope is active on the thread.
    void Save(ArenaSnapshot& into) const;
    // Puts the region back as `from` saved it. `from` must be this arena's.
    // Every block handed out since the save is gone; every block freed since
    // is back in use. What lives in the region must be reachable from
    // outside it (a world is, through its owner): the compiler may take
    // memory that only a local pointer names as untouched by this call.
    void Restore(const ArenaSnapshot& from);

  private:
    struct Book;
    Book& book() const { return *reinterpret_cast<Book*>(base_); }
    void Fault(const char* what, const void* where) const noexcept;
    void NoteExtent();

    std::byte* base_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t peakExtent_ = 0;
    bool mapped_ = false;
};

}  // namespace lapout
