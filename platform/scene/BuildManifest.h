#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lapout {

class AssetLibrary;

// The scenes of the build by build index: {"scenes": ["scenes/menu.json", ...]}.
class BuildManifest {
  public:
    // Reads a manifest file; its scene paths are relative to the assets folder.
    static BuildManifest Load(AssetLibrary& assets, const std::string& path);

    bool Has(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < scenes_.size();
    }
    // Full path of the scene file of a build index (Has must hold).
    const std::string& ScenePath(std::int32_t index) const {
        return scenes_[static_cast<std::size_t>(index)];
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(scenes_.size()); }
    void Add(std::string fullPath) { scenes_.push_back(std::move(fullPath)); }

  private:
    std::vector<std::string> scenes_;
};

}  // namespace lapout
