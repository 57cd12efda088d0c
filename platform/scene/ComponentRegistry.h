#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Assets.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/FieldRange.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/OperationArgument.h"

namespace lapout {

class World;

// One tunable: its name in scene files, its type, its code default, and how
// to read it into an instance (a component or a data asset).
struct FieldInfo {
    std::string name;
    std::string typeName;
    nlohmann::json defaultValue;
    std::optional<FieldRange> range;
    std::function<void(void* instance, const nlohmann::json&, LoadContext&,
                       const std::string& path)>
        read;
};

// One public operation that scene data may call by name.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(void* instance, const OperationArgument&)> call;
};

// A component type (or data asset type) as scene files see it.
struct ComponentType {
    std::string name;
    bool isDataAsset = false;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataAsset>()> createDataAsset;
    // void* of the right type for FieldInfo::read from a base pointer.
    std::function<void*(Component*)> castComponent;
    std::function<void*(DataAsset*)> castDataAsset;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Components the same object must carry, by type name, with their test.
    std::vector<std::pair<std::string, std::function<bool(const GameObject&)>>> requiredComponents;

    const FieldInfo* FindField(const std::string& field) const;
    const OperationInfo* FindOperation(const std::string& operation) const;
};

// Declares one type's tunables and operations in one place:
//   registry.Add<CharacterMovement>("CharacterMovement")
//       .Field("moveSpeed", &CharacterMovement::moveSpeed)
//       .Operation("Jump", &CharacterMovement::Jump);
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        T defaults{};
        FieldInfo info;
        info.name = name;
        info.typeName = FieldCodec<M>::TypeName();
        info.defaultValue = FieldCodec<M>::Default(defaults.*member);
        info.read = [member](void* instance, const nlohmann::json& j, LoadContext& ctx,
                             const std::string& path) {
            FieldCodec<M>::Read(j, static_cast<T*>(instance)->*member, ctx, path);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    // A number tunable (float or vector) whose scene values must lie in `range`.
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member, FieldRange range) {
        static_assert(std::is_same_v<M, float> || std::is_same_v<M, Vec3>,
                      "ranges are for numbers");
        Field(name, member);
        FieldInfo& info = type_.fields.back();
        info.range = range;
        info.read = [member, range](void* instance, const nlohmann::json& j, LoadContext& ctx,
                                    const std::string& path) {
            M& out = static_cast<T*>(instance)->*member;
            FieldCodec<M>::Read(j, out, ctx, path);
            range.Check(out, ctx, path);
        };
        return *this;
    }

    // An enumeration written in scene files by name or by its integer value.
    template <class E>
    TypeBuilder& EnumField(const std::string& name, E T::*member,
                           std::vector<std::pair<std::string, E>> values) {
        static_assert(std::is_enum_v<E>);
        T defaults{};
        FieldInfo info;
        info.name = name;
        info.typeName = "enum";
        for (const auto& [n, v] : values) {
            if (v == defaults.*member) info.defaultValue = n;
            info.typeName += (info.typeName == "enum" ? " " : "|") + n;
        }
        info.read = [member, values](void* instance, const nlohmann::json& j, LoadContext& ctx,
                                     const std::string& path) {
            E& out = static_cast<T*>(instance)->*member;
            if (j.is_string()) {
                for (const auto& [n, v] : values) {
                    if (n == j.get<std::string>()) {
                        out = v;
                        return;
                    }
                }
                ctx.Fail(path, "unknown value \"" + j.get<std::string>() + "\"");
            }
            if (j.is_number_integer()) {
                std::int32_t raw = 0;
                FieldCodec<std::int32_t>::Read(j, raw, ctx, path);
                out = static_cast<E>(raw);  // stored as a 32-bit integer; any value is kept
                return;
            }
            ctx.Fail(path, "expected a name or an integer");
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    TypeBuilder& Operation(const std::string& name, void (T::*method)()) {
        type_.operations.push_back(
            {name, ArgumentKind::None,
             [method](void* i, const OperationArgument&) { (static_cast<T*>(i)->*method)(); }});
        return *this;
    }
    TypeBuilder& Operation(const std::string& name, void (T::*method)(std::int32_t)) {
        type_.operations.push_back(
            {name, ArgumentKind::Int, [method](void* i, const OperationArgument& a) {
                 (static_cast<T*>(i)->*method)(std::get<std::int32_t>(a.value));
             }});
        return *this;
    }
    TypeBuilder& Operation(const std::string& name, void (T::*method)(const std::string&)) {
        type_.operations.push_back(
            {name, ArgumentKind::String, [method](void* i, const OperationArgument& a) {
                 (static_cast<T*>(i)->*method)(std::get<std::string>(a.value));
             }});
        return *this;
    }

    // The object that carries T must also carry R; the loader reports an
    // object that lacks it, by name, instead of a crash in a frame.
    template <class R>
    TypeBuilder& Requires(const std::string& requiredTypeName) {
        type_.requiredComponents.emplace_back(
            requiredTypeName, [](const GameObject& o) { return o.GetComponent<R>() != nullptr; });
        return *this;
    }

  private:
    ComponentType& type_;
};

// A rule over a whole scene after it is built, for what no single object can
// check (a tag that needs a component, a scene that needs a referee).
// Returns an error message, or nothing when the scene is sound.
using SceneRule =
    std::function<std::optional<std::string>(const std::vector<GameObject*>& sceneObjects)>;
// A rule over every object built from a file, scenes and template copies alike.
using ObjectRule = std::function<std::optional<std::string>(const GameObject&)>;

// Every type that scene files can name.
class ComponentRegistry {
  public:
    template <class T>
    TypeBuilder<T> Add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType& type = NewType(name);
        type.createComponent = [] { return std::make_unique<T>(); };
        type.castComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        byTypeId_[std::type_index(typeid(T))] = &type;
        return TypeBuilder<T>(type);
    }

    template <class T>
    TypeBuilder<T> AddDataAsset(const std::string& name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        ComponentType& type = NewType(name);
        type.isDataAsset = true;
        type.createDataAsset = [] { return std::make_unique<T>(); };
        type.castDataAsset = [](DataAsset* d) -> void* { return static_cast<T*>(d); };
        return TypeBuilder<T>(type);
    }

    void AddSceneRule(SceneRule rule) { sceneRules_.push_back(std::move(rule)); }
    void AddObjectRule(ObjectRule rule) { objectRules_.push_back(std::move(rule)); }

    const ComponentType* Find(const std::string& name) const;
    // The registered type of a component instance, by its dynamic type.
    const ComponentType* TypeOf(const Component& component) const;
    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }
    const std::vector<SceneRule>& SceneRules() const { return sceneRules_; }
    const std::vector<ObjectRule>& ObjectRules() const { return objectRules_; }

    // The table of every type's tunables and operations, for documentation
    // and `lapout --list-components`.
    nlohmann::json Describe() const;

  private:
    ComponentType& NewType(const std::string& name);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, ComponentType*> byName_;
    std::map<std::type_index, ComponentType*> byTypeId_;
    std::vector<SceneRule> sceneRules_;
    std::vector<ObjectRule> objectRules_;
};

}  // namespace lapout
