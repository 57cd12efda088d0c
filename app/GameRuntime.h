#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/World.h"
#include "platform/memory/WorldArena.h"
#include "platform/net/UrlOpener.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/BuildManifest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace lapout {

// Everything one run of the game needs, wired once: the component table, the
// assets, the build, the world, the saved values, the URL opener and the ad
// service. The headless runner and the window share it.
class GameRuntime {
  public:
    struct Config {
        std::filesystem::path assetsDir;
        std::string buildFile;          // empty: <assets>/build.json
        std::filesystem::path dataDir;  // empty: keep saved values in memory only
        // Why saved values are kept in memory when dataDir is empty.
        std::string noDataDirReason = "no data folder was given";
        std::uint64_t seed = 1;
        AdServiceSettings ads;
        bool openUrls = true;  // false: record addresses instead of starting a browser
        // Whether the ad service is the run's shared one. A second runtime in
        // the same process (a replay watched beside the game) keeps its own.
        bool sharedAds = true;
        // A frontend that keeps saves or opens pages its own way (the web
        // page: localStorage, a new tab) sets these; unset, the host's own
        // (see OpenHostPreferenceStore, MakeHostUrlOpener) are used.
        std::function<std::unique_ptr<PreferenceStore>(Log&)> openPreferences;
        std::function<std::unique_ptr<UrlOpener>(Log&)> makeUrlOpener;
        // Bytes of an arena for the world (0: none). A world in an arena can
        // be saved and restored whole, which an online race's rollback needs;
        // only the pages used cost memory.
        std::size_t worldArenaBytes = 0;
    };

    // The kinds of run the command line starts, which differ in where saved
    // values live, whether pages open and how ads behave.
    enum class Run {
        Headless,   // saves in memory unless --data-dir; no browser
        Window,     // the player's data folder; the player closes full-screen ads
        Replay,     // a replay's own runtime: nothing saved, no browser
        Benchmark,  // like a replay, with the benchmark's own seed
    };
    // The one place the command line becomes a runtime's configuration.
    static Config ConfigFor(const Options& options, Run run);

    // Throws SceneError when the build manifest is bad.
    explicit GameRuntime(const Config& config);
    ~GameRuntime();

    World& world() { return *world_; }
    // The world's arena, or nullptr when the configuration asked for none.
    WorldArena* arena() { return arena_.get(); }
    AssetLibrary& assets() { return *assets_; }
    const BuildManifest& build() const { return build_; }
    const ComponentRegistry& registry() const { return registry_; }
    PreferenceStore& preferences() { return *preferences_; }
    // A line for the player when progress of this run will not be kept
    // (another copy of the game holds the folder, the file cannot be
    // written); empty while it is saved or when no folder was asked for.
    std::string SaveNotice() const;
    // The data folder's replays, when this run holds its data folder (its
    // saves reach the folder's store); empty otherwise. A second copy of the
    // game on the folder keeps no replays there: both would pick the same
    // names, and its races are not the player's record.
    const std::filesystem::path& ReplayFolder() const { return replayFolder_; }
    AdMediationService& ads() { return *ads_; }
    UrlOpener& urlOpener() { return *urlOpener_; }

    // The ad service's clock: game time plus the real time the game spent
    // held for full-screen ads. A window stops its logic frames while an ad
    // covers the game (as a phone does), yet the ad itself plays on: its
    // progress advances and a player's close is delivered. Headless runs
    // never hold, so there the clock is game time exactly.
    float AdClock() const;
    // Moves the ad clock on by `realSeconds` of held time and updates the
    // ad service to it. Call once per rendered frame while an ad holds the game.
    void AdvanceAdClock(double realSeconds);

    // The assets folder from --assets, $LAPOUT_ASSETS, an installed tree's
    // own, or the one built in (AssetsLocation).
    static std::filesystem::path ResolveAssetsDir(const std::string& fromOptions);

  private:
    ComponentRegistry registry_;
    std::unique_ptr<AssetLibrary> assets_;
    BuildManifest build_;
    std::unique_ptr<WorldArena> arena_;  // outlives the world that lives in it
    std::unique_ptr<World> world_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<UrlOpener> urlOpener_;
    AdMediationService* ads_ = nullptr;
    std::unique_ptr<AdMediationService> ownAds_;  // when not shared
    double adClockOffset_ = 0.0;
    std::uint64_t adSceneLoads_ = 0;  // scene loads the ad service has been told of
    HookToken adUpdate_;               // the ad service's upkeep every frame
    bool dataDirAsked_ = false;
    std::filesystem::path replayFolder_;
};

}  // namespace lapout
