/*
 * Passes a component's timed work to its world's scheduler. world() goes through object_, which is
 * null until AddComponent sets it, so a constructor must not call these.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void Component::StartRoutine(Routine routine) {
    world().scheduler().Start(*this, std::move(routine), world().Time());
}

void Component::InvokeRepeating(const std::string& operation, float firstDelay, float interval) {
    world().scheduler().StartRepeating(*this, operation, world().Time(), firstDelay, interval);
}

void Component::CancelInvoke(const std::string& operation) {
    world().scheduler().StopRepeating(*this, operation);
}

}  // namespace lapout
