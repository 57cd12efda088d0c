#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.h"

namespace lapout {

struct ComponentType;

// Assets are loaded once per run by the AssetLibrary and shared by reference:
// every renderer that shows a material points at the same Material.
struct Material {
    std::string path;  // relative to the assets root, e.g. "materials/red.json"
    std::string name;
    Color color;
};

struct SoundClip {
    std::string path;  // e.g. "sounds/jump1.wav"
    std::string name;
    float lengthSeconds = 0.0f;
};

// A stored object tree that can be copied into a scene.
struct TemplateAsset {
    std::string path;     // e.g. "templates/runner.json"
    nlohmann::json root;  // the object description
};

// A stored object authored outside any scene, with fields like a component's.
class DataAsset {
  public:
    virtual ~DataAsset() = default;
    const std::string& Path() const { return path_; }
    const ComponentType* Type() const { return type_; }

  private:
    friend class AssetLibrary;
    std::string path_;
    const ComponentType* type_ = nullptr;
};

}  // namespace lapout
