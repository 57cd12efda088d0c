#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"
#include "platform/core/Ref.h"
#include "platform/memory/ArenaScope.h"

namespace lapout {

class WorldArena;

// A scene object: name, tag, active flag, transform, parent and children,
// components. Owned by the World; everything else holds ObjectRef or Ref<T>.
//
// Transform: the position is kept relative to the parent (translation only),
// so children follow their parent; yaw and scale are the object's own.
class GameObject {
  public:
    GameObject(World& world, ObjectId id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    ObjectId Id() const { return id_; }
    ObjectRef Handle() const { return ObjectRef(world_, id_); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    // Show or hide the object together with everything below it.
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    // Inline for the usual case, an object at the root, read and placed
    // several times a frame for every runner.
    Vec3 Position() const { return parent_.Id().IsNull() ? localPosition_ : PositionUnderParent(); }
    void SetPosition(Vec3 world) {
        if (parent_.Id().IsNull()) {
            localPosition_ = world;
        } else {
            SetPositionUnderParent(world);
        }
    }
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local) { localPosition_ = local; }
    // Degrees about the vertical axis, always read back in [0, 360); a value
    // set in that range (90, 270, 180) reads back exactly.
    float Yaw() const { return yaw_; }
    void SetYaw(float degrees);
    // Unit vector of the yaw: 90 is +x, 270 is -x, 180 is -z.
    Vec3 Facing() const;
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }

    GameObject* Parent() const;
    // Attach under `parent` (nullptr: to the root), keeping the world position.
    void SetParent(GameObject* parent);
    const std::vector<ObjectRef>& Children() const { return children_; }
    int SiblingIndex() const;
    // Move among the siblings: 0 is first; the others keep their order.
    void SetSiblingIndex(int index);

    bool IsPersistent() const { return persistent_; }
    bool IsMarkedForDestruction() const { return markedForDestruction_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds an already-constructed component (the scene loader builds by type name).
    Component& AddComponent(std::unique_ptr<Component> component, const ComponentType* type);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The arena the object's world lives in, or nullptr.
    WorldArena* WorldArenaOf() const;

    template <class T>
    T* GetComponent() const;
    // Depth-first, this object first, children in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  private:
    friend class World;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    void DetachFromParent();
    Vec3 PositionUnderParent() const;
    void SetPositionUnderParent(Vec3 world);
    void UpdateActiveInHierarchy(bool parentActive);

    World* world_;
    ObjectId id_;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ here and on every parent
    bool persistent_ = false;
    bool markedForDestruction_ = false;
    Vec3 localPosition_;
    float yaw_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    ObjectRef parent_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline World& Component::world() const {
    return object_->world();
}

template <class T>
Ref<T>::Ref(T* component)
    : object_(component ? component->gameObject().Handle() : ObjectRef()), component_(component) {}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    // Added from outside the frame loop too (a headless autoplay): the
    // component is the world's all the same.
    const ArenaScope inside(WorldArenaOf());
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponent(std::move(component), nullptr);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !active_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const ObjectRef& child : children_) {
        if (const GameObject* o = child.Get()) {
            o->CollectInChildren(out, includeInactive, firstOnly);
            if (firstOnly && !out.empty()) return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

}  // namespace lapout
