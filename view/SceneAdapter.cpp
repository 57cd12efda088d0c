/*
 * Builds a drawable frame from the world and from what earlier frames left in memory. Fill drops
 * that memory when a new scene is loaded, then walks the mesh renderers and sorts them by mesh
 * name into course pieces, backdrop, figures, burst colours and win effects. AddRunner refreshes
 * each runner's memory during the walk; ForgetDeparted then turns the memory of missing runners
 * into departures. Only after both are the events queued by Take shown, because they look up
 * runner colours, heights and departures.
 */
#include "view/SceneAdapter.h"

#include <algorithm>
#include <cmath>

#include "cosmetic/RandomMaterial.h"
#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "runner/CharacterMovement.h"
#include "runner/HighJumpPlatform.h"
#include "view/MotionHistory.h"

namespace lapout {

namespace {

const Color kDefaultColor{0.7f, 0.7f, 0.72f, 1.0f};
// A landing this fast (units per second) raises the most dust.
constexpr float kHardLanding = 40.0f;
// The longest gap between drawn frames that still counts as one step.
constexpr float kLongestFrame = 0.1f;

Color ColorOf(const MeshRenderer& mesh) {
    return mesh.material != nullptr ? mesh.material->color : kDefaultColor;
}

Vec3 Times(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// The animation controller of a runner sits on the runner's root, above the
// object that carries the figure's renderer.
const GameObject* CarrierOf(const GameObject& object) {
    // The search starts at the object itself and falls back to it when no animator is found, so
    // the result is never null and the caller may dereference it.
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Animator>() != nullptr) return o;
    }
    return &object;
}

// Finds the nearest component of type T on the object or its ancestors, so one on a group's root
// speaks for the boxes below it.
template <typename T>
const T* Above(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

// An object counts as under itself. With no ancestor the answer is false, so a scene without a
// finish hides no boxes.
bool Under(const GameObject& object, const GameObject* ancestor) {
    if (ancestor == nullptr) return false;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

bool Started(const Animator& a) {
    return a.TriggerCount("Start") > 0 || a.IsPlaying("Start");
}
bool Dancing(const Animator& a) {
    return a.TriggerCount("Dance") > 0 || a.IsPlaying("Dance");
}

}  // namespace

// Turns the pad animator's count of "Jump" triggers into an age: a changed count stamps the
// current time, and the result is the time since that stamp. A stamp of 3.0 read at 3.25 gives
// 0.25. The result is -1 for a pad without an animator or with no launch noticed yet.
float SceneAdapter::SincePadUsed(const GameObject& pad, float time) {
    const Animator* animator = pad.GetComponent<Animator>();
    if (animator == nullptr) return -1.0f;
    PadMemory& memory = pads_[MotionHistory::Key(pad)];
    const std::uint32_t launches = animator->TriggerCount("Jump");
    if (launches != memory.launches) {
        memory.launches = launches;
        memory.lastLaunch = time;
    }
    return memory.lastLaunch < 0.0f ? -1.0f : time - memory.lastLaunch;
}

void SceneAdapter::Fill(const World& world, const MotionHistory& motion, float alpha, float time,
                        FrameScene& out) {
    out.Clear();
    out.newScene = world.SceneLoadCount() != sceneLoads_;
    if (out.newScene) {
        sceneLoads_ = world.SceneLoadCount();
        runners_.clear();
        shades_.Clear();
        pads_.clear();
        burstColors_.clear();
        winsSeen_.clear();
        departures_.clear();
        // Events taken before the first Fill of a new scene are dropped, so none is shown against
        // runners that were just forgotten.
        pending_.clear();
        // Makes the first step of a scene zero, however far the clock has moved since the last
        // one.
        lastTime_ = time;
    }
    // A clock that runs backwards gives 0 and a pause of 2 seconds gives 0.1, which keeps dust and
    // confetti from arriving in a flood. The excess is lost, not caught up later, because
    // lastTime_ takes the unclamped time.
    const float dt = std::clamp(time - lastTime_, 0.0f, kLongestFrame);
    lastTime_ = time;
    out.time = time;
    out.frameTime = dt;
    out.camera = camera_.Update(world, motion, alpha, dt, out.newScene);

    const GameObject* finish = world.FindWithTag("Finish");
    if (finish != nullptr) {
        if (const auto* box = finish->GetComponent<BoxCollider>()) {
            out.course.push_back({CoursePiece::Kind::Finish,
                                  finish->Position() + box->center,
                                  box->size,
                                  0.0f,
                                  {},
                                  -1.0f});
        }
    }

    bool haveBounds = false;
    Vec3 lo, hi;
    std::unordered_set<std::uint64_t> runnersSeen;
    for (const MeshRenderer* m : world.FindAll<MeshRenderer>()) {
        const GameObject& object = m->gameObject();
        const Vec3 position = motion.Position(object, alpha);
        const Vec3 size = Times(m->size, object.LocalScale());
        if (m->mesh == "box") {
            // The finish's own decoration gives way to the gate drawn for it.
            if (Under(object, finish)) continue;
            CoursePiece piece{
                CoursePiece::Kind::Platform, position, size, object.Yaw(), ColorOf(*m), -1.0f};
            // The pad test comes first, so a box below both a pad and a group of lines is drawn as
            // a pad.
            if (const auto* pad = Above<HighJumpPlatform>(object)) {
                piece.kind = CoursePiece::Kind::LaunchPad;
                piece.sinceUsed = SincePadUsed(pad->gameObject(), time);
            } else if (const auto* group = Above<RandomMaterial>(object);
                       group != nullptr && group->meshType == RandomMaterial::lines) {
                piece.kind = CoursePiece::Kind::Trim;
            } else {
                // Only plain platforms widen the course bounds; pads and trims do not. A box at x
                // 5 with width 4 covers 3 to 7. The first box sets both corners outright, so no
                // extreme starting values are needed.
                const Vec3 half = size * 0.5f;
                lo = haveBounds ? Vec3{std::min(lo.x, position.x - half.x),
                                       std::min(lo.y, position.y - half.y), 0.0f}
                                : position - half;
                hi = haveBounds ? Vec3{std::max(hi.x, position.x + half.x),
                                       std::max(hi.y, position.y + half.y), 0.0f}
                                : position + half;
                haveBounds = true;
            }
            out.course.push_back(piece);
        } else if (m->mesh == "background") {
            out.backdrop.tint = ColorOf(*m);
        } else if (m->mesh == "runner") {
            const GameObject& carrier = *CarrierOf(object);
            // Runners are remembered under the carrier's key, not the renderer's. Race events
            // carry the key of the object with the CharacterMovement, so they find this memory
            // when that component and the Animator share an object.
            runnersSeen.insert(MotionHistory::Key(carrier));
            AddRunner(world, carrier, position, size,
                      shades_.For(MotionHistory::Key(carrier), ColorOf(*m)), time, dt, out);
        } else if (m->mesh == "burst") {
            burstColors_[MotionHistory::Key(object)] = ColorOf(*m);
        } else if (m->mesh == "effect") {
            // The insert succeeds once per effect object in a scene, so Win is sent once, while
            // Confetti is sent in each drawn frame with the step's length as its amount.
            if (winsSeen_.insert(MotionHistory::Key(object)).second) {
                out.events.push_back({FeedbackEvent::Kind::Win, position, {}, ColorOf(*m), 1.0f});
            }
            out.events.push_back({FeedbackEvent::Kind::Confetti, position, {}, ColorOf(*m), dt});
        }
    }
    // Must run before the events are shown: a runner missing from this walk has to be among the
    // departures when its burst looks for a colour.
    ForgetDeparted(runnersSeen, time);
    ShowRaceEvents(time, out);
    if (haveBounds) {
        out.backdrop.courseMin = {lo.x, lo.y, 0.0f};
        out.backdrop.courseMax = {hi.x, hi.y, 0.0f};
    }
}

// Runners that are gone take their memory with them; where and in what
// colour they left stays a moment for the burst they leave behind.
void SceneAdapter::ForgetDeparted(const std::unordered_set<std::uint64_t>& seen, float time) {
    std::erase_if(departures_,
                  [&](const Departure& d) { return time - d.time > kDepartureSeconds; });
    // The predicate also does the recording: it copies position and colour into departures_ just
    // before the entry is erased.
    std::erase_if(runners_, [&](const auto& entry) {
        if (seen.contains(entry.first)) return false;
        departures_.push_back({entry.second.lastPosition, entry.second.color, time});
        return true;
    });
}

// The burst an eliminated runner leaves is drawn in that runner's colour: the
// burst's own material is the one the runner was created with, which a skin
// given later replaces on the runner but not on the burst.
Color SceneAdapter::BurstColor(Vec3 position, Color fallback, float time) const {
    const Departure* best = nullptr;
    // Distances stay squared to avoid a root, so the reach of 2 becomes 4. A gap of 1.5 gives 2.25
    // and passes, and the limit then shrinks to it, leaving the nearest departure as the winner.
    // Position has to decide because the event carries the burst's key, not the runner's.
    float bestDistance = kDepartureReach * kDepartureReach;
    for (const Departure& d : departures_) {
        const Vec3 gap = d.position - position;
        const float distance = gap.x * gap.x + gap.y * gap.y + gap.z * gap.z;
        if (time - d.time <= kDepartureSeconds && distance <= bestDistance) {
            best = &d;
            bestDistance = distance;
        }
    }
    return best != nullptr ? best->color : fallback;
}

void SceneAdapter::AddRunner(const World& world, const GameObject& carrier, Vec3 position,
                             Vec3 size, Color color, float time, float dt, FrameScene& out) {
    // Where the carrier lacks an Animator or a CharacterMovement, the matching fields keep their
    // defaults and the figure is still drawn.
    RunnerState state;
    if (const Animator* a = carrier.GetComponent<Animator>()) {
        state.started = Started(*a);
        state.dance = Dancing(*a);
        state.air = a->GetBool("Air");
        state.slide = a->GetBool("Slide");
        state.fallSpeed = a->GetFloat("Fall speed");
    }
    if (const auto* movement = carrier.GetComponent<CharacterMovement>()) {
        state.velocity = movement->Velocity();
    }
    // Creates the memory at first sight. The animator inside it carries the pose from frame to
    // frame, so the entry must last as long as the runner is seen.
    RunnerMemory& memory = runners_[MotionHistory::Key(carrier)];
    memory.lastPosition = position;
    memory.color = color;
    FigureDraw figure;
    figure.position = position;
    figure.size = size;
    figure.yawDegrees = carrier.Yaw();
    figure.pose = memory.animator.Update(state, position, carrier.Yaw(), time);
    figure.color = color;
    figure.isPlayer = carrier.CompareTag("Player");
    out.figures.push_back(figure);

    memory.size = size;
    // Has to come before the shadow, whose early return for a runner with no ground in reach would
    // skip the dust too.
    WallDust(memory, state, carrier, position, dt, out);

    // The shadow: how far down the ground is, narrowed by halving (the ray
    // test only says whether it hits within a distance).
    const Vec3 down{0.0f, -1.0f, 0.0f};
    if (!world.Raycast(position, down, kShadowReach, &carrier)) return;
    float near = 0.0f, far = kShadowReach;
    // far stays a distance that hits and near one taken as clear. Ten halvings cut the 12 units to
    // about 0.012, and far is used afterwards because it is known to reach the ground.
    for (int i = 0; i < 10; ++i) {
        const float mid = 0.5f * (near + far);
        if (world.Raycast(position, down, mid, &carrier)) {
            far = mid;
        } else {
            near = mid;
        }
    }
    // The ray starts at the figure's centre, so half its height is taken off to get the gap below
    // the feet. A gap of 2 gives a closeness of 0.5 and a shadow 0.6 times size.x; from 3.4 up,
    // closeness stays at 0.15.
    const float above = std::max(0.0f, far - 0.5f * size.y);
    const float closeness = std::clamp(1.0f - above / 4.0f, 0.15f, 1.0f);
    out.shadows.push_back(
        {position - Vec3{0.0f, far, 0.0f}, size.x * (0.45f + 0.3f * closeness), closeness});
}

// Appends copies, because several logic frames may pass between two drawn ones and RaceEvents
// reuses its list at the next Capture.
void SceneAdapter::Take(const std::vector<RaceEvent>& events) {
    pending_.insert(pending_.end(), events.begin(), events.end());
}

void SceneAdapter::ShowRaceEvents(float time, FrameScene& out) {
    for (const RaceEvent& e : pending_) {
        const auto runner = runners_.find(e.object);
        // Null for a runner that left before this frame was drawn. Its events then use the default
        // colour and a height of 1, and the animator calls are skipped.
        RunnerMemory* memory = runner != runners_.end() ? &runner->second : nullptr;
        const Color color = memory != nullptr ? memory->color : kDefaultColor;
        const float height = memory != nullptr ? memory->size.y : 1.0f;
        const Vec3 feet = e.position - Vec3{0.0f, 0.5f * height, 0.0f};
        switch (e.kind) {
            case RaceEvent::Kind::Jump:
            case RaceEvent::Kind::WallJump:
                out.events.push_back({FeedbackEvent::Kind::Jump, feet, {}, color, 1.0f});
                break;
            case RaceEvent::Kind::DoubleJump:
                out.events.push_back(
                    {FeedbackEvent::Kind::SecondJump, e.position, {}, color, 1.0f});
                if (memory != nullptr) memory->animator.Flip(time);
                break;
            case RaceEvent::Kind::Land:
                // The strength grows with the fall speed up to a limit: 10 gives 0.25, while 40
                // and above give 1.
                out.events.push_back({FeedbackEvent::Kind::Landing,
                                      feet,
                                      {},
                                      color,
                                      std::clamp(e.fallSpeed / kHardLanding, 0.0f, 1.0f)});
                if (memory != nullptr) memory->animator.Land(time);
                break;
            case RaceEvent::Kind::Launch:
                out.events.push_back({FeedbackEvent::Kind::Launch, feet, {}, color, 1.0f});
                break;
            case RaceEvent::Kind::Eliminated: {
                // For this kind the event's object is the burst, so its own material colour serves
                // when no departure is near enough.
                const auto own = burstColors_.find(e.object);
                const Color fallback = own != burstColors_.end() ? own->second : kDefaultColor;
                out.events.push_back({FeedbackEvent::Kind::Elimination,
                                      e.position,
                                      {},
                                      BurstColor(e.position, fallback, time),
                                      1.0f});
                break;
            }
            case RaceEvent::Kind::SlideStart:
            case RaceEvent::Kind::SlideEnd:
            case RaceEvent::Kind::Won:
                // Dust follows the slide frame by frame; the win shows where its effect is.
                break;
        }
    }
    pending_.clear();
}

void SceneAdapter::WallDust(RunnerMemory& m, const RunnerState& s, const GameObject& carrier,
                            Vec3 centre, float dt, FrameScene& out) const {
    if (!(s.slide && s.air) || dt <= 0.0f) {
        // Dropping the remainder makes the next slide start from nothing owed.
        m.dustOwed = 0.0f;
        return;
    }
    m.dustOwed += kWallDustPerSecond * dt;
    const Vec3 facing = carrier.Facing();
    // Fractions carry over, so the rate does not depend on the frame rate. Steps of 0.05 seconds
    // owe 0.8 each: the first gives no puff, the second reaches 1.6, gives one and keeps 0.6.
    while (m.dustOwed >= 1.0f) {
        m.dustOwed -= 1.0f;
        out.events.push_back({FeedbackEvent::Kind::WallDust,
                              centre + Vec3{facing.x * 0.3f, 0.2f, 0.0f},
                              {facing.x, 0.0f, 0.0f},
                              m.color,
                              1.0f});
    }
}

}  // namespace lapout
