#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/SceneError.h"

namespace lapout {

class AssetLibrary;
class GameObject;
class World;

// What a field reader needs while one file is being built: where it is (for
// error messages), the assets, and the objects of this file by id. References
// to objects are resolved after the whole file is built, so a field may name
// an object that comes later in the file.
class LoadContext {
  public:
    LoadContext(std::string file, World* world, AssetLibrary& assets)
        : file_(std::move(file)), world_(world), assets_(assets) {}

    const std::string& File() const { return file_; }
    World* world() const { return world_; }
    AssetLibrary& assets() const { return assets_; }

    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) const {
        throw SceneError(file_, jsonPath, what);
    }

    void AddObjectId(const std::string& id, GameObject& object, const std::string& jsonPath);
    GameObject* FindById(const std::string& id) const;

    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void ResolveDeferred();

  private:
    std::string file_;
    World* world_;
    AssetLibrary& assets_;
    std::map<std::string, GameObject*> ids_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace lapout
