#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/ScenePool.h"

namespace lapout {

// A standard allocator over the scene pool, for the containers the frame loop
// reads every frame: small per-object lists then sit in the pool's large
// pages beside their objects, and big arrays get large pages of their own.
template <class T>
struct PoolAllocator {
    // The pool hands out 16-byte aligned blocks (large ones are page aligned).
    static_assert(alignof(T) <= 16, "over-aligned types need an allocator that honours alignment");
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) { return static_cast<T*>(ScenePool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { ScenePool::Free(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace lapout
