#pragma once

#include <cstdint>

#include "platform/core/ObjectId.h"

namespace lapout {

class World;
class GameObject;

// A non-owning handle to a scene object. It reads as gone once the object has
// been destroyed (at the end of the frame that destroyed it), whatever has been
// created in its slot since, and once its whole world is gone: a handle kept in
// a static (a singleton's instance) must never reach into a dead world.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(World* world, ObjectId id);
    explicit ObjectRef(GameObject* object);

    GameObject* Get() const;
    bool IsDestroyed() const { return Get() == nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return Get(); }
    ObjectId Id() const { return id_; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.worldSerial_ == b.worldSerial_ && a.id_ == b.id_;
    }

  private:
    static constexpr std::uint32_t kNoWorld = 0xffffffffu;
    std::uint32_t worldSerial_ = kNoWorld;
    ObjectId id_;
};

// A non-owning handle to a component. Components live exactly as long as their
// object, so the object's handle decides whether the pointer may be used.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* component);  // NOLINT(google-explicit-constructor): handles are taken everywhere

    T* Get() const { return object_.Get() != nullptr ? component_ : nullptr; }
    bool IsDestroyed() const { return Get() == nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    const ObjectRef& Object() const { return object_; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.object_ == b.object_ && a.component_ == b.component_;
    }

  private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace lapout
