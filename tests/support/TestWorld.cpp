#include "support/TestWorld.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>

#include "app/game/GameTypes.h"
#include "platform/memory/ArenaScope.h"

namespace lapout::test {

TestWorld::TestWorld(std::uint64_t seed, WorldArena* arena) {
    RegisterGameTypes(registry_);
    assets_ = std::make_unique<AssetLibrary>(LAPOUT_TEST_ASSETS, registry_);
    {
        const ArenaScope inside(arena);
        world_ = std::make_unique<World>(registry_, *assets_, seed);
    }
    world_->services().preferences = &prefs_;
    prefs_.SetTrace(&world_->trace());
    world_->trace().SetRecording(true);
}

void TestWorld::Frames(int n, double fps) {
    for (int i = 0; i < n; ++i) world_->RunFrame(1.0 / fps);
}

void TestWorld::LoadScene(const std::string& json) {
    TempDir dir;
    world_->LoadSceneFileNow(dir.Write("scene.json", json));
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("lapout-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

}  // namespace lapout::test
