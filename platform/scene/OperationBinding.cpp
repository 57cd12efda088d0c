/*
 * Reads calls bound in scene data and carries them out by name at run time. Read checks at once
 * what the type tables can tell: the component type, its operation and the kind of argument. A
 * named target is looked up in a deferred resolver, and a binding without one is left to
 * CheckAgainstOwner. Call finds the object and component afresh each time, because either may have
 * changed since loading, and then hands over to World::Invoke.
 */
#include "platform/scene/OperationBinding.h"

#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"

namespace lapout {

namespace {

// Any other key is an error, so a misspelt "argument" cannot pass as a call without one. "comment"
// is accepted and not read.
const std::set<std::string> kBindingKeys = {"target", "component", "operation", "argument",
                                            "comment"};

// Compares exact registered names and returns the first match in component order, or null. Loading
// and calling share this search, so they apply the same test.
Component* FindComponentNamed(const GameObject& object, const std::string& typeName,
                              const ComponentRegistry& registry) {
    for (const auto& c : object.Components()) {
        const ComponentType* type = registry.TypeOf(*c);
        if (type != nullptr && type->name == typeName) return c.get();
    }
    return nullptr;
}

std::string Describe(const OperationBinding& b) {
    return b.component + "." + b.operation;
}

}  // namespace

bool OperationBinding::Call(World& world) const {
    if (TargetsOwner()) {
        world.diagnostics().Info("Call of " + Describe(*this) +
                                 " skipped: it names no target object");
        return false;
    }
    GameObject* object = target.Get();
    if (object == nullptr) {
        world.diagnostics().Info("Call of " + Describe(*this) + " skipped: its target is gone");
        return false;
    }
    // The target is known to be alive here. The other overload fetches it again from the binding
    // and does not use the owner passed.
    return Call(world, *object);
}

bool OperationBinding::Call(World& world, GameObject& owner) const {
    GameObject* object = &owner;
    if (!TargetsOwner()) {
        object = target.Get();
        if (object == nullptr) {
            world.diagnostics().Info("Call of " + Describe(*this) + " skipped: its target is gone");
            return false;
        }
    }
    // The local variable hides the member of the same name, hence this->component for the type
    // name.
    Component* component = FindComponentNamed(*object, this->component, world.registry());
    if (component == nullptr) {
        world.diagnostics().Info("Call of " + Describe(*this) + " skipped: object \"" +
                                 object->Name() + "\" has no " + this->component);
        return false;
    }
    return world.Invoke(*component, operation, argument);
}

void OperationBinding::CheckAgainstOwner(const GameObject& owner,
                                         const ComponentRegistry& registry) const {
    // An unset binding calls nothing, and one with a target was checked by the resolver that Read
    // deferred.
    if (!IsSet() || !TargetsOwner()) return;
    if (FindComponentNamed(owner, component, registry) == nullptr) {
        // No LoadContext is at hand here, so the error uses the file and path that Read stored in
        // the binding.
        throw SceneError(file, jsonPath + "/component",
                         "object \"" + owner.Name() + "\" carries this call but no " + component);
    }
}

nlohmann::json FieldCodec<OperationBinding>::Default(const OperationBinding& b) {
    if (!b.IsSet()) return nullptr;
    // Pairs that begin with a string make a JSON object here, not an array. The target is left
    // out, as a handle carries no scene id.
    nlohmann::json out = {{"component", b.component}, {"operation", b.operation}};
    if (const auto* i = std::get_if<std::int32_t>(&b.argument.value)) out["argument"] = *i;
    if (const auto* s = std::get_if<std::string>(&b.argument.value)) out["argument"] = *s;
    return out;
}

void FieldCodec<OperationBinding>::Read(const nlohmann::json& j, OperationBinding& out,
                                        LoadContext& ctx, const std::string& path) {
    // Starting from an empty binding lets null clear a call. It also keeps an instance from
    // inheriting parts of its template's call: if the template passed 3 and the new entry has no
    // argument, none is passed.
    out = OperationBinding();
    if (j.is_null()) return;
    if (!j.is_object()) {
        ctx.Fail(path, "expected {\"component\": \"Type\", \"operation\": \"Name\", ...}");
    }
    for (const auto& [key, value] : j.items()) {
        if (kBindingKeys.count(key) == 0) ctx.Fail(path + "/" + key, "unknown key \"" + key + "\"");
    }
    if (!j.contains("component")) ctx.Fail(path, "a call needs \"component\"");
    if (!j.contains("operation")) ctx.Fail(path, "a call needs \"operation\"");
    // Indexing a const JSON object requires the key to exist, so the two contains checks must come
    // first.
    FieldCodec<std::string>::Read(j["component"], out.component, ctx, path + "/component");
    FieldCodec<std::string>::Read(j["operation"], out.operation, ctx, path + "/operation");
    if (out.operation.empty()) ctx.Fail(path + "/operation", "empty operation name");
    // A null argument counts as none given, so the kind stays None.
    if (j.contains("argument") && !j["argument"].is_null()) {
        const nlohmann::json& a = j["argument"];
        if (a.is_number_integer()) {
            std::int32_t i = 0;
            FieldCodec<std::int32_t>::Read(a, i, ctx, path + "/argument");
            out.argument = OperationArgument(i);
        } else if (a.is_string()) {
            out.argument = OperationArgument(a.get<std::string>());
        } else {
            ctx.Fail(path + "/argument", "expected an integer or a string");
        }
    }
    out.file = ctx.File();
    out.jsonPath = path;

    // The type and its operation are known now; the target only once the file is built.
    const ComponentType* type = ctx.assets().registry().Find(out.component);
    // Data asset types sit in the same registry but cannot be carried by an object.
    if (type == nullptr || type->isDataAsset) {
        ctx.Fail(path + "/component", "unknown component \"" + out.component + "\"");
    }
    const OperationInfo* op = type->FindOperation(out.operation);
    if (op == nullptr) {
        ctx.Fail(path + "/operation",
                 out.component + " has no operation \"" + out.operation + "\"");
    }
    // Kind is the variant's index, so ArgumentKind must keep the order of the variant's types. The
    // argument 3 is held at index 1, which is Int, and is refused by an operation that takes a
    // String.
    if (op->argument != out.argument.Kind()) {
        ctx.Fail(path + "/argument", Describe(out) + " takes " + ArgumentKindName(op->argument) +
                                         ", not " + ArgumentKindName(out.argument.Kind()));
    }

    if (!j.contains("target") || j["target"].is_null()) return;
    if (!j["target"].is_string()) ctx.Fail(path + "/target", "expected the id of an object");
    const std::string id = j["target"].get<std::string>();
    // Captures the binding by reference, so it must not move before ResolveDeferred. The component
    // name is read from it at that time.
    ctx.Defer([&out, &ctx, id, path] {
        GameObject* object = ctx.FindById(id);
        if (object == nullptr) {
            ctx.Fail(path + "/target", "no object with id \"" + id + "\" in this file");
        }
        if (FindComponentNamed(*object, out.component, ctx.assets().registry()) == nullptr) {
            ctx.Fail(path + "/component", "object \"" + id + "\" has no " + out.component);
        }
        out.target = object->Handle();
    });
}

}  // namespace lapout
