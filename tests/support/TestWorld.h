#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout::test {

// A world with every game type registered, the shipped assets, an in-memory
// preference store and the trace recorded. Tests build objects in code or
// load short scene files from a TempDir.
class TestWorld {
  public:
    // With `arena`, the world lives in it (and can be saved and restored).
    explicit TestWorld(std::uint64_t seed = 1, WorldArena* arena = nullptr);
    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    MemoryPreferenceStore& prefs() { return prefs_; }
    ComponentRegistry& registry() { return registry_; }
    AssetLibrary& assets() { return *assets_; }

    // Runs `n` frames of 1/fps seconds.
    void Frames(int n, double fps = 60.0);
    // Loads a scene given as JSON text (written to a temporary file).
    void LoadScene(const std::string& json);

  private:
    ComponentRegistry registry_;
    std::unique_ptr<AssetLibrary> assets_;
    MemoryPreferenceStore prefs_;
    std::unique_ptr<World> world_;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes a file under the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

}  // namespace lapout::test
