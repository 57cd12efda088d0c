/*
 * Converts scene JSON into C++ fields and code defaults into JSON, with one FieldCodec
 * specialisation per supported type. Read checks the kind of the JSON value first and reports a
 * mismatch through LoadContext::Fail, which throws, so nothing after a failed check runs. Vectors
 * and lists hand their elements to the element codec and extend the JSON path by the index. Assets
 * are fetched from the AssetLibrary during Read, while references to objects wait for
 * LoadContext::ResolveDeferred. A reference field must therefore stay at the same address from
 * Read until then.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/Assets.h"
#include "platform/scene/LoadContext.h"

namespace lapout {

// How a tunable of a given C++ type is read from a scene file. Every codec
// names its type for the component table and turns a code default into JSON.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static nlohmann::json Default(bool v) { return v; }
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx,
                     const std::string& path) {
        // Nothing is converted: 0, 1 and the quoted word "true" are all refused.
        if (!j.is_boolean()) ctx.Fail(path, "expected true or false");
        out = j.get<bool>();
    }
};

template <>
struct FieldCodec<std::int32_t> {
    static std::string TypeName() { return "int"; }
    static nlohmann::json Default(std::int32_t v) { return v; }
    static void Read(const nlohmann::json& j, std::int32_t& out, LoadContext& ctx,
                     const std::string& path) {
        // The test is on how the number is written: 3 passes, 3.0 is stored as floating point and
        // is refused.
        if (!j.is_number_integer()) ctx.Fail(path, "expected an integer");
        // Read in 64 bits first, so that 3000000000 is still itself when compared with the limits
        // and is refused instead of wrapping to a negative int.
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            ctx.Fail(path, "integer out of the 32-bit range");
        }
        out = static_cast<std::int32_t>(v);
    }
};

template <>
struct FieldCodec<float> {
    static std::string TypeName() { return "float"; }
    static nlohmann::json Default(float v) { return v; }
    static void Read(const nlohmann::json& j, float& out, LoadContext& ctx,
                     const std::string& path) {
        // Integers count as numbers here, so a scene may write 5 for 5.0.
        if (!j.is_number()) ctx.Fail(path, "expected a number");
        // A number beyond the float range would silently become infinite.
        const double v = j.get<double>();
        // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it stops
        // here. The negated form also refuses NaN, for which every ordered comparison is false.
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            ctx.Fail(path, "number out of the 32-bit float range");
        }
        out = static_cast<float>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "string"; }
    static nlohmann::json Default(const std::string& v) { return v; }
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_string()) ctx.Fail(path, "expected a string");
        out = j.get<std::string>();
    }
};

namespace detail {
// Fills out[0] to out[n-1], so the caller must supply room for n floats. The length must match
// exactly: a missing axis is an error, not a zero. A bad second element of "/position" is reported
// at "/position/1". On failure some elements may already be written, which is why callers pass a
// local array.
inline void ReadFloats(const nlohmann::json& j, float* out, std::size_t n, LoadContext& ctx,
                       const std::string& path, const char* shape) {
    if (!j.is_array() || j.size() != n) ctx.Fail(path, std::string("expected ") + shape);
    for (std::size_t i = 0; i < n; ++i)
        FieldCodec<float>::Read(j[i], out[i], ctx, path + "/" + std::to_string(i));
}
}  // namespace detail

template <>
struct FieldCodec<Vec3> {
    static std::string TypeName() { return "vec3"; }
    // Plain numbers in braces make a JSON array, the same shape Read accepts.
    static nlohmann::json Default(Vec3 v) { return {v.x, v.y, v.z}; }
    static void Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx,
                     const std::string& path) {
        float f[3];
        detail::ReadFloats(j, f, 3, ctx, path, "[x, y, z]");
        // Reached only when all three numbers are good, so a failed read leaves the field as it
        // was.
        out = {f[0], f[1], f[2]};
    }
};

template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "color"; }
    static nlohmann::json Default(Color c) { return {c.r, c.g, c.b, c.a}; }
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx,
                     const std::string& path) {
        float f[4];
        // Alpha has no default: a color of three numbers is refused.
        detail::ReadFloats(j, f, 4, ctx, path, "[r, g, b, a]");
        out = {f[0], f[1], f[2], f[3]};
    }
};

// An object of the same file, named by its "id".
template <>
struct FieldCodec<ObjectRef> {
    static std::string TypeName() { return "object"; }
    // The argument is ignored, since a default set in code has no id in a scene file to be named
    // by.
    static nlohmann::json Default(const ObjectRef&) { return nullptr; }
    static void Read(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx,
                     const std::string& path) {
        // An explicit null clears the reference, which lets a template instance drop one that its
        // template had set.
        if (j.is_null()) {
            out = ObjectRef();
            return;
        }
        if (!j.is_string()) ctx.Fail(path, "expected the id of an object");
        const std::string id = j.get<std::string>();
        // The id and path are copied because both locals end with this call, while the field and
        // the context are captured by reference and must outlive the resolver. Until it runs, the
        // field keeps its previous value.
        ctx.Defer([&out, &ctx, id, path] {
            GameObject* o = ctx.FindById(id);
            if (o == nullptr) ctx.Fail(path, "no object with id \"" + id + "\" in this file");
            out = o->Handle();
        });
    }
};

// A component of type T on an object of the same file.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() { return "component"; }
    static nlohmann::json Default(const Ref<T>&) { return nullptr; }
    // Takes the id of the object, not of the component, and picks the component by T once the file
    // is built.
    static void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx,
                     const std::string& path) {
        if (j.is_null()) {
            out = Ref<T>();
            return;
        }
        if (!j.is_string()) ctx.Fail(path, "expected the id of an object");
        const std::string id = j.get<std::string>();
        ctx.Defer([&out, &ctx, id, path] {
            GameObject* o = ctx.FindById(id);
            if (o == nullptr) ctx.Fail(path, "no object with id \"" + id + "\" in this file");
            // The component can only be looked for now, because at Read time the named object may
            // not have been created or given its components.
            T* c = o->GetComponent<T>();
            if (c == nullptr)
                ctx.Fail(path, "object \"" + id + "\" lacks the component this field needs");
            out = Ref<T>(c);
        });
    }
};

namespace detail {
// These are named arrays because a string literal cannot be a template argument. Being inline,
// each is one object across all source files, so the codec types built from them agree everywhere.
inline constexpr char kMaterial[] = "material";
inline constexpr char kClip[] = "clip";
inline constexpr char kSoundClip[] = "sound clip";
inline constexpr char kTemplate[] = "template";

// Assets named by their path under the assets folder, loaded once and shared.
// `Name` is the field type's name, `What` what the asset is called in errors.
template <class A, const A* (AssetLibrary::*Load)(const std::string&), const char* Name,
          const char* What>
struct AssetPathCodec {
    static std::string TypeName() { return Name; }
    // Gives back the path that Read would load, or null for no asset.
    static nlohmann::json Default(const A* a) {
        return a ? nlohmann::json(a->path) : nlohmann::json();
    }
    static void Read(const nlohmann::json& j, const A*& out, LoadContext& ctx,
                     const std::string& path) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail(path, std::string("expected a ") + What + " path");
        // The loader's error knows nothing of the field that asked, so it is rethrown with the
        // scene file and JSON path of that field.
        try {
            // Load is a member function pointer fixed by the template argument, so each asset type
            // goes to its own loader through this one line.
            out = (ctx.assets().*Load)(j.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Fail(path, e.what());
        }
    }
};
}  // namespace detail

template <>
struct FieldCodec<const Material*> : detail::AssetPathCodec<Material, &AssetLibrary::LoadMaterial,
                                                            detail::kMaterial, detail::kMaterial> {
};

// The two names differ here: the table lists the type as "clip", while the error reads "expected a
// sound clip path".
template <>
struct FieldCodec<const SoundClip*> : detail::AssetPathCodec<SoundClip, &AssetLibrary::LoadClip,
                                                             detail::kClip, detail::kSoundClip> {};

template <>
struct FieldCodec<const TemplateAsset*>
    : detail::AssetPathCodec<TemplateAsset, &AssetLibrary::LoadTemplate, detail::kTemplate,
                             detail::kTemplate> {};

// A shared data asset of type T (a DataAsset subclass), by path.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    // The same name serves every DataAsset subclass; which one a field needs is checked in Read.
    static std::string TypeName() { return "data"; }
    static nlohmann::json Default(const T* d) {
        return d ? nlohmann::json(d->Path()) : nlohmann::json();
    }
    static void Read(const nlohmann::json& j, T*& out, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail(path, "expected a data asset path");
        DataAsset* asset = nullptr;
        try {
            asset = ctx.assets().LoadData(j.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Fail(path, e.what());
        }
        // LoadData returns the base type, so the cast is what ties the file to this field: a path
        // to a data asset of another subclass gives null and fails below.
        out = dynamic_cast<T*>(asset);
        if (out == nullptr) ctx.Fail(path, "data asset is of another type");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    // Nests with the element type: a list of vectors is "list of vec3".
    static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
    static nlohmann::json Default(const std::vector<T>& v) {
        // Starting from array() makes an empty list come out as [] and not as null.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<T>::Default(e));
        return out;
    }
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx,
                     const std::string& path) {
        if (!j.is_array()) ctx.Fail(path, "expected a list");
        // Sized first: deferred reference resolvers keep pointers to the elements.
        out.clear();
        // The elements are new, so the JSON list replaces the old one whole: three entries set by
        // a template and one given by the instance leave one. Resizing the list again before
        // ResolveDeferred would leave the resolvers with dangling references.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldCodec<T>::Read(j[i], out[i], ctx, path + "/" + std::to_string(i));
        }
    }
};

}  // namespace lapout
