#include "app/RaceRecorder.h"

#include <filesystem>
#include <variant>

#include "ads/ServicesManager.h"
#include "app/GameRuntime.h"
#include "cosmetic/RewardLook.h"
#include "hud/RaceBriefing.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "platform/lockstep/PlayerName.h"
#include "platform/replay/BuildIdentity.h"
#include "platform/replay/SceneFingerprint.h"
#include "platform/store/PreferenceStore.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

std::vector<Replay::Preference> SnapshotPreferences(PreferenceStore* store) {
    std::vector<Replay::Preference> out;
    if (store == nullptr) return out;
    for (const RaceRecorder::SavedKey& saved : RaceRecorder::SavedKeys()) {
        if (!store->HasKey(saved.key)) continue;
        // Read as the game reads it: a key of another type gives the fallback.
        const std::string key = saved.key;
        if (const auto* i = std::get_if<std::int32_t>(&saved.fallback))
            out.push_back({key, store->GetInt(key, *i)});
        if (const auto* f = std::get_if<float>(&saved.fallback))
            out.push_back({key, store->GetFloat(key, *f)});
        // The name as every reader cleans it, so the replay starts from the
        // name the race ran under and not from bytes its file cannot hold.
        if (const auto* text = std::get_if<std::string>(&saved.fallback))
            out.push_back({key, key == prefs::kPlayerName
                                    ? PlayerName::Clean(store->GetString(key, *text))
                                    : store->GetString(key, *text)});
    }
    return out;
}

}  // namespace

const std::vector<RaceRecorder::SavedKey>& RaceRecorder::SavedKeys() {
    static const std::vector<SavedKey> keys = {
        {prefs::kCurrentLevel, std::int32_t{0}},
        {prefs::kNextLevel, std::int32_t{0}},
        {prefs::kProgress, 0.0f},
        {prefs::kPlayerName, std::string(prefs::kPlayerNameDefault)},
        {AdMediationService::kConsentKey, std::int32_t{0}},
        // The move hints a player has retired: a race shows and records them.
        {prefs::kLearnedJump, std::int32_t{0}},
        {prefs::kLearnedDoubleJump, std::int32_t{0}},
        {prefs::kLearnedWallJump, std::int32_t{0}},
        // The look a watched rewarded video gives: a race wears and counts it.
        {RewardLook::kRacesKey, std::int32_t{0}},
        // How often the rule has been shown on the countdown.
        {RaceBriefing::kSeenKey, std::int32_t{0}},
    };
    return keys;
}

RaceRecorder::RaceRecorder(GameRuntime& runtime, double fps, bool autoplay)
    : runtime_(runtime), world_(runtime.world()), fps_(fps), autoplay_(autoplay) {
    seenLoads_ = world_.SceneLoadCount();
    sceneLoads_ =
        world_.AddSceneLoadHook([this](World& world, const std::string& path, std::int32_t index) {
            OnSceneLoad(world, path, index);
        });
}

RaceRecorder::~RaceRecorder() = default;

void RaceRecorder::OnSceneLoad(World& world, const std::string& path, std::int32_t buildIndex) {
    if (!listening_) return;  // CheckStarted then sees a load it did not take
    Replay r;
    r.build = BuildIdentity();
    r.sceneIndex = buildIndex;
    // Inside the assets folder the path is kept relative to it, so a replay
    // names its scene the same way on every machine; outside it absolute, so
    // the replay opens from any folder.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(path, ec).lexically_normal();
    const std::filesystem::path root =
        std::filesystem::absolute(runtime_.assets().Root(), ec).lexically_normal();
    const std::string relative = file.lexically_relative(root).string();
    r.sceneFile = relative.empty() || relative.rfind("..", 0) == 0 ? file.string() : relative;
    r.sceneHash = SceneFingerprint::Of(runtime_.assets(), path);
    r.start.seed = world.random().SeedValue();
    r.start.draws = world.random().Draws();
    r.start.preferences = SnapshotPreferences(world.preferences());
    r.start.adFacade = ServicesManager::instance.Get() != nullptr;
    r.start.storeSaved = world.preferences() != nullptr && world.preferences()->Saves();
    r.start.adsInitialised = runtime_.ads().Initialised();
    if (r.start.adsInitialised) r.start.ads = runtime_.ads().Snapshot();
    r.autoplay = autoplay_;
    pending_ = std::move(r);
    // The load counts as done only once the scene is built; a refused one
    // leaves the count, and so the race under way, as they were.
    pendingLoads_ = world.SceneLoadCount() + 1;
}

