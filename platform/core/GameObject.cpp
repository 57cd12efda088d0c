#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

ObjectRef::ObjectRef(World* world, ObjectId id)
    : worldSerial_(world ? world->Serial() : kNoWorld), id_(id) {}

ObjectRef::ObjectRef(GameObject* object)
    : ObjectRef(object ? &object->world() : nullptr, object ? object->Id() : ObjectId()) {}

GameObject* ObjectRef::Get() const {
    if (worldSerial_ == kNoWorld) return nullptr;
    World* world = World::FromSerial(worldSerial_);
    return world ? world->Resolve(id_) : nullptr;
}

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    const GameObject* p = Parent();
    UpdateActiveInHierarchy(p == nullptr || p->activeInHierarchy_);
}

// The frame loop asks every component's object whether it is shown, every
// frame; the answer is kept up to date here instead of walking the parents.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = active_ && parentActive;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->OnActiveChanged(now);
    for (const ObjectRef& child : children_) {
        if (GameObject* o = child.Get()) o->UpdateActiveInHierarchy(now);
    }
}

Vec3 GameObject::PositionUnderParent() const {
    const GameObject* p = Parent();
    return p ? p->Position() + localPosition_ : localPosition_;
}

void GameObject::SetPositionUnderParent(Vec3 world) {
    const GameObject* p = Parent();
    localPosition_ = p ? world - p->Position() : world;
}

void GameObject::SetYaw(float degrees) {
    float y = std::fmod(degrees, 360.0f);
    if (y < 0.0f) y += 360.0f;
    if (y >= 360.0f) y = 0.0f;  // a tiny negative angle rounds up to 360
    yaw_ = y;
}

Vec3 GameObject::Facing() const {
    // Exact axes at the quarter turns: the wall ray and the run direction must
    // have no stray component when a runner faces right, left or the camera.
    if (yaw_ == 0.0f) return {0.0f, 0.0f, 1.0f};
    if (yaw_ == 90.0f) return {1.0f, 0.0f, 0.0f};
    if (yaw_ == 180.0f) return {0.0f, 0.0f, -1.0f};
    if (yaw_ == 270.0f) return {-1.0f, 0.0f, 0.0f};
    const double r = static_cast<double>(yaw_) * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(r)), 0.0f, static_cast<float>(std::cos(r))};
}

// A parent always lives in this object's own world: resolving the id here
// skips the handle's world lookup, which the frame loop pays per component.
// (A handle without an object has a null id, which resolves to nothing.)
GameObject* GameObject::Parent() const {
    return world_->Resolve(parent_.Id());
}

void GameObject::DetachFromParent() {
    if (GameObject* p = Parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), Handle()), siblings.end());
    }
    parent_ = ObjectRef();
}

void GameObject::SetParent(GameObject* parent) {
    for (const GameObject* p = parent; p != nullptr; p = p->Parent()) {
        if (p == this) return;  // would make a cycle; nothing moves
    }
    const Vec3 world = Position();
    DetachFromParent();
    if (parent != nullptr) {
        parent_ = parent->Handle();
        parent->children_.push_back(Handle());
    }
    SetPosition(world);
    UpdateActiveInHierarchy(parent == nullptr || parent->activeInHierarchy_);
}

int GameObject::SiblingIndex() const {
    const GameObject* p = Parent();
    if (p == nullptr) return 0;
    const auto& siblings = p->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), Handle()) -
                            siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    GameObject* p = Parent();
    if (p == nullptr) return;
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), Handle()), siblings.end());
    const auto clamped =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), Handle());
}

WorldArena* GameObject::WorldArenaOf() const {
    return world_->arena();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component,
                                    const ComponentType* type) {
    const ArenaScope inside(world_->arena());
    Component& c = *component;
    c.object_ = this;
    c.type_ = type ? type : world_->registry().TypeOf(c);
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    return c;
}

}  // namespace lapout
