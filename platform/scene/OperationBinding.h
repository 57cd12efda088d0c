#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/OperationArgument.h"

namespace lapout {

class World;

// A call that scene data binds to a control or an event: an operation of a
// component (by type name) on an object of the same file, with an optional
// argument. In a scene file:
//   {"target": "hud", "component": "UI_Transition", "operation": "LoadLevel", "argument": 3}
// "target" may be omitted for the object that carries the binding. The loader
// checks that the object has the component and the component the operation,
// taking that kind of argument.
struct OperationBinding {
    ObjectRef target;
    std::string component;
    std::string operation;
    OperationArgument argument;

    bool IsSet() const { return !operation.empty(); }
    // Calls it; false (and a log line) when the target is gone.
    bool Call(World& world) const;
};

}  // namespace lapout
