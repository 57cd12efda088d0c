#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/PoolAllocator.h"

namespace lapout {

// A list of plain values that keeps up to N of them inside itself and only
// goes to the pool beyond that. For the short per-runner lists read every
// frame (the colliders and triggers near a runner, those it is inside): kept
// inline, they arrive with the rest of the runner's state instead of from
// somewhere else in memory.
//
// Up to N values live in `inline_`; past N, all of them live in `spill_`,
// which keeps its capacity across clear() so a list that once grew does not
// allocate again.
template <class T, std::size_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T>,
                  "values are copied as bytes between the two stores");

  public:
    using value_type = T;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return size_ <= N ? inline_.data() : spill_.data(); }
    const T* end() const { return begin() + size_; }
    T* begin() { return size_ <= N ? inline_.data() : spill_.data(); }
    T* end() { return begin() + size_; }

    void clear() {
        size_ = 0;
        spill_.clear();
    }

    void push_back(const T& value) {
        if (size_ < N) {
            inline_[size_++] = value;
            return;
        }
        if (size_ == N) spill_.assign(inline_.begin(), inline_.end());
        spill_.push_back(value);
        ++size_;
    }

    friend bool operator==(const InlineList& a, const InlineList& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (!(a.begin()[i] == b.begin()[i])) return false;
        }
        return true;
    }

  private:
    std::uint32_t size_ = 0;
    std::array<T, N> inline_{};
    PooledVector<T> spill_;
};

}  // namespace lapout
