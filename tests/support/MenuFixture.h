#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/core/World.h"
#include "platform/net/RecordingUrlOpener.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/BuildManifest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout::testing {

// A world with every game type, a memory store, a recording URL opener and,
// when asked for, a local ad service driven by the frame loop. Ads are ready
// `kAdLoadDelay` seconds after initialisation and close by themselves.
class MenuFixture {
  public:
    static constexpr float kAdLoadDelay = 0.5f;
    static constexpr double kFrame = 1.0 / 60.0;

    explicit MenuFixture(std::uint64_t seed = 1, bool withAds = true,
                         AdServiceSettings adSettings = QuickAds());
    ~MenuFixture();
    MenuFixture(const MenuFixture&) = delete;
    MenuFixture& operator=(const MenuFixture&) = delete;

    static AdServiceSettings QuickAds();

    World& world() { return *world_; }
    MemoryPreferenceStore& store() { return store_; }
    RecordingUrlOpener& opener() { return *opener_; }
    // Null when the fixture was made without ads.
    AdMediationService* ads() { return ads_.get(); }

    // A build of `count` scenes, each a file holding one object named
    // "Scene<i>", so that a load shows in CurrentSceneIndex and the objects.
    void UseBuildOfEmptyScenes(int count);
    // A build whose scene files are given as JSON texts, index by index.
    void UseBuild(const std::vector<std::string>& sceneTexts);
    const std::filesystem::path& Dir() const { return dir_; }

    void RunFrames(int n);
    // Frames until game time reaches `seconds` after the current time.
    void RunFor(float seconds);
    // Runs creation handlers on every component of `object` and its children.
    void Create(GameObject& object);

  private:
    ComponentRegistry registry_;
    std::unique_ptr<AssetLibrary> assets_;
    MemoryPreferenceStore store_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RecordingUrlOpener> opener_;
    std::unique_ptr<AdMediationService> ads_;
    HookToken adUpkeep_;
    BuildManifest build_;
    std::filesystem::path dir_;
};

}  // namespace lapout::testing
