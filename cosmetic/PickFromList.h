#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace lapout {

// An index drawn in [0, size). An empty list still gets its draw (the engine
// answers 0), so the draws that follow do not shift; callers must not read
// the list with it.
template <class T>
std::int32_t DrawIndex(Random& random, const std::vector<T>& list) {
    return random.Range(0, static_cast<std::int32_t>(list.size()));
}

// The entry at a drawn index, or nullptr when the index lies outside the list.
template <class T>
const T* EntryAt(const std::vector<T>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// For lists of asset pointers: the asset at the index, or nullptr outside.
template <class T>
T* PickFromList(const std::vector<T*>& list, std::int32_t index) {
    const auto* entry = EntryAt(list, index);
    return entry != nullptr ? *entry : nullptr;
}

}  // namespace lapout
