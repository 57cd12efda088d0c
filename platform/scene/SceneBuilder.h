#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace lapout {

class Component;
class GameObject;
class LoadContext;
class World;
struct ComponentType;
struct TemplateAsset;

// Builds scene objects from their JSON description (see docs/scene-format.md).
// It only builds: no handler runs. The caller runs the creation handlers of
// Created() once the whole build has succeeded, and frees Built() when it
// throws halfway.
class SceneBuilder {
  public:
    // Objects may nest this deep, counting the objects inside the templates
    // they use: deeper would only be a chain of templates meant to exhaust
    // the stack.
    static constexpr int kMaxNesting = 64;
    // One load may build this many objects, every copy of every template
    // included: a template that includes another twice, a few levels down,
    // would otherwise expand to millions. The largest scene the benchmarks
    // load, 20,000 runners, has 100,000 objects.
    static constexpr std::size_t kMaxObjects = 250'000;

    explicit SceneBuilder(World& world) : world_(world) {}

    // A scene document: {"objects": [...], "gravity": [x, y, z]}.
    void BuildScene(const nlohmann::json& doc, const std::string& file);
    // A copy of a template; its root is returned.
    GameObject& BuildTemplate(const TemplateAsset& tmpl,
                              std::optional<Vec3> position = std::nullopt,
                              std::optional<float> yaw = std::nullopt);

    const std::vector<ObjectRef>& Roots() const { return roots_; }
    // Handles to everything built so far, also after a failure halfway.
    std::vector<ObjectRef> Built() const;
    // Every object built, parents before children.
    const std::vector<GameObject*>& Objects() const { return objects_; }
    const std::vector<Component*>& Created() const { return created_; }

  private:
    GameObject& BuildObject(const nlohmann::json& j, const std::string& path, LoadContext& ctx,
                            GameObject* parent);
    void ApplyComponent(GameObject& object, const nlohmann::json& j, const std::string& path,
                        LoadContext& ctx);
    void CheckObjects(const LoadContext& ctx) const;

    World& world_;
    std::vector<ObjectRef> roots_;
    std::vector<GameObject*> objects_;
    std::vector<std::string> objectPaths_;
    std::vector<Component*> created_;
};

}  // namespace lapout
