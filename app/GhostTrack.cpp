#include "app/GhostTrack.h"

#include "app/GameRuntime.h"
#include "app/ReplayPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/replay/Replay.h"

namespace lapout {

std::optional<GhostTrack> GhostTrack::Record(GameRuntime& runtime, const Replay& replay) {
    ReplayPlayer player(runtime, replay);
    GhostTrack track;
    try {
        player.Prepare();
        player.LoadScene();
        const GameObject* found = runtime.world().FindWithTag("Player");
        if (found == nullptr) return std::nullopt;
        const ObjectRef human = found->Handle();
        track.samples_.reserve(replay.frames);
        while (player.Step()) {
            const GameObject* runner = human.Get();
            if (runner == nullptr) break;
            Sample s;
            s.position = runner->Position();
            s.yaw = runner->Yaw();
            if (const auto* animator = runner->GetComponent<Animator>()) {
                s.air = animator->GetBool("Air");
                s.slide = animator->GetBool("Slide");
            }
            track.samples_.push_back(s);
        }
    } catch (const std::exception&) {
        return std::nullopt;  // a scene that no longer loads has no ghost
    }
    return track;
}

const GhostTrack::Sample* GhostTrack::After(std::uint64_t frame) const {
    if (frame == 0 || frame > samples_.size()) return nullptr;
    return &samples_[frame - 1];
}

}  // namespace lapout
