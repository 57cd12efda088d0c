#include "frontend/GhostRace.h"

#include <iostream>

#include "app/RaceRecorder.h"
#include "frontend/GhostFade.h"
#include "frontend/RaceArchive.h"
#include "platform/core/World.h"
#include "race/GameManager.h"
#include "view/FrameScene.h"
#include "view/SceneRenderer.h"

namespace lapout {

void GhostRace::Update(const World& live, RaceArchive& archive, bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        seenLoads_ = 0;  // switched on mid-race: look again
        if (!enabled) track_.reset();
    }
    if (live.SceneLoadCount() == seenLoads_) return;
    seenLoads_ = live.SceneLoadCount();
    track_.reset();
    animator_ = FigureAnimator();
    if (enabled_) Load(archive);
}

void GhostRace::Load(RaceArchive& archive) {
    const Replay* race = archive.recorder().Current();
    if (race == nullptr || race->sceneIndex < 1) return;
    const std::optional<Replay> best = archive.BestOf(race->sceneIndex);
    if (!best) return;
    std::string problem;
    track_ = GhostTrack::OfBest(options_, *best, "the best win of level " +
                                std::to_string(race->sceneIndex), *race, problem);
    if (!problem.empty()) std::cerr << "lapout: no ghost: " << problem << "\n";
    startFrame_ = race->start.frame;
    decidedAt_ = -1.0f;
    fps_ = race->fps;
}

namespace {

// Pale and mostly clear: it reads as "not really there" against every course
// palette and never hides a live runner.
constexpr Color kGhostTint{0.85f, 0.93f, 1.0f, 1.0f};
constexpr float kGhostAlpha = 0.45f;

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

void GhostRace::Draw(SceneRenderer& renderer, const World& live, float alpha, float time) {
    shown_.reset();
    if (!track_) return;
    // Once the live race is decided the ghost fades out: it would otherwise
    // stand beside the winner in the closing close-up, read as a rival.
    if (decidedAt_ < 0.0f && GhostFade::RaceDecided(live)) decidedAt_ = time;
    const float fade = decidedAt_ < 0.0f ? 1.0f : GhostFade::Opacity(time - decidedAt_);
    if (fade <= 0.0f) return;
    const std::uint64_t frame = live.FrameCount() - startFrame_;
    const GhostTrack::Sample* now = track_->After(frame);
    if (now == nullptr) return;
    const GhostTrack::Sample* next = track_->After(frame + 1);
    const GhostTrack::Sample* before = track_->After(frame - 1);
    RunnerState state;
    state.started = true;
    state.air = now->air;
    state.slide = now->slide;
    if (before != nullptr)
        state.velocity = (now->position - before->position) * static_cast<float>(fps_);
    FigureDraw figure;
    figure.position = next != nullptr ? Lerp(now->position, next->position, alpha) : now->position;
    figure.pose = animator_.Update(state, figure.position, now->yaw, time);
    figure.yawDegrees = animator_.ShownYaw();
    figure.color = kGhostTint;
    figure.alpha = kGhostAlpha * fade;
    renderer.DrawFigure(figure);
    // Timed from the start signal, as a player times a race.
    const double raced = track_->Outcome() ? track_->Outcome()->seconds
                                           : static_cast<double>(track_->Frames()) / fps_;
    const double seconds = raced - GameManager::kCountdownSeconds;
    shown_ = Shown{figure.position, fade, seconds};
}

}  // namespace lapout
