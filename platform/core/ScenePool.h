#pragma once

#include <cstddef>

namespace lapout {

// Where scene objects and components live. Each size class is carved from
// large blocks in allocation order, so the runners of a level (built one
// after another) sit one after another in memory, and the frame loop, which
// walks them in creation order, reads memory as a stream the processor can
// prefetch instead of jumping across the heap. With ten thousand runners the
// general heap scattered them among the scene builder's temporaries, and
// waiting for memory became most of a frame. Blocks above 64 bytes are whole
// cache lines starting on a line, so that what a frame reads of an object
// (its leading fields) costs one line rather than two.
//
// The classes are cut from large pages (see LargePages), and so are blocks of
// kLargeBlock bytes or more: the big arrays a frame walks (bodies, object
// slots) from PoolAllocator containers. Blocks in between come from the heap.
//
// Freed blocks are kept for the next objects of their size class, never given
// back to the system: a game's scenes reach the same peak again and again.
// Large blocks are given back. Thread-safe. Sanitizer builds use the heap for
// everything, so that a use after free is still caught.
class ScenePool {
  public:
    // False in sanitizer builds, which take every block from the heap. GCC
    // names AddressSanitizer one way and clang (the fuzzers) the other.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
#else
    static constexpr bool kPooled = true;
#endif

    // An eighth of a large page: the lists of a few thousand objects. Below
    // it, rounding up to whole large pages would waste more than it saves.
    static constexpr std::size_t kLargeBlock = std::size_t{256} << 10;

    static void* Allocate(std::size_t size);
    // `size` must be what the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace lapout
