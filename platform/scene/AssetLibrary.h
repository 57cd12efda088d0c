#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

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
    // The full path of an asset, refusing absolute paths and "..".
    std::filesystem::path Resolve(const std::string& path) const;

    const std::map<std::string, std::unique_ptr<Material>>& Materials() const { return materials_; }
    const std::map<std::string, std::unique_ptr<SoundClip>>& Clips() const { return clips_; }

private:
    std::filesystem::path root_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::unique_ptr<TemplateAsset>> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>> data_;
    std::set<std::string> loading_;  // templates being checked, to catch cycles
};

}  // namespace lapout
