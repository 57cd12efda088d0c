/*
 * Builds a World with its store, URL opener and optional ad service, and steps it in fixed frames.
 * The world is given plain pointers to services and to a build that the fixture owns, which
 * decides the order of destruction. Scene files for UseBuild() are written to a temporary folder
 * that goes away with the fixture.
 */
#include "support/MenuFixture.h"

#include <fstream>
#include <random>

#include "app/game/GameTypes.h"
#include "platform/core/GameObject.h"

namespace lapout::testing {

MenuFixture::MenuFixture(std::uint64_t seed, bool withAds, AdServiceSettings adSettings) {
    RegisterGameTypes(registry_);
    assets_ = std::make_unique<AssetLibrary>(LAPOUT_TEST_ASSETS, registry_);
    world_ = std::make_unique<World>(registry_, *assets_, seed);
    // Recording is switched on before the services are attached, so that what they trace during
    // setup is kept.
    world_->trace().SetRecording(true);
    world_->services().preferences = &store_;
    opener_ = std::make_unique<RecordingUrlOpener>(world_->diagnostics());
    opener_->SetTrace(&world_->trace());
    world_->services().urlOpener = opener_.get();
    if (withAds) {
        ads_ = std::make_unique<AdMediationService>(store_, world_->diagnostics(), &world_->trace(),
                                                    std::move(adSettings));
        world_->services().ads = ads_.get();
        adUpkeep_ = world_->AddFrameHook([this](World& w) { ads_->Update(w.Time()); });
    }
    std::random_device rd;
    // The random part keeps fixtures with the same seed from sharing a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("lapout-menu-" + std::to_string(rd()) + std::to_string(seed));
    std::filesystem::create_directories(dir_);
}

MenuFixture::~MenuFixture() {
    // The opener, the ads and the build are declared after the world and would be destroyed before
    // it, while it still points to them.
    world_.reset();
    std::error_code ignored;
    // With an error code a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(dir_, ignored);
}

AdServiceSettings MenuFixture::QuickAds() {
    AdServiceSettings s;
    s.loadDelay = kAdLoadDelay;
    s.interstitialDuration = 1.0f;
    s.rewardedDuration = 2.0f;
    s.rewardedSkipAfter = 1.0f;
    // The game's requests are under test here, not the service's pacing.
    s.interstitialPresentDelay = 0.0f;
    s.pacing = AdPacing::Settings::None();
    return s;
}

void MenuFixture::UseBuildOfEmptyScenes(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // For i = 0 the pieces join to {"objects":[{"name":"Scene0"}]}.
        texts.push_back(R"({"objects":[{"name":"Scene)" + std::to_string(i) + R"("}]})");
    }
    UseBuild(texts);
}

void MenuFixture::UseBuild(const std::vector<std::string>& sceneTexts) {
    // Starting from an empty manifest keeps build index i equal to sceneTexts[i] when this is
    // called again.
    build_ = BuildManifest();
    for (std::size_t i = 0; i < sceneTexts.size(); ++i) {
        const std::filesystem::path file = dir_ / ("scene" + std::to_string(i) + ".json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load can read it.
        std::ofstream(file) << sceneTexts[i];
        build_.Add(file.string());
    }
    world_->SetBuild(&build_);
}

void MenuFixture::RunFrames(int n) {
    for (int i = 0; i < n; ++i) world_->RunFrame(kFrame);
}

void MenuFixture::RunFor(float seconds) {
    // Zero or negative `seconds` runs no frame at all.
    const float until = world_->Time() + seconds;
    while (world_->Time() < until) world_->RunFrame(kFrame);
}

void MenuFixture::Create(GameObject& object) {
    // The whole tree is collected before any handler runs, so handlers that add or remove objects
    // do not disturb the walk. A parent's components come before those of its children.
    std::vector<Component*> all;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->Components()) all.push_back(c.get());
        for (const ObjectRef& child : o->Children()) {
            if (GameObject* g = child.Get()) stack.push_back(g);
        }
    }
    world_->RunCreation(all);
}

}  // namespace lapout::testing
