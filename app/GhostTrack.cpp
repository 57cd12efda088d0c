/*
 * Turns a recorded race into per-frame runner samples by running it again. The file overload of
 * OfBest reads the replay and passes it to the other, which checks it against the live race, swaps
 * in separate singletons and lets Record step the run. The outcome must match the stored result
 * before the track is handed out.
 */
#include "app/GhostTrack.h"

#include <sstream>

#include "app/GameRuntime.h"
#include "app/GameSingletons.h"
#include "app/ReplayCommand.h"
#include "app/ReplayPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayFile.h"

namespace lapout {

std::optional<GhostTrack> GhostTrack::Record(GameRuntime& runtime, const Replay& replay) {
    ReplayPlayer player(runtime, replay);
    GhostTrack track;
    try {
        player.Prepare();
        player.LoadScene();
        const GameObject* found = runtime.world().FindWithTag("Player");
        if (found == nullptr) return std::nullopt;
        // Resolved again after each step, because the runner can vanish mid-race and a raw pointer
        // would then dangle.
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
    track.outcome_ = player.Outcome();
    return track;
}

std::optional<GhostTrack> GhostTrack::OfBest(const Options& options,
                                             const std::filesystem::path& file, const Replay& race,
                                             std::string& problem) {
    problem.clear();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still reaches Load instead of
    // passing for no best.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
    Replay best;
    // A damaged file (a frame count beyond what a race lasts among others) is
    // refused here, before anything runs.
    if (!ReplayFile::Load(file, best, problem)) return std::nullopt;
    return OfBest(options, best, file.string(), race, problem);
}

std::optional<GhostTrack> GhostTrack::OfBest(const Options& options, const Replay& best,
                                             const std::string& name, const Replay& race,
                                             std::string& problem) {
    problem.clear();
    // A best from another build or an older level would drift from the
    // course; the next win replaces it.
    if (best.build != race.build || best.sceneHash != race.sceneHash) return std::nullopt;
    // Samples are looked up by frame number, so rates must match: frame 60 is one second in at 60
    // fps but two at 30.
    if (best.sceneIndex != race.sceneIndex || best.fps != race.fps || !best.finished) {
        std::ostringstream why;
        why << name << ": not a win of this level at the race's " << race.fps
            << " frames per second";
        problem = why.str();
        return std::nullopt;
    }
    std::optional<GhostTrack> track;
    {
        // The ghost's race has singletons of its own: the live race's stay untouched.
        GameSingletons ghostWorld;
        // Declared after ghostWorld, which its destructor writes to, and outside the try block, so
        // the runtime is destroyed while the ghost's singletons are still installed.
        SingletonSwap swap(ghostWorld);
        try {
            std::unique_ptr<GameRuntime> runtime = ReplayCommand::MakeRuntime(options, false);
            track = Record(*runtime, best);
        } catch (const std::exception& e) {
            problem = name + ": " + e.what();
            return std::nullopt;
        }
    }
    // A run that ended without an outcome also counts as a mismatch. An empty track skips this
    // check and is returned with problem still empty.
    if (track && track->outcome_ != std::optional<Replay::Result>(best.result)) {
        problem = name + ": the race it recorded does not run the same here";
        return std::nullopt;
    }
    return track;
}

const GhostTrack::Sample* GhostTrack::After(std::uint64_t frame) const {
    // With 300 samples, frame 1 reads index 0, frame 300 reads index 299 and frame 301 gives
    // nullptr. Frame 0 must be caught first, as the unsigned subtraction would wrap.
    if (frame == 0 || frame > samples_.size()) return nullptr;
    return &samples_[frame - 1];
}

}  // namespace lapout
