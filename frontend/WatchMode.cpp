/*
 * Plays a recorded race in its own runtime and turns control presses into pauses, speed changes
 * and jumps. Open builds the runtime, checks the replay against it and calls Start, which prepares
 * the player and the scene. From then on Advance turns real time into logic steps, and DrawScene
 * draws the world blended by the clock's alpha. Starting, stepping and tearing down each swap in
 * the replay's singletons first.
 */
#include "frontend/WatchMode.h"

#include "app/GameRuntime.h"
#include "app/ReplayCommand.h"
#include "app/ReplayPlayer.h"
#include "platform/core/World.h"
#include "view/SceneRenderer.h"

namespace lapout {

namespace {

// At x4 a slow frame (software GL draws a frame in up to 0.1 s) owes 24
// logic frames; they cost microseconds each, so a quarter second at x4 is
// paid in full rather than the replay running slow.
constexpr int kMostStepsPerFrame = 64;

}  // namespace

// replay_ is declared before clock_, so the moved-in replay is already there to give the clock its
// step: 1/60 s at 60 fps.
WatchMode::WatchMode(const Options& options, Replay replay, std::string title,
                     const char* backLabel)
    : options_(options),
      replay_(std::move(replay)),
      title_(std::move(title)),
      backLabel_(backLabel),
      clock_(1.0 / replay_.fps, kMostStepsPerFrame) {}

// The player goes before the runtime it was built on, both while the replay's singletons are
// installed.
WatchMode::~WatchMode() {
    SingletonSwap swap(singletons_);
    player_.reset();
    runtime_.reset();
}

std::unique_ptr<WatchMode> WatchMode::Open(const Options& options, Replay replay,
                                           const std::string& name, const char* backLabel,
                                           std::string& error) {
    // Built before the replay is moved into the mode, since the title needs its scene and result.
    const std::string title = "Replay: " + ReplayCommand::SceneName(replay) +
                              (replay.finished ? ", won by " + replay.result.winner : "");
    std::unique_ptr<WatchMode> mode(new WatchMode(options, std::move(replay), title, backLabel));
    try {
        mode->runtime_ = ReplayCommand::MakeRuntime(options, false);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    error = ReplayPlayer::Mismatch(mode->replay_, name, *mode->runtime_);
    if (!error.empty() || !mode->Start(error)) return nullptr;
    return mode;
}

// A fresh runtime each time: a replay only runs the same race from a world
// that has seen nothing else.
bool WatchMode::Start(std::string& error) {
    SingletonSwap swap(singletons_);
    try {
        // The first call uses the runtime that Open made; later calls find a player and rebuild
        // everything the earlier run touched.
        if (player_) {
            player_.reset();
            runtime_ = ReplayCommand::MakeRuntime(options_, false);
            adapter_ = SceneAdapter();
            raceEvents_ = RaceEvents();
        }
        player_ = std::make_unique<ReplayPlayer>(*runtime_, replay_);
        player_->Prepare();
        player_->LoadScene();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Refilled from the starting world alone, so nothing is blended across a jump.
    motion_.Clear();
    motion_.Capture(runtime_->world());
    clock_.Reset();
    return true;
}

World& WatchMode::world() {
    return runtime_->world();
}

void WatchMode::StepOne(bool shown) {
    SingletonSwap swap(singletons_);
    player_->Step();
    motion_.Capture(runtime_->world());
    const std::vector<RaceEvent>& events = raceEvents_.Capture(runtime_->world());
    if (shown) adapter_.Take(events);
}

void WatchMode::Advance(double realSeconds) {
    if (paused_ || player_->Done()) {
        // Time spent paused or at the end is dropped, not owed as steps on resuming.
        clock_.Reset();
        return;
    }
    // At x4 and 60 fps, 0.05 real seconds count as 0.2, about 12 steps.
    const int steps = clock_.Advance(realSeconds * speed_.Factor());
    for (int i = 0; i < steps && !player_->Done(); ++i) StepOne(true);
}

void WatchMode::TogglePause() {
    if (player_->Done()) {
        SeekTo(0);
        paused_ = false;
        return;
    }
    paused_ = !paused_;
}

// The player only steps forward. Going from frame 500 to 620 takes 120 steps; going back to 120
// restarts the race and steps up to it. A restart that fails closes the mode.
void WatchMode::SeekTo(std::uint64_t frame) {
    if (frame > replay_.frames) frame = replay_.frames;
    if (frame < player_->Frame()) {
        std::string error;
        if (!Start(error)) {
            closed_ = true;
            return;
        }
    }
    while (player_->Frame() < frame) StepOne(false);
}

void WatchMode::DrawScene(SceneRenderer& renderer, int width, int height) {
    const World& world = runtime_->world();
    const bool moving = !paused_ && !player_->Done();
    // When nothing moves, alpha 1 shows the latest logic frame exactly, with no time added.
    const float alpha = moving ? static_cast<float>(clock_.Alpha()) : 1.0f;
    const float time = world.Time() + (moving ? alpha * static_cast<float>(clock_.Step()) : 0.0f);
    adapter_.Fill(world, motion_, alpha, time, frame_);
    renderer.Draw(frame_, width, height);
    renderer.EndFrame();
    drawnAlpha_ = alpha;
}

WatchControls::State WatchMode::Controls() const {
    WatchControls::State state;
    state.paused = paused_;
    state.ended = player_->Done();
    state.speedIndex = speed_.Index();
    state.frame = player_->Frame();
    state.frames = replay_.frames;
    state.fps = replay_.fps;
    state.title = title_;
    state.backLabel = backLabel_;
    return state;
}

bool WatchMode::Press(const std::string& label) {
    const WatchControls::Choice choice = WatchControls::FromLabel(label, Controls());
    Apply(choice);
    return choice.Any();
}

void WatchMode::Apply(const WatchControls::Choice& choice) {
    // A restart also unpauses, while a seek leaves the pause as it was.
    if (choice.togglePause) TogglePause();
    if (choice.restart) {
        SeekTo(0);
        paused_ = false;
    }
    if (choice.speedIndex) speed_.Set(*choice.speedIndex);
    if (choice.seek) SeekTo(*choice.seek);
    if (choice.back) closed_ = true;
}

}  // namespace lapout
