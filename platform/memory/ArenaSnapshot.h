#pragma once

#include <cstddef>
#include <vector>

namespace lapout {

class WorldArena;

// The used bytes of a WorldArena at one moment. Reused from save to save, so
// taking one every frame allocates nothing once it has grown.
class ArenaSnapshot {
  public:
    bool Empty() const { return arena_ == nullptr; }
    // Bytes held: the part of the region in use when it was saved.
    std::size_t Size() const { return bytes_.size(); }
    const WorldArena* Arena() const { return arena_; }

  private:
    friend class WorldArena;
    std::vector<std::byte> bytes_;
    const WorldArena* arena_ = nullptr;
};

}  // namespace lapout
