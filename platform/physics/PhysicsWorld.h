#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/PhysicsResults.h"

namespace lapout {

// The course's physics: static box colliders (walls, platforms), box trigger
// volumes and kinematic box character controllers, each carrying an opaque
// owner number the scene layer uses to find its object again.
//
// Rules the game relies on:
// - Controllers collide with enabled colliders only: never with each other,
//   never with triggers. Moves are continuous sweeps, so no speed or frame time
//   carries a controller through a collider, however thin.
// - A controller stops kSkin short of the face it runs into. A runner resting
//   on a floor therefore sits with its bottom at floor top + kSkin and keeps a
//   bit-identical y while it presses down; one pushing into a wall sits kSkin
//   off it. The skin is small against the game's sizes and stays several float
//   steps wide for coordinates within about +-4000 units.
// - Collide-and-slide: the move runs until the first face is touched, the
//   component into that face is dropped and the rest goes on, at most three
//   times. Faces reached at the same instant prefer y, then x, then z, so a
//   runner meeting the exact corner of a platform lands on it, and one that
//   falls along a wall slides down it.
// - grounded = the latest move was blocked from below. A zero move is not
//   blocked, so it clears the flag.
// - Disabled bodies take part in nothing: a disabled collider does not block
//   or stop rays, a disabled trigger is not entered, a disabled controller
//   does not move and holds no triggers.
// - Trigger entries come from overlaps sampled when CollectTriggerEntries runs,
//   not from the swept path: a trigger thinner than one frame's travel plus
//   the runner's size can be passed without an entry.
// - Results never depend on hash-map layout: candidates are visited in slot
//   order and entries are reported in creation order.
//
// Errors: a box or size that is not finite (or has min > max), a non-finite
// displacement, and a handle that is not a live body of the kind the call
// needs throw std::invalid_argument and change nothing. Remove is the
// exception: it returns false for a stale handle, so removing twice is safe.
// Not thread-safe.
class PhysicsWorld {
  public:
    static constexpr float kSkin = 0.001f;
    static constexpr float kDefaultCellSize = 4.0f;

    explicit PhysicsWorld(float cellSize = kDefaultCellSize);

    BodyId AddCollider(const Aabb& box, std::uint64_t owner);
    BodyId AddTrigger(const Aabb& box, std::uint64_t owner);
    // A box controller of full size `size` (all positive) centred on `centre`.
    BodyId AddCharacter(Vec3 centre, Vec3 size, std::uint64_t owner);

    // False when `id` is not a live body. Safe while the caller walks a copy of
    // entries that name it: a removed body appears in no later result.
    // Amortised constant time, so closing a scene is linear in its bodies.
    bool Remove(BodyId id);
    bool Contains(BodyId id) const;

    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;
    BodyKind KindOf(BodyId id) const;
    std::uint64_t OwnerOf(BodyId id) const;
    // The world box of any body; for a controller, its box around its centre.
    Aabb BoxOf(BodyId id) const;

    // Moves a collider or trigger. A controller is not pushed by a collider
    // moved onto it; it can walk out of it.
    void SetBox(BodyId id, const Aabb& box);

    MoveResult MoveCharacter(BodyId character, Vec3 displacement);
    // Places a controller without collision; the grounded flag is kept.
    void SetCharacterPosition(BodyId character, Vec3 centre);
    Vec3 CharacterPosition(BodyId character) const;
    void SetCharacterSize(BodyId character, Vec3 size);
    bool IsGrounded(BodyId character) const;

    // Ray test against enabled colliders, not triggers or controllers.
    // `direction` is normalised here (it must not be zero); maxDistance must
    // be >= 0. A hit exactly at maxDistance counts. Colliders whose owner is
    // `ignoreOwner` are skipped, and so is a collider the ray starts inside.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                 std::optional<std::uint64_t> ignoreOwner = std::nullopt) const;
    // The same test, with the nearest hit (ties: the earlier-created collider).
    std::optional<RayHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                  std::optional<std::uint64_t> ignoreOwner = std::nullopt) const;

    // Replaces `out` with every trigger each enabled controller overlaps now
    // and did not overlap at the previous call (or since it was created or
    // re-enabled), and remembers the current overlaps for next time. A
    // controller that leaves a trigger and comes back gets a new entry.
    // Order: controllers in creation order, then each controller's triggers in
    // creation order.
    void CollectTriggerEntries(std::vector<TriggerEntry>& out);

  private:
    // A collider near a controller, with what a move or ray needs of it, so
    // that those read one short contiguous list instead of the bodies.
    struct Nearby {
        Aabb box;
        std::uint32_t slot;
        std::uint64_t owner;
    };
    // The colliders near a region around a controller, kept across frames and
    // shared by its moves and by rays that ignore its owner (a runner's wall
    // ray): a runner moves a fraction of the margin a frame, so most moves and
    // rays filter this short list instead of asking the grid. Only a move
    // refills it; a ray reads it when it covers the ray and asks the grid
    // otherwise. Any change to a collider makes every list stale.
    struct NearbyColliders {
        std::uint64_t version = kStale;
        Aabb region;
        std::vector<Nearby> colliders;  // ascending slot
    };
    // How much larger than asked a cached region is: it covers a wall ray's
    // segment and the box swept by the move after it, for several frames.
    static constexpr float kNearbyMargin = 2.0f;

