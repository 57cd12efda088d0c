#include "platform/core/LargePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace lapout {

void* LargePages::Map(std::size_t bytes) {
    const std::size_t size = RoundUp(bytes);
    // Ask for one page more than needed and trim both ends, so that the block
    // starts on a large-page boundary: the kernel only backs aligned 2 MB
    // ranges with a huge page.
    const std::size_t padded = size + kPageBytes;
    void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kPageBytes - 1) & ~(std::uintptr_t{kPageBytes} - 1);
    const std::size_t head = aligned - start;
    const std::size_t tail = padded - head - size;
    if (head != 0) munmap(raw, head);
    if (tail != 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: a kernel without transparent huge pages refuses it and
    // the block works as it is.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void LargePages::Unmap(void* block, std::size_t bytes) noexcept {
    if (block != nullptr) munmap(block, RoundUp(bytes));
}

}  // namespace lapout
