#include "app/GameRuntime.h"

#include <cstdlib>
#include <iostream>

#include "app/AssetsLocation.h"
#include "app/game/GameTypes.h"
#include "cosmetic/RewardLook.h"
#include "platform/memory/ArenaScope.h"
#include "platform/net/HostUrlOpener.h"
#include "platform/net/RecordingUrlOpener.h"
#include "platform/store/DataDir.h"
#include "platform/store/HostPreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {

std::filesystem::path GameRuntime::ResolveAssetsDir(const std::string& fromOptions) {
    return AssetsLocation::ForThisProgram(fromOptions);
}

GameRuntime::GameRuntime(const Config& config) {
    RegisterGameTypes(registry_);
    assets_ = std::make_unique<AssetLibrary>(config.assetsDir, registry_);
    const std::string buildFile =
        config.buildFile.empty() ? (config.assetsDir / "build.json").string() : config.buildFile;
    build_ = BuildManifest::Load(*assets_, buildFile);
    if (config.worldArenaBytes > 0) arena_ = std::make_unique<WorldArena>(config.worldArenaBytes);
    {
        const ArenaScope inside(arena_.get());
        world_ = std::make_unique<World>(registry_, *assets_, config.seed);
    }
    world_->SetBuild(&build_);

    // Diagnostics reach stderr from the first line on, in every mode: trouble
    // with the saves is found while the store opens, before anything else is
    // attached.
    Log& diagnostics = world_->diagnostics();
    diagnostics.AddSink([](const std::string& line) { std::cerr << "lapout: " << line << "\n"; });

    dataDirAsked_ = !config.dataDir.empty();
    if (config.openPreferences) {
        preferences_ = config.openPreferences(diagnostics);
    } else if (config.dataDir.empty()) {
        preferences_ = std::make_unique<MemoryPreferenceStore>(config.noDataDirReason);
    } else {
        preferences_ = OpenHostPreferenceStore(config.dataDir, diagnostics);
    }
    preferences_->SetTrace(&world_->trace());
    if (dataDirAsked_ && preferences_->Saves()) replayFolder_ = config.dataDir / "replays";
    if (config.openUrls && config.makeUrlOpener) {
        urlOpener_ = config.makeUrlOpener(diagnostics);
    } else if (config.openUrls) {
        urlOpener_ = MakeHostUrlOpener(diagnostics);
    } else {
        urlOpener_ = std::make_unique<RecordingUrlOpener>(diagnostics);
    }
    // One ad service for the whole run; it outlives every scene.
    auto ads = std::make_unique<AdMediationService>(*preferences_, diagnostics, &world_->trace(),
                                                    config.ads);
    if (config.sharedAds) {
        ads_ = &AdMediationService::InstallShared(std::move(ads));
    } else {
        ownAds_ = std::move(ads);
        ads_ = ownAds_.get();
    }

    // What a watched rewarded video gives, kept where progress is kept.
    ads_->SetRewardOffer({RewardLook::Offer(), [store = preferences_.get()] {
                              RewardLook::Grant(*store);
                          }});

    WorldServices& services = world_->services();
    services.preferences = preferences_.get();
    urlOpener_->SetTrace(&world_->trace());
    services.urlOpener = urlOpener_.get();
    services.ads = ads_;
    adUpdate_ = world_->AddFrameHook([this](World& world) {
        // A scene load is the player leaving the screen that asked for an ad.
        if (world.SceneLoadCount() != adSceneLoads_) {
            adSceneLoads_ = world.SceneLoadCount();
            ads_->PlayerLeft();
        }
        ads_->Update(AdClock());
    });
}

GameRuntime::Config GameRuntime::ConfigFor(const Options& options, Run run) {
    Config config;
    config.assetsDir = ResolveAssetsDir(options.assetsDir);
    config.buildFile = options.buildFile;
    config.openUrls = run == Run::Window;  // elsewhere nobody is there to read a browser
    switch (run) {
        case Run::Headless:
            // An online race rolls back and re-simulates the world.
            if (!options.joinHost.empty()) config.worldArenaBytes = WorldArena::kDefaultCapacity;
            // A headless run (autoplay, a script) must not advance the player's own
            // saves: without --data-dir its progress lives in memory only.
            config.dataDir = options.dataDir;
            config.noDataDirReason =
                "headless runs keep progress in memory unless --data-dir is given";
            config.seed = options.seed;
            if (options.rewardedCompletes)
                config.ads.rewardedCompletes = *options.rewardedCompletes;
            break;
        case Run::Window:
            // The window can join an online race at any time from its menu.
            config.worldArenaBytes = WorldArena::kDefaultCapacity;
            config.dataDir =
                options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
            config.seed = options.seed;
            config.ads.autoClose = false;               // the player closes full-screen ads
            config.ads.introAutoAnswer = std::nullopt;  // and answers the rewarded video's intro
            break;
        case Run::Replay:
        case Run::Benchmark:
            // No data folder: a replayed race's win writes to memory only. The
            // replay brings its own seed; a benchmark sets its own.
            return config;
    }
    if (!options.adCaps) config.ads.pacing = AdPacing::Settings::None();
    return config;
}

float GameRuntime::AdClock() const {
    // Without held time this is the world's float time unchanged.
    return static_cast<float>(static_cast<double>(world_->Time()) + adClockOffset_);
}

void GameRuntime::AdvanceAdClock(double realSeconds) {
    if (realSeconds > 0.0) adClockOffset_ += realSeconds;
    ads_->Update(AdClock());
}

std::string GameRuntime::SaveNotice() const {
    if (!dataDirAsked_ || preferences_->Saves()) return "";
    return "Progress is not being saved: " + preferences_->NotSavingReason() + ".";
}

GameRuntime::~GameRuntime() {
    // The service and the store log into the world's log: they go first.
    if (ownAds_) {
        ownAds_.reset();
    } else {
        AdMediationService::ResetShared();
    }
    urlOpener_.reset();
    preferences_.reset();
    world_.reset();
}

}  // namespace lapout
