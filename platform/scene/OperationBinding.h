#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/OperationArgument.h"

namespace lapout {

class ComponentRegistry;
class GameObject;
class World;

// A call that scene data binds to a control or an event: an operation of a
// component (by type name) on an object of the same file, with an optional
// argument. In a scene file:
//   {"target": "hud", "component": "UI_Transition", "operation": "LoadLevel", "argument": 3}
// "target" may be omitted for the object that carries the binding. The loader
// checks that the object has the component and the component the operation,
// taking that kind of argument.
//
// An omitted target stays unset in `target`: the carrier passes its own object
// to Call, and the loader checks such bindings against the carrier once the
// whole file is built (CheckAgainstOwner, from an object rule), because a
// field reader does not know which object it is reading for.
struct OperationBinding {
    ObjectRef target;  // unset: the object that carries the binding
    std::string component;
    std::string operation;
    OperationArgument argument;
    // Where the binding was read from, for errors found after the field was read.
    std::string file;
    std::string jsonPath;

    bool IsSet() const { return !operation.empty(); }
    bool TargetsOwner() const { return target.Id().IsNull(); }

    // Calls it; false (and a log line) when the target is gone, lacks the
    // component, or the component refuses the call. A binding without a target
    // has nobody to call through this overload.
    bool Call(World& world) const;
    // As above; a binding without a target calls on `owner`.
    bool Call(World& world, GameObject& owner) const;

    // Throws a SceneError naming jsonPath when `owner` cannot take this call.
    // Used for bindings that target their carrier; others are checked as read.
    void CheckAgainstOwner(const GameObject& owner, const ComponentRegistry& registry) const;
};

template <>
struct FieldCodec<OperationBinding> {
    static std::string TypeName() { return "call"; }
    static nlohmann::json Default(const OperationBinding& b);
    static void Read(const nlohmann::json& j, OperationBinding& out, LoadContext& ctx,
                     const std::string& path);
};

}  // namespace lapout