void RaceRecorder::CheckStarted() {
    if (world_.SceneLoadCount() == seenLoads_) return;
    seenLoads_ = world_.SceneLoadCount();
    EndCurrent();
    if (pendingLoads_ != seenLoads_) return;  // a load the hook did not see
    const GameObject* human = world_.FindWithTag("Player");
    CharacterMovement* movement =
        human != nullptr ? human->GetComponent<CharacterMovement>() : nullptr;
    if (movement == nullptr) return;
    human_ = Ref<CharacterMovement>(movement);
    requestedAfterLastFrame_ = movement->JumpRequested();
    current_ = std::move(pending_);
    current_.fps = fps_;
    // The clock once the load is over: a load at the end of a frame happens
    // before that frame's time is added up, and the next frame's time is
    // what the replay must continue from.
    const World::Clock clock = world_.ClockNow();
    current_.start.frame = clock.frame;
    current_.start.time = clock.time;
    current_.start.next = clock.next;
    recording_ = true;
}

// Jump only ever sets the request, and only when the runner can take it, so
// a request that appeared since the last frame is exactly a press that
// counted; presses that changed nothing need no replaying.
void RaceRecorder::BeforeFrame() {
    CheckStarted();
    if (!recording_) return;
    const CharacterMovement* movement = human_.Get();
    if (movement == nullptr || requestedAfterLastFrame_ || !movement->JumpRequested()) return;
    const std::uint64_t frame = world_.FrameCount() + 1 - current_.start.frame;
    if (frame <= Replay::MaxFrames(fps_)) current_.inputs.Press(frame);
}

void RaceRecorder::AfterFrame() {
    CheckStarted();
    if (!recording_) return;
    const CharacterMovement* movement = human_.Get();
    requestedAfterLastFrame_ = movement != nullptr && movement->JumpRequested();
    // A window left open on a race stops recording at the longest a race is
    // kept, so that its file stays one that every reader takes.
    const std::uint64_t ran = world_.FrameCount() - current_.start.frame;
    if (ran > Replay::MaxFrames(fps_)) return;
    current_.frames = ran;
    if (current_.finished) return;
    // The match publishes its result; only this world's match counts (a
    // second world in the process has its own).
    const GameManager* match = GameManager::instance.Get();
    if (match == nullptr || &match->world() != &world_) return;
    const RaceResult& result = match->Result();
    if (result.phase != RacePhase::Won && result.phase != RacePhase::Over) return;
    current_.finished = true;
    current_.result.winner = result.winner;
    current_.result.humanWon = result.humanWon;
    current_.result.seconds = static_cast<double>(world_.Time()) - current_.start.next;
}

void RaceRecorder::EndCurrent() {
    if (!recording_) return;
    recording_ = false;
    ended_.push_back(std::move(current_));
    current_ = Replay();
}

std::vector<Replay> RaceRecorder::TakeEnded() {
    CheckStarted();
    std::vector<Replay> out = std::move(ended_);
    ended_.clear();
    return out;
}

std::optional<Replay> RaceRecorder::Finish() {
    CheckStarted();
    if (!recording_) return std::nullopt;
    recording_ = false;
    Replay last = std::move(current_);
    current_ = Replay();
    return last;
}

}  // namespace lapout
