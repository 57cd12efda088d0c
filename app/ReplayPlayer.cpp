#include "app/ReplayPlayer.h"

#include <filesystem>

#include "ads/ServicesManager.h"
#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "online/RoomRunner.h"
#include "online/RoomSeating.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/replay/BuildIdentity.h"
#include "platform/replay/ReplayCheck.h"
#include "platform/replay/SceneFingerprint.h"
#include "platform/scene/SceneError.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PreferenceStore.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

ReplayPlayer::ReplayPlayer(GameRuntime& runtime, Replay replay)
    : runtime_(runtime), replay_(std::move(replay)), step_(1.0 / replay_.fps) {}

std::string ReplayPlayer::ScenePath(const Replay& replay, GameRuntime& runtime) {
    if (replay.sceneIndex < 0) {
        // A scene file inside the assets folder is named relative to it, one
        // outside by its absolute path. Files of older builds named an outside
        // file relative to where the game was started, which is tried last.
        const std::filesystem::path file(replay.sceneFile);
        std::error_code ec;
        if (file.is_relative() && std::filesystem::exists(runtime.assets().Root() / file, ec)) {
            return (runtime.assets().Root() / file).string();
        }
        return replay.sceneFile;
    }
    return runtime.build().Has(replay.sceneIndex) ? runtime.build().ScenePath(replay.sceneIndex)
                                                  : std::string();
}

std::string ReplayPlayer::Mismatch(const Replay& replay, const std::string& name,
                                   GameRuntime& runtime) {
    if (replay.sceneIndex >= 0 && !runtime.build().Has(replay.sceneIndex)) {
        return name + ": the race was on build index " + std::to_string(replay.sceneIndex) +
               ", which this build does not have (" + std::to_string(runtime.build().Count()) +
               " scenes)";
    }
    const std::string path = ScenePath(replay, runtime);
    // Before the fingerprint reads it: whatever the file names must be a
    // scene file, not a device, a pipe or a folder.
    if (std::string problem = ReplayCheck::SceneFileProblem(replay, name, path); !problem.empty())
        return problem;
    return ReplayCheck::Mismatch(replay, name, BuildIdentity(),
                                 SceneFingerprint::Of(runtime.assets(), path));
}

void ReplayPlayer::Prepare() {
    World& world = runtime_.world();
    PreferenceStore& store = runtime_.preferences();
    if (auto* memory = dynamic_cast<MemoryPreferenceStore*>(&store)) {
        memory->TraceWritesAsSaved(replay_.start.storeSaved);
    }
    for (const Replay::Preference& p : replay_.start.preferences) {
        if (const auto* i = std::get_if<std::int32_t>(&p.value)) store.SetInt(p.key, *i);
        if (const auto* f = std::get_if<float>(&p.value)) store.SetFloat(p.key, *f);
        if (const auto* s = std::get_if<std::string>(&p.value)) store.SetString(p.key, *s);
    }
    ServicesManager* facade = nullptr;
    if (replay_.start.adFacade) {
        // The menu's facade, which a race reached through the menu inherits.
        GameObject& services = world.CreateObject("Services");
        facade = &services.AddComponent<ServicesManager>();
        world.RunCreation({facade});
        world.DontDestroyOnLoad(services);
    }
    if (replay_.start.ads) {
        // This facade stands in for the one that asked for the ads still due.
        runtime_.ads().Restore(*replay_.start.ads,
                               facade != nullptr ? facade->InterstitialClosedCallback() : nullptr,
                               facade != nullptr ? facade->RewardedClosedCallback() : nullptr);
    } else if (replay_.start.adsInitialised) {
        runtime_.ads().Initialise();
    }
    world.random().Restore(replay_.start.seed, replay_.start.draws);
    world.RestoreClock({replay_.start.frame, replay_.start.time, replay_.start.next});
}

void ReplayPlayer::LoadScene() {
    World& world = runtime_.world();
    HookToken seated;
    if (!replay_.seats.empty()) {
        // Seated as the recording machine saw the race, so even its own
        // player's camera and panels come back.
        RoomSeating seating;
        for (const Replay::Seat& seat : replay_.seats) seating.names.push_back(seat.name);
        seating.localSlot = static_cast<std::uint8_t>(replay_.localSlot);
        seated = world.AddSceneDocumentHook(
            [seating](nlohmann::json& doc, const std::string& path, std::int32_t) {
                const std::string error = seating.Apply(doc, path);
                if (!error.empty()) throw SceneError(path, error);
            });
    }
    if (replay_.sceneIndex >= 0) {
        world.LoadSceneNow(replay_.sceneIndex);
    } else {
        world.LoadSceneFileNow(ScenePath(replay_, runtime_));
    }
    seated.Reset();
    seated_.clear();
    for (CharacterMovement* runner : RoomRunner::BySlot(world, replay_.seats.size()))
        seated_.emplace_back(runner);
    if (replay_.autoplay) Autoplay::AttachToHumanRunner(world);
    const GameObject* human = world.FindWithTag("Player");
    human_ = Ref<CharacterMovement>(human != nullptr ? human->GetComponent<CharacterMovement>()
                                                     : nullptr);
    frame_ = 0;
    outcome_.reset();
}

bool ReplayPlayer::Step() {
    if (Done()) return false;
    ++frame_;
    if (replay_.inputs.PressedAt(frame_)) {
        if (CharacterMovement* movement = human_.Get()) movement->Jump();
    }
    for (std::size_t slot = 0; slot < seated_.size(); ++slot) {
        if (!replay_.seats[slot].inputs.PressedAt(frame_)) continue;
        if (CharacterMovement* movement = seated_[slot].Get()) movement->Jump();
    }
    World& world = runtime_.world();
    world.RunFrame(step_);
    if (!outcome_) {
        // Noted the way the recorder notes it, so that the two compare exactly.
        const GameManager* match = GameManager::instance.Get();
        if (match != nullptr && &match->world() == &world) {
            const RaceResult& result = match->Result();
            if (result.phase == RacePhase::Won || result.phase == RacePhase::Over) {
                outcome_ = Replay::Result{result.winner, result.humanWon,
                                          static_cast<double>(world.Time()) - replay_.start.next};
            }
        }
    }
    return true;
}

}  // namespace lapout
