#pragma once

#include <cstdint>
#include <utility>

namespace lapout {

class WorldArena;

// While one lives, operator new on this thread takes memory from `arena`
// (nullptr leaves whatever is active as it is). Scopes nest; the one before
// comes back when this one ends. The owner of a world enters it around the
// world's construction, its scene loads and its frames (World does this
// itself for the frame loop and scene loads).
class ArenaScope {
  public:
    explicit ArenaScope(WorldArena* arena);
    ~ArenaScope();
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;

    // The arena operator new takes memory from on this thread, or nullptr.
    static WorldArena* Active();

    // While on (for frames that a restore will undo), heap blocks freed on
    // this thread inside a world's scope are kept instead: the world may
    // hold a heap block from outside (a component added by a frontend), and
    // a restore would give it back to the world after it had been freed.
    // The run that counts frees it for real; a block that only a predicted
    // frame made and dropped is lost, which HeapBlocksKept counts.
    static void KeepHeapBlocks(bool keep);
    static std::uint64_t HeapBlocksKept();

    // `call` (copied here) run later inside `arena`'s scope: a callback that
    // a service outside keeps for a world, so that the world's code it runs
    // takes the world's memory whoever calls it.
    template <class Call>
    static Call Wrap(WorldArena* arena, const Call& call) {
        if (arena == nullptr || !call) return call;
        return Call([arena, call](auto&&... args) {
            const ArenaScope inside(arena);
            return call(std::forward<decltype(args)>(args)...);
        });
    }

  private:
    WorldArena* previous_;
    bool entered_;
};

}  // namespace lapout
