#pragma once

#include <cstddef>

namespace lapout {

// Memory for the arrays the frame loop walks every frame, mapped in whole
// 2 MB steps and marked for the kernel's transparent huge pages. With
// thousands of runners those arrays span thousands of 4 KB pages, more than
// the processor's address cache holds; every miss there costs a page-table
// walk (two nested ones in a virtual machine) on top of the memory access.
// One 2 MB page covers what 512 small ones did.
//
// Where the kernel has huge pages switched off, or gives none, the memory is
// still there, in small pages: the advice only ever makes things faster.
class LargePages {
  public:
    static constexpr std::size_t kPageBytes = std::size_t{2} << 20;

    // `bytes` rounded up to whole large pages, aligned to one, zero-filled.
    // Throws std::bad_alloc when the system has no memory to give.
    static void* Map(std::size_t bytes);
    // Gives back a block from Map with the same `bytes`.
    static void Unmap(void* block, std::size_t bytes) noexcept;
    // Whole large pages for `bytes`, at least one.
    static std::size_t RoundUp(std::size_t bytes) {
        return bytes == 0 ? kPageBytes : (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
    }
};

}  // namespace lapout
