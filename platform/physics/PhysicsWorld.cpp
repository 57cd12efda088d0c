/*
 * Keeps boxes in numbered slots and answers moves, rays and trigger overlaps on them. Enabled
 * colliders and triggers are also entered in the grid of their kind; controllers are in neither
 * grid and keep their state in a second array, linked with their slot in both directions. A handle
 * pairs a slot with a generation, so it stops matching once its body is removed. Changing a
 * collider or trigger raises the version of its kind, which makes the lists cached per controller
 * stale until the next move or trigger collection refills them. Collection samples current
 * positions, so it belongs after the frame's moves.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/BoxSweep.h"

namespace lapout {

namespace {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns a reference so that the slide can write one component by index: 0 is x, 1 is y and 2 is
// z.
float& Axis(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

[[noreturn]] void Reject(const char* operation, const char* reason) {
    throw std::invalid_argument(std::string("PhysicsWorld::") + operation + ": " + reason);
}

void RequireValidBox(const Aabb& box, const char* operation) {
    if (!box.IsValid()) Reject(operation, "box must be finite with min <= max on every axis");
}

// Returns half the size, the form a controller stores, so that its box is simply centre minus half
// to centre plus half.
Vec3 RequireValidSize(Vec3 size, const char* operation) {
    if (!IsFinite(size) || size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        Reject(operation, "character size must be finite and positive on every axis");
    }
    return size * 0.5f;
}

// A collide-and-slide move drops one axis per contact, so three passes finish it.
constexpr int kMaxSlides = 3;

}  // namespace

PhysicsWorld::PhysicsWorld(float cellSize) : colliders_(cellSize), triggers_(cellSize) {}

BodyId PhysicsWorld::Add(Body body, const Character* character) {
    body.alive = true;
    body.enabled = true;
    body.sequence = nextSequence_++;
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        // Remove already raised the slot's generation, and it must carry over. If slot 3 held
        // generation 0 and was removed, the next body there is {3, 1}, and the old handle {3, 0}
        // no longer matches.
        body.generation = bodies_[slot].generation;
        bodies_[slot] = std::move(body);
    } else {
        slot = static_cast<std::uint32_t>(bodies_.size());
        bodies_.push_back(std::move(body));
    }
    const Body& added = bodies_[slot];
    if (BroadphaseGrid* grid = GridFor(added.kind)) grid->Insert(slot, added.box);
    ChangedKind(added.kind);
    if (character != nullptr) {
        // Appending keeps the array in creation order even when the slot is a reused one. Body and
        // controller now name each other, and both links must stay right.
        bodies_[slot].character = static_cast<std::uint32_t>(characters_.size());
        characters_.push_back(*character);
        characters_.back().slot = slot;
        characters_.back().generation = bodies_[slot].generation;
        // emplace leaves an existing entry alone, so when an owner gets a second controller the
        // one already registered stays.
        characterByOwner_.emplace(added.owner, slot);
    }
    return IdOf(slot);
}

BodyId PhysicsWorld::AddBox(BodyKind kind, const Aabb& box, std::uint64_t owner,
                            const char* operation) {
    RequireValidBox(box, operation);
    Body body;
    body.kind = kind;
    body.owner = owner;
    body.box = box;
    return Add(std::move(body));
}

BodyId PhysicsWorld::AddCollider(const Aabb& box, std::uint64_t owner) {
    return AddBox(BodyKind::Collider, box, owner, "AddCollider");
}

BodyId PhysicsWorld::AddTrigger(const Aabb& box, std::uint64_t owner) {
    return AddBox(BodyKind::Trigger, box, owner, "AddTrigger");
}

BodyId PhysicsWorld::AddCharacter(Vec3 centre, Vec3 size, std::uint64_t owner) {
    if (!IsFinite(centre)) Reject("AddCharacter", "centre must be finite");
    Character character;
    character.owner = owner;
    character.centre = centre;
    // Centre and size are both checked before Add runs, so a refusal leaves no half-made body
    // behind.
    character.half = RequireValidSize(size, "AddCharacter");
    Body body;
    body.kind = BodyKind::Character;
    body.owner = owner;
    return Add(std::move(body), &character);
}

// The alive test is needed besides the generation: a freed slot already carries the generation its
// next body will have, and a handle with that number must not match yet.
bool PhysicsWorld::Contains(BodyId id) const {
    return id.slot < bodies_.size() && bodies_[id.slot].alive &&
           bodies_[id.slot].generation == id.generation;
}

bool PhysicsWorld::Remove(BodyId id) {
    if (!Contains(id)) return false;
    Body& body = bodies_[id.slot];
    // A disabled body left its grid when it was disabled, so there is nothing to take out for it.
    if (body.enabled) {
        if (BroadphaseGrid* grid = GridFor(body.kind)) grid->Remove(id.slot);
    }
    ChangedKind(body.kind);
    // Must run before the body is reset below, which would wipe the index it is given.
    if (body.kind == BodyKind::Character) RemoveCharacter(body.character);
    const std::uint32_t generation = body.generation + 1;
    body = Body{};
    body.generation = generation;
    freeSlots_.push_back(id.slot);
    return true;
}

// Closing the gap at once would move every later controller, and closing a
// scene of thousands of runners would take quadratic time; instead the entry
// is marked and the gaps are squeezed out, in one pass that keeps creation
// order, once they make up half the array.
void PhysicsWorld::RemoveCharacter(std::uint32_t index) {
    Character& character = characters_[index];
    auto owned = characterByOwner_.find(character.owner);
    // Another controller of the same owner, if any, is not registered in its
    // place: its rays then ask the grid, which gives the same answers.
    if (owned != characterByOwner_.end() && owned->second == character.slot)
        characterByOwner_.erase(owned);
    character.removed = true;
    // Drops the cached lists now, because the entry itself may wait a long time for compaction.
    character.nearbyTriggers = {};
    character.nearbyColliders = {};
    ++removedCharacters_;
    // With five entries, the second removal gives 4 > 5 and waits, while the third gives 6 > 5 and
    // compacts. A pass thus visits fewer than two entries per removal, which keeps the average
    // cost constant.
    if (removedCharacters_ * 2 > characters_.size()) CompactCharacters();
}

void PhysicsWorld::CompactCharacters() {
    // Erasing has to come before the loop: the slot of a removed entry may already hold another
    // body, whose index the loop would overwrite. The order of the rest is kept, but they shift
    // down, so references into the array do not survive this call.
    std::erase_if(characters_, [](const Character& c) { return c.removed; });
    for (std::size_t i = 0; i < characters_.size(); ++i) {
        bodies_[characters_[i].slot].character = static_cast<std::uint32_t>(i);
    }
    removedCharacters_ = 0;
}

PhysicsWorld::Body& PhysicsWorld::Live(BodyId id, const char* operation) {
    if (!Contains(id)) Reject(operation, "no live body with this id");
    return bodies_[id.slot];
}

const PhysicsWorld::Body& PhysicsWorld::Live(BodyId id, const char* operation) const {
    if (!Contains(id)) Reject(operation, "no live body with this id");
    return bodies_[id.slot];
}

PhysicsWorld::Character& PhysicsWorld::LiveCharacter(BodyId id, const char* operation) {
    const PhysicsWorld& self = *this;
    // Dropping const is allowed because this overload runs on a non-const world, so the controller
    // found is not const either.
    return const_cast<Character&>(self.LiveCharacter(id, operation));
}

const PhysicsWorld::Character& PhysicsWorld::LiveCharacter(BodyId id, const char* operation) const {
    const Body& body = Live(id, operation);
    // Must come before the lookup below: a collider or trigger has index 0 here, which would name
    // some unrelated controller.
    if (body.kind != BodyKind::Character)
        Reject(operation, "body is of the wrong kind for this call");
    return characters_[body.character];
}

// Null means the kind is kept in no grid. That is why moves and rays, which draw their candidates
// from the collider grid, never meet a controller.
BroadphaseGrid* PhysicsWorld::GridFor(BodyKind kind) {
    switch (kind) {
        case BodyKind::Collider:
            return &colliders_;
        case BodyKind::Trigger:
            return &triggers_;
        case BodyKind::Character:
            return nullptr;
    }
    return nullptr;
}

BodyId PhysicsWorld::IdOf(std::uint32_t slot) const {
    return {slot, bodies_[slot].generation};
}

Aabb PhysicsWorld::CharacterBox(const Character& character) {
    return {character.centre - character.half, character.centre + character.half};
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body& body = Live(id, "SetEnabled");
    // Returning early also keeps a slot from being entered in its grid twice, and leaves the
    // cached lists valid when nothing changes.
    if (body.enabled == enabled) return;
    body.enabled = enabled;
    ChangedKind(body.kind);
    if (BroadphaseGrid* grid = GridFor(body.kind)) {
        if (enabled) {
            grid->Insert(id.slot, body.box);
        } else {
            grid->Remove(id.slot);
        }
    }
    if (body.kind == BodyKind::Character) {
        Character& character = characters_[body.character];
        character.enabled = enabled;
        if (!enabled) {
            // Re-enabled inside a trigger, the controller enters it again.
            for (NearbyTrigger& trigger : character.nearbyTriggers.triggers) trigger.inside = false;
            // The flag stays false after re-enabling too, until a move is blocked from below.
            character.grounded = false;
        }
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    return Live(id, "IsEnabled").enabled;
}

BodyKind PhysicsWorld::KindOf(BodyId id) const {
    return Live(id, "KindOf").kind;
}

std::uint64_t PhysicsWorld::OwnerOf(BodyId id) const {
    return Live(id, "OwnerOf").owner;
}

Aabb PhysicsWorld::BoxOf(BodyId id) const {
    const Body& body = Live(id, "BoxOf");
    return body.kind == BodyKind::Character ? CharacterBox(characters_[body.character]) : body.box;
}

void PhysicsWorld::SetBox(BodyId id, const Aabb& box) {
    RequireValidBox(box, "SetBox");
    Body& body = Live(id, "SetBox");
    BroadphaseGrid* grid = GridFor(body.kind);
    // All refusals come before the first change, so a throw leaves the box, the grid and the
    // version as they were.
    if (grid == nullptr) Reject("SetBox", "a controller is placed with SetCharacterPosition");
    ChangedKind(body.kind);
    // A disabled body is in no grid, so just its stored box changes; SetEnabled enters that box
    // later.
    if (body.enabled) {
        grid->Remove(id.slot);
        grid->Insert(id.slot, box);
    }
    body.box = box;
}

void PhysicsWorld::SetCharacterPosition(BodyId character, Vec3 centre) {
    if (!IsFinite(centre)) Reject("SetCharacterPosition", "centre must be finite");
    // The cached lists need no reset: they are used only while their region contains the box asked
    // about, so a distant placement leads to a refill by itself.
    LiveCharacter(character, "SetCharacterPosition").centre = centre;
}

Vec3 PhysicsWorld::CharacterPosition(BodyId character) const {
    return LiveCharacter(character, "CharacterPosition").centre;
}

void PhysicsWorld::SetCharacterSize(BodyId character, Vec3 size) {
    const Vec3 half = RequireValidSize(size, "SetCharacterSize");
    LiveCharacter(character, "SetCharacterSize").half = half;
}

bool PhysicsWorld::IsGrounded(BodyId character) const {
    return LiveCharacter(character, "IsGrounded").grounded;
}

const PhysicsWorld::Character* PhysicsWorld::CharacterOfOwner(std::uint64_t owner) const {
    auto it = characterByOwner_.find(owner);
    if (it == characterByOwner_.end()) return nullptr;
    // The map holds a slot rather than an index into the array, since compaction shifts indices
    // while a body keeps its slot for life. The index is therefore looked up through the body.
    return &characters_[bodies_[it->second].character];
}

void PhysicsWorld::RefreshNearbyColliders(Character& character, const Aabb& region) {
    NearbyColliders& cache = character.nearbyColliders;
    if (Covers(cache, region)) return;
    cache.region = region.Expanded(kNearbyMargin);
    // Boxes and owners are copied into the list, so it is right only for this version: a collider
    // added, removed, moved or switched afterwards raises the counter and forces a new query.
    cache.version = colliderVersion_;
    colliders_.Query(cache.region, scratch_);
    cache.colliders.clear();
    for (std::uint32_t slot : scratch_) {
        const Body& body = bodies_[slot];
        cache.colliders.push_back({body.box, slot, body.owner});
    }
}

// The passes work on a local position and remainder; the controller's centre and flag are written
// once, after the last pass.
MoveResult PhysicsWorld::MoveCharacter(BodyId character, Vec3 displacement) {
    if (!IsFinite(displacement)) Reject("MoveCharacter", "displacement must be finite");
    Character& mover = LiveCharacter(character, "MoveCharacter");
    MoveResult result;
    if (!mover.enabled) {
        mover.grounded = false;
        result.position = mover.centre;
        return result;
    }

    // The whole slide stays inside the box spanned by the start and the
    // unobstructed end, so one broadphase query covers every pass.
    const Aabb start = CharacterBox(mover);
    const Aabb end{start.min + displacement, start.max + displacement};
    // The controller stops a skin's width before a face, so a collider slightly beyond the
    // unobstructed end can still cut the move short. The extra width keeps such a collider among
    // the candidates.
    const Aabb swept = start.Union(end).Expanded(2.0f * kSkin);
    RefreshNearbyColliders(mover, swept);
    // The same test the grid makes, so the list is exactly what it would give.
    candidates_.clear();
    for (const Nearby& c : mover.nearbyColliders.colliders) {
        if (c.box.OverlapsOrTouches(swept)) candidates_.push_back(c);
    }

    Vec3 position = mover.centre;
    Vec3 remaining = displacement;
    // A zero displacement runs no pass at all and so ends ungrounded, even on a floor.
    for (int pass = 0; pass < kMaxSlides && !(remaining == Vec3{}); ++pass) {
        std::optional<SweepHit> first;
        for (const Nearby& c : candidates_) {
            const std::optional<SweepHit> hit =
                SweepBox(position, mover.half, remaining, c.box, kSkin);
            // Candidates are in slot order, so equal times keep the first one.
            if (hit && (!first || hit->time < first->time)) first = hit;
        }
        if (!first) {
            position += remaining;
            break;
        }
        // Read before the loop below clears this axis. Its sign tells a floor from a ceiling:
        // moving down at -2 and stopped on y means grounded, moving up at 2 means blocked above.
        const float into = Axis(remaining, first->axis);
        for (int axis = 0; axis < 3; ++axis) {
            float& p = Axis(position, axis);
            float& r = Axis(remaining, axis);
            if (axis == first->axis) {
                // Assigned rather than added up, so a runner pressing on the same floor frame
                // after frame gets the same y without rounding drift.
                p = first->contact;
                r = 0.0f;
            } else {
                // For a remainder of (4, -2, 0) stopped on y at time 0.25, x advances by 1 and
                // keeps 3, while y takes the contact and keeps nothing. The next pass then sweeps
                // (3, 0, 0).
                const float travelled = r * first->time;
                p += travelled;
                r -= travelled;
            }
        }
        if (first->axis == 1) {
            (into < 0.0f ? result.grounded : result.blockedAbove) = true;
        } else {
            result.blockedSide = true;
        }
    }

    mover.centre = position;
    // Flags set in different passes add up: a runner that lands and then slides into a wall
    // reports both grounded and blockedSide.
    mover.grounded = result.grounded;
    result.position = position;
    return result;
}

std::optional<RayHit> PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::optional<std::uint64_t> ignoreOwner) const {
    if (!IsFinite(origin) || !IsFinite(direction)) {
        Reject("CastRay", "origin and direction must be finite");
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well.
    if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) {
        Reject("CastRay", "maxDistance must be finite and >= 0");
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                   direction.z * direction.z);
    // A direction so tiny that its squares underflow to zero is refused here too, before the
    // division.
    if (!(length > 0.0f)) Reject("CastRay", "direction must not be zero");
    // Unit length makes distances world units. Direction (3, 0, 4) has length 5 and becomes (0.6,
    // 0, 0.8), so a maxDistance of 10 puts the end at (6, 0, 8) from the origin.
    const Vec3 dir = direction * (1.0f / length);

    const Vec3 end = origin + dir * maxDistance;
    const Aabb segment = Aabb{origin, origin}.Union(Aabb{end, end});
    std::optional<float> nearestDistance;
    std::uint32_t nearestSlot = 0;
    // Candidates come in ascending slot, so of equal distances the first stays.
    auto test = [&](const Aabb& box, std::uint32_t slot, std::uint64_t owner) {
        if (ignoreOwner && owner == *ignoreOwner) return;
        // A cached list reaches well past the segment, so this cheap test drops distant boxes
        // first. Touching the segment's bounding box does not mean the ray hits, which
        // RayBoxDistance decides.
        if (!box.OverlapsOrTouches(segment)) return;
        const std::optional<float> distance = RayBoxDistance(origin, dir, maxDistance, box);
        if (distance && (!nearestDistance || *distance < *nearestDistance)) {
            nearestDistance = distance;
            nearestSlot = slot;
        }
    };
    // A runner's wall ray lies inside the colliders its latest move listed.
    const Character* owners = ignoreOwner ? CharacterOfOwner(*ignoreOwner) : nullptr;
    if (owners != nullptr && Covers(owners->nearbyColliders, segment)) {
        for (const Nearby& c : owners->nearbyColliders.colliders) test(c.box, c.slot, c.owner);
    } else {
        // A local list, because this method is const and cannot fill the shared scratch or the
        // controller's cache.
        std::vector<std::uint32_t> slots;
        colliders_.Query(segment, slots);
        for (std::uint32_t slot : slots) test(bodies_[slot].box, slot, bodies_[slot].owner);
    }
    if (!nearestDistance) return std::nullopt;
    return RayHit{*nearestDistance, origin + dir * *nearestDistance, IdOf(nearestSlot),
                  bodies_[nearestSlot].owner};
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                           std::optional<std::uint64_t> ignoreOwner) const {
    return CastRay(origin, direction, maxDistance, ignoreOwner).has_value();
}

std::vector<PhysicsWorld::NearbyTrigger>& PhysicsWorld::TriggersNear(Character& character,
                                                                     const Aabb& box) {
    NearbyTriggers& cache = character.nearbyTriggers;
    // Both conditions matter: the version catches a changed trigger, the region catches a
    // controller that has walked, grown or been placed beyond what was queried.
    const bool covered = cache.version == triggerVersion_ && cache.region.Contains(box);
    if (!covered) {
        cache.region = box.Expanded(kTriggerMargin);
        cache.version = triggerVersion_;
        triggers_.Query(cache.region, scratch_);
        // The old list is kept through the rebuild for its inside flags. Without them, a runner
        // standing in a trigger would enter it again whenever the list is refilled.
        previousTriggers_ = cache.triggers;
        cache.triggers.clear();
        for (std::uint32_t t : scratch_) {
            const std::uint32_t generation = bodies_[t].generation;
            bool inside = false;
            for (const NearbyTrigger& before : previousTriggers_) {
                // The generation keeps a new trigger in a reused slot from inheriting the flag of
                // the old one. A trigger disabled and enabled again between two collections still
                // matches, so it gives no second entry.
                if (before.slot == t && before.generation == generation) inside = before.inside;
            }
            cache.triggers.push_back({bodies_[t].box, t, generation, inside});
        }
        // The query gives slot order, and slots are reused: the tenth trigger created may sit in
        // slot 0. Sorting by sequence restores creation order, which the reported entries follow.
        std::sort(cache.triggers.begin(), cache.triggers.end(),
                  [this](const NearbyTrigger& a, const NearbyTrigger& b) {
                      return bodies_[a.slot].sequence < bodies_[b.slot].sequence;
                  });
    }
    return cache.triggers;
}

void PhysicsWorld::CollectTriggerEntries(std::vector<TriggerEntry>& out) {
    out.clear();
    for (Character& character : characters_) {
        // A removed entry stays in the array until compaction, and its slot may by now belong to
        // another body, so it must not be reported.
        if (!character.enabled || character.removed) continue;
        const Aabb box = CharacterBox(character);
        for (NearbyTrigger& trigger : TriggersNear(character, box)) {
            // Touching is not overlapping; the cached region is generous.
            const bool inside = trigger.box.Overlaps(box);
            // Most frames a runner is in the same triggers as before (often none).
            if (inside == trigger.inside) continue;
            // Stored on leaving as well as on entering, so that coming back counts as a new entry;
            // only entering is reported.
            trigger.inside = inside;
            if (inside) {
                // Reading the owner through the slot is right because the list matches the current
                // trigger version, so the slot still holds this trigger.
                out.push_back({IdOf(character.slot),
                               character.owner,
                               {trigger.slot, trigger.generation},
                               bodies_[trigger.slot].owner});
            }
        }
    }
}

}  // namespace lapout
