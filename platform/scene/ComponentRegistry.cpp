/*
 * Keeps the table that links type names in scene files to the code that creates and fills those
 * types. NewType makes the entry, the TypeBuilder returned by Add or AddDataAsset fills it, and
 * loaders then look it up by name or by instance.
 */
#include "platform/scene/ComponentRegistry.h"

#include <stdexcept>

namespace lapout {

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::String:
            return "string";
    }
    return "?";
}

// Returns a pointer into the vector, so it holds only until another field is added to this type.
const FieldInfo* ComponentType::FindField(const std::string& field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(const std::string& operation) const {
    for (const auto& o : operations) {
        if (o.name == operation) return &o;
    }
    return nullptr;
}

ComponentType& ComponentRegistry::NewType(const std::string& name) {
    // Components and data assets share this one set of names, so neither can reuse a name of the
    // other.
    if (byName_.count(name) != 0)
        throw std::logic_error("component type registered twice: " + name);
    // Held by unique_ptr so that its address stays put when types_ grows: both lookup maps and the
    // TypeBuilder keep pointers or references to it.
    types_.push_back(std::make_unique<ComponentType>());
    ComponentType& type = *types_.back();
    type.name = name;
    byName_[name] = &type;
    return type;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    // The type recorded on the component wins. The fallback matches the exact dynamic type, so an
    // unregistered subclass of a registered component yields null.
    if (component.type() != nullptr) return component.type();
    auto it = byTypeId_.find(std::type_index(typeid(component)));
    return it == byTypeId_.end() ? nullptr : it->second;
}

nlohmann::json ComponentRegistry::Describe() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& type : types_) {
        nlohmann::json t;
        t["kind"] = type->isDataAsset ? "data asset" : "component";
        t["fields"] = nlohmann::json::array();
        for (const auto& f : type->fields) {
            nlohmann::json field = {
                {"name", f.name}, {"type", f.typeName}, {"default", f.defaultValue}};
            if (f.range) {
                // The key tells whether the lower bound itself is allowed: with a min of 0,
                // "above": 0 excludes zero and "min": 0 includes it.
                field["range"] = {{f.range->aboveMin ? "above" : "min", f.range->min},
                                  {"max", f.range->max}};
            }
            t["fields"].push_back(std::move(field));
        }
        t["operations"] = nlohmann::json::array();
        for (const auto& o : type->operations) {
            t["operations"].push_back(
                {{"name", o.name}, {"argument", ArgumentKindName(o.argument)}});
        }
        // The first push_back creates the array, so "requires" is absent for a type that needs
        // nothing, while "fields" and "operations" are present even when empty.
        for (const auto& [name, test] : type->requiredComponents) t["requires"].push_back(name);
        out[type->name] = std::move(t);
    }
    return out;
}

}  // namespace lapout
