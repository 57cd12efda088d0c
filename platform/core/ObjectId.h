#pragma once

#include <cstdint>
#include <limits>

namespace lapout {

// Slot index plus the generation of the object that lived in the slot when the
// id was taken. A slot is reused with a higher generation, so an old id never
// reaches the new object.
struct ObjectId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;

    bool IsNull() const { return index == std::numeric_limits<std::uint32_t>::max(); }
    friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace lapout
