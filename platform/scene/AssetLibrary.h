#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/scene/Assets.h"

namespace lapout {

class ComponentRegistry;

// An asset that cannot be used; the message names the asset file.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Loads assets from the assets folder once per run and keeps them for the
// whole run, so that scenes loaded later share them by reference. Paths are
// relative to the assets folder and may not leave it.
class AssetLibrary {
  public:
    AssetLibrary(std::filesystem::path root, const ComponentRegistry& registry);
    ~AssetLibrary();

    const std::filesystem::path& Root() const { return root_; }
    const ComponentRegistry& registry() const { return registry_; }

    const Material* LoadMaterial(const std::string& path);
    const SoundClip* LoadClip(const std::string& path);
    // Parses the template and checks it by building it once in a scratch world.
    const TemplateAsset* LoadTemplate(const std::string& path);
    DataAsset* LoadData(const std::string& path);

    // Reads and parses a JSON file under the root; errors name the file and
    // the line.
    nlohmann::json ReadJson(const std::string& path) const;
    // The full path of an asset, refusing absolute paths, ".." and symbolic
    // links that lead out of the assets folder.
    std::filesystem::path Resolve(const std::string& path) const;

    // What the scene builds under way share. They nest: a scene build checks
    // each new template it meets by building it, and that build does the same
    // for the templates it includes. One count over them all bounds the
    // nesting and the objects of one load, whichever file they come from.
    struct BuildCount {
        int builds = 0;           // builds under way
        int depth = 0;            // objects being built, one inside another
        std::size_t objects = 0;  // objects built since the outermost build began
    };
    BuildCount& buildCount() { return buildCount_; }
    // The most objects one load may build (SceneBuilder::kMaxObjects unless
    // lowered, as a frontend on a small device may).
    std::size_t ObjectLimit() const { return objectLimit_; }
    void SetObjectLimit(std::size_t limit) { objectLimit_ = limit; }

    const std::map<std::string, std::unique_ptr<Material>>& Materials() const { return materials_; }
    const std::map<std::string, std::unique_ptr<SoundClip>>& Clips() const { return clips_; }

  private:
    std::filesystem::path root_;
    // The root with its own links resolved, once: empty when it did not exist.
    std::filesystem::path realRoot_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::unique_ptr<TemplateAsset>> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>> data_;
    std::set<std::string> loading_;  // templates being checked, to catch cycles
    BuildCount buildCount_;
    std::size_t objectLimit_;
};

}  // namespace lapout
