/*
 * Finds what happened to the runners by comparing two snapshots of the world. Capture reads each
 * runner's movement state, sets it against the state kept under the same key by the previous call,
 * then looks for runners that vanished and bursts that appeared. The new snapshots replace the old
 * ones at the end, so logic frames skipped between two calls melt into one comparison.
 */
#include "view/RaceEvents.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"
#include "runner/DeathExplosion.h"
#include "view/MotionHistory.h"

namespace lapout {

namespace {

bool Dancing(const GameObject& runner) {
    const auto* animator = runner.GetComponent<Animator>();
    return animator != nullptr &&
           (animator->TriggerCount("Dance") > 0 || animator->IsPlaying("Dance"));
}

}  // namespace

const std::vector<RaceEvent>& RaceEvents::Capture(const World& world) {
    events_.clear();
    const bool fresh = world.SceneLoadCount() != sceneLoads_;
    sceneLoads_ = world.SceneLoadCount();
    if (fresh) {
        runners_.clear();
        bursts_.clear();
    }

    // Built afresh instead of updating runners_ in place, so a key missing from it marks a runner
    // that has gone.
    std::unordered_map<std::uint64_t, Seen> now;
    for (const CharacterMovement* movement : world.FindAll<CharacterMovement>()) {
        const GameObject& runner = movement->gameObject();
        const std::uint64_t key = MotionHistory::Key(runner);
        Seen seen;
        seen.position = runner.Position();
        seen.velocity = movement->Velocity();
        seen.grounded = movement->IsGrounded();
        seen.sliding = movement->isSliding;
        seen.launchDue = movement->highJump;
        seen.movingRight = movement->movingRight;
        seen.dancing = Dancing(runner);
        seen.player = runner.CompareTag("Player");
        now[key] = seen;

        const auto before = runners_.find(key);
        // A runner met for the first time is only remembered, as it has no earlier state to differ
        // from.
        if (before == runners_.end()) continue;
        const Seen& was = before->second;
        auto report = [&](RaceEvent::Kind kind) {
            RaceEvent e;
            e.kind = kind;
            e.object = key;
            e.position = seen.position;
            e.player = seen.player;
            events_.push_back(e);
            // The pointer holds only until the next push_back, so a caller must use it at once, as
            // Land does.
            return &events_.back();
        };
        // A launch consumes the pad's request in the runner's next move; a
        // jump sets the vertical speed to exactly the jump force, which no
        // frame of falling does.
        const bool launched = was.launchDue && !seen.launchDue;
        // Without the test for a positive force, a runner with jumpForce 0 and no vertical speed
        // would count as jumping in every frame.
        const bool jumped =
            !launched && movement->jumpForce > 0.0f && seen.velocity.y == movement->jumpForce;
        if (launched) report(RaceEvent::Kind::Launch);
        if (jumped) {
            if (seen.movingRight != was.movingRight) {
                report(RaceEvent::Kind::WallJump);
            } else {
                report(seen.grounded ? RaceEvent::Kind::Jump : RaceEvent::Kind::DoubleJump);
            }
        }
        // The speed comes from the earlier snapshot, since contact may already have changed the
        // current one: -12 before landing gives a fallSpeed of 12.
        if (seen.grounded && !was.grounded)
            report(RaceEvent::Kind::Land)->fallSpeed = -was.velocity.y;
        if (seen.sliding != was.sliding) {
            report(seen.sliding ? RaceEvent::Kind::SlideStart : RaceEvent::Kind::SlideEnd);
        }
        if (seen.dancing && !was.dancing) report(RaceEvent::Kind::Won);
    }

    bool playerGone = false;
    for (const auto& [key, was] : runners_) {
        if (now.count(key) != 0) continue;
        // A runner removed in mid-slide still gets its SlideEnd, at the last position seen.
        if (was.sliding) {
            RaceEvent e;
            e.kind = RaceEvent::Kind::SlideEnd;
            e.object = key;
            e.position = was.position;
            e.player = was.player;
            events_.push_back(e);
        }
        playerGone |= was.player;
    }

    std::unordered_map<std::uint64_t, bool> bursts;
    for (const DeathExplosion* burst : world.FindAll<DeathExplosion>()) {
        const std::uint64_t key = MotionHistory::Key(burst->gameObject());
        bursts[key] = true;
        // After a scene load, bursts already present are recorded but not reported.
        if (fresh || bursts_.count(key) != 0) continue;
        RaceEvent e;
        e.kind = RaceEvent::Kind::Eliminated;
        e.object = key;
        e.position = burst->gameObject().Position();
        // The flag belongs to the whole call: if the player vanished, each burst new in it is
        // marked.
        e.player = playerGone;
        events_.push_back(e);
    }
    runners_.swap(now);
    bursts_.swap(bursts);
    return events_;
}

}  // namespace lapout