    // Triggers near a controller, kept per controller across frames like the
    // colliders. `inside` is whether the controller overlapped the trigger at
    // the latest collection; a trigger that leaves the list cannot overlap
    // the controller, so the flag is all there is to remember. A body is named
    // by slot and generation, which no later body repeats.
    struct NearbyTrigger {
        Aabb box;
        std::uint32_t slot;
        std::uint32_t generation;
        bool inside;
    };
    struct NearbyTriggers {
        std::uint64_t version = kStale;
        Aabb region;
        std::vector<NearbyTrigger> triggers;  // creation order
    };
    static constexpr float kTriggerMargin = 2.0f;
    static constexpr std::uint64_t kStale = ~std::uint64_t{0};

    // What every body has: its identity, and for colliders and triggers its
    // box. Read when a body is looked up by id, not in the per-frame passes.
    struct Body {
        BodyKind kind = BodyKind::Collider;
        bool alive = false;
        bool enabled = true;
        std::uint32_t generation = 0;
        std::uint64_t sequence = 0;  // creation order, never reused
        std::uint64_t owner = 0;
        Aabb box;                     // colliders and triggers
        std::uint32_t character = 0;  // controllers: index in characters_
    };
    // A controller's state, apart from the bodies and in creation order: a
    // frame moves every runner and then collects every runner's triggers in
    // that order, reading this array front to back.
    struct Character {
        Vec3 centre;
        Vec3 half;
        // The body's owner and enabled flag, copied (by Add and SetEnabled)
        // so that the trigger pass reads nothing but this array.
        std::uint64_t owner = 0;
        std::uint32_t slot = 0;  // its body, and the body's generation
        std::uint32_t generation = 0;
        bool enabled = true;
        bool grounded = false;
        // Removed, waiting for the array to be compacted (see Remove).
        bool removed = false;
        NearbyTriggers nearbyTriggers;
        NearbyColliders nearbyColliders;
    };

    BodyId Add(Body body, const Character* character = nullptr);
    // A collider or a trigger; `operation` names the caller in a refusal.
    BodyId AddBox(BodyKind kind, const Aabb& box, std::uint64_t owner, const char* operation);
    void RemoveCharacter(std::uint32_t index);
    void CompactCharacters();
    Body& Live(BodyId id, const char* operation);
    const Body& Live(BodyId id, const char* operation) const;
    Character& LiveCharacter(BodyId id, const char* operation);
    const Character& LiveCharacter(BodyId id, const char* operation) const;
    BroadphaseGrid* GridFor(BodyKind kind);
    BodyId IdOf(std::uint32_t slot) const;
    static Aabb CharacterBox(const Character& character);
    // Makes the controller's list cover `region`: refilled from the grid
    // unless it already does.
    void RefreshNearbyColliders(Character& character, const Aabb& region);
    // Whether a controller's list holds every collider near `region`.
    bool Covers(const NearbyColliders& cache, const Aabb& region) const {
        return cache.version == colliderVersion_ && cache.region.Contains(region);
    }
    void CollidersChanged() { ++colliderVersion_; }
    void TriggersChanged() { ++triggerVersion_; }
    void ChangedKind(BodyKind kind) {
        if (kind == BodyKind::Collider) CollidersChanged();
        if (kind == BodyKind::Trigger) TriggersChanged();
    }
    // A live controller of `owner`, if it has one.
    const Character* CharacterOfOwner(std::uint64_t owner) const;
    // The triggers near `box`, a controller's box, from its own cache, with
    // the inside flags of the latest collection.
    std::vector<NearbyTrigger>& TriggersNear(Character& character, const Aabb& box);

    std::vector<Body> bodies_;
    std::vector<std::uint32_t> freeSlots_;  // reused last-freed first
    std::vector<Character> characters_;     // creation order, with removed ones
    std::size_t removedCharacters_ = 0;
    std::uint64_t nextSequence_ = 0;
    BroadphaseGrid colliders_;
    BroadphaseGrid triggers_;
    std::uint64_t colliderVersion_ = 0;
    std::uint64_t triggerVersion_ = 0;
    // One controller per owner, by body slot, for the rays that ignore it.
    std::unordered_map<std::uint64_t, std::uint32_t> characterByOwner_;
    // Scratch of the non-const passes, kept to reuse their capacity.
    std::vector<std::uint32_t> scratch_;
    std::vector<Nearby> candidates_;
    std::vector<NearbyTrigger> previousTriggers_;
};

}  // namespace lapout
