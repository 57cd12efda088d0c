#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lapout {

class GameObject;
class World;
class Collider;
struct ComponentType;

// Base of everything attached to a scene object. The engine calls the
// handlers at fixed points of the frame (see World::RunFrame for the order).
// A component never outlives its object and is never moved: pointers to it
// stay valid while its object lives, and Ref<T> tells when that ends.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    // Through the object (inline, in GameObject.h).
    World& world() const;
    const ComponentType* type() const { return type_; }

    // Engine-internal: bind to engine systems (physics, renderers) before any
    // creation handler of the same batch runs, so that those handlers find a
    // fully attached scene.
    virtual void OnAttach() {}
    // Engine-internal: the object is about to be freed.
    virtual void OnDetach() {}
    // Engine-internal: the object, or one above it, was shown or hidden.
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}

    // After the whole scene (or template copy) is built and its references resolved.
    virtual void OnCreate() {}
    // Once, before the component's first every-frame call.
    virtual void OnFirstFrame() {}
    // A component that does not override this is dropped from the per-frame
    // walk after its first call, so that colliders, renderers and widgets cost
    // nothing each frame.
    virtual void OnFrame() { wantsFrames_ = false; }
    // This object's collider entered another's trigger, or another collider entered ours.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    bool HasStarted() const { return started_; }

  protected:
    // For a component whose OnFrame has found it will never have anything to
    // do: no frame handler call follows.
    void StopFrames() { wantsFrames_ = false; }

    // Starts a timed routine owned by this component: it runs to its first
    // wait at once and dies with this component's object.
    void StartRoutine(Routine routine);
    // Calls the registered operation `operation` of this component after
    // `firstDelay` seconds of game time and then every `interval` seconds.
    void InvokeRepeating(const std::string& operation, float firstDelay, float interval);
    void CancelInvoke(const std::string& operation);

  private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool started_ = false;
    bool wantsFrames_ = true;
};

}  // namespace lapout
