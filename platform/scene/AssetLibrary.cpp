/*
 * Turns asset paths into shared objects, reading each file on its first use and answering later
 * requests from a map. The four loaders follow one course: look in the cache, resolve and read the
 * file, check it, and store the result only once it is complete, so a failed load leaves no entry
 * and the next request tries again. Paths go through Resolve before a file is opened. Templates
 * and data assets can lead back into the loaders, because building a template runs a scene build
 * against this same library.
 */
#include "platform/scene/AssetLibrary.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/io/FileAccess.h"
#include "platform/memory/ArenaPause.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SoundFile.h"

namespace lapout {

namespace {

// "sounds/jump1.wav" gives "jump1": the folder and the last extension are dropped.
std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

AssetLibrary::AssetLibrary(std::filesystem::path root, const ComponentRegistry& registry)
    : root_(std::move(root)), registry_(registry), objectLimit_(SceneBuilder::kMaxObjects) {
    // The error_code overload keeps a missing root from throwing here. The path is cleared on
    // failure because Resolve takes an empty realRoot_ as the sign to check against root_ instead.
    std::error_code ec;
    realRoot_ = std::filesystem::canonical(root_, ec);
    if (ec) realRoot_.clear();
}

AssetLibrary::~AssetLibrary() = default;

std::filesystem::path AssetLibrary::Resolve(const std::string& path) const {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute())
        throw AssetError(path + ": asset paths are relative to the assets folder");
    // Compared part by part, so a file named "a..b.json" passes, while "materials/../red.json" is
    // refused even though it would end up inside the folder.
    for (const auto& part : p) {
        if (part == "..") throw AssetError(path + ": asset paths may not leave the assets folder");
    }
    // A symbolic link inside the folder may not lead out of it either.
    // A root that did not exist yet when the library was made is looked up
    // each time, until it does.
    const bool inside =
        realRoot_.empty() ? StaysInside(root_, p) : StaysInsideRealRoot(realRoot_, p);
    if (!inside) {
        throw AssetError(path + ": leads out of the assets folder through a symbolic link");
    }
    return root_ / p;
}

nlohmann::json AssetLibrary::ReadJson(const std::string& path) const {
    const auto full = Resolve(path);
    // Callers get the parser's message unchanged, but as an AssetError, the same type Resolve
    // throws.
    try {
        return ReadJsonFile(full.string());
    } catch (const SceneError& e) {
        throw AssetError(e.what());
    }
}

const Material* AssetLibrary::LoadMaterial(const std::string& path) {
    // Assets outlive every scene and every restore of a world.
    const ArenaPause outside;
    // The key is the path as written, not the resolved one: two spellings of one file would give
    // two Material objects.
    if (auto it = materials_.find(path); it != materials_.end()) return it->second.get();
    const nlohmann::json j = ReadJson(path);
    LoadContext ctx(path, nullptr, *this);
    if (!j.is_object()) ctx.Fail("", "a material is an object with a \"color\"");
    auto m = std::make_unique<Material>();
    m->path = path;
    m->name = j.value("name", StemOf(path));
    if (!j.contains("color")) ctx.Fail("", "a material needs a \"color\"");
    FieldCodec<Color>::Read(j["color"], m->color, ctx, "/color");
    // The map owns the Material through a unique_ptr, so the returned pointer stays valid while
    // later loads add entries.
    return materials_.emplace(path, std::move(m)).first->second.get();
}

const SoundClip* AssetLibrary::LoadClip(const std::string& path) {
    // Assets outlive every scene and every restore of a world.
    const ArenaPause outside;
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    // Only the file lookup uses the path that Stored returns. The cache key, the clip's path and
    // the messages below keep the path the caller asked for.
    const auto full = Resolve(SoundFile::Stored(root_, path));
    std::string error;
    std::error_code ec;
    // Refuses a folder, for example, before it is opened as sound. A path where nothing exists
    // passes this test and goes on to LengthSeconds, which reports failure through `error`.
    if (std::filesystem::exists(full, ec) && !std::filesystem::is_regular_file(full, ec)) {
        throw AssetError(path + ": is not a regular file");
    }
    const float length = SoundFile::LengthSeconds(full, error);
    if (!error.empty()) throw AssetError(path + ": " + error);
    auto c = std::make_unique<SoundClip>();
    c->path = path;
    c->name = StemOf(path);
    c->lengthSeconds = length;
    return clips_.emplace(path, std::move(c)).first->second.get();
}

const TemplateAsset* AssetLibrary::LoadTemplate(const std::string& path) {
    // Assets outlive every scene and every restore of a world.
    const ArenaPause outside;
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    // A template enters templates_ only after its check, so one that includes itself, directly or
    // through another, comes back here while its path is still in loading_. Without this test the
    // nested builds would go on calling each other.
    if (loading_.count(path) != 0) throw AssetError(path + ": template contains itself");
    const nlohmann::json j = ReadJson(path);
    if (!j.is_object() || !j.contains("object") || !j["object"].is_object()) {
        throw SceneError(path, "", "a template file is {\"object\": {...}}");
    }
    auto t = std::make_unique<TemplateAsset>();
    t->path = path;
    t->root = j["object"];
    // Build it once where nothing runs, so that a broken template is reported
    // when a scene names it and not when a copy is made mid-race.
    loading_.insert(path);
    try {
        World scratch(registry_, *this);
        SceneBuilder(scratch).BuildTemplate(*t);
    } catch (...) {
        // The path must leave loading_ on failure too, or the next request would report a cycle
        // instead of the real error.
        loading_.erase(path);
        throw;
    }
    loading_.erase(path);
    return templates_.emplace(path, std::move(t)).first->second.get();
}

DataAsset* AssetLibrary::LoadData(const std::string& path) {
    // Assets outlive every scene and every restore of a world.
    const ArenaPause outside;
    if (auto it = data_.find(path); it != data_.end()) return it->second.get();
    const nlohmann::json j = ReadJson(path);
    LoadContext ctx(path, nullptr, *this);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Fail("", "a data asset is {\"type\": \"...\", fields...}");
    }
    const ComponentType* type = registry_.Find(j["type"].get<std::string>());
    if (type == nullptr || !type->isDataAsset)
        ctx.Fail("/type", "unknown data asset type \"" + j["type"].get<std::string>() + "\"");
    std::unique_ptr<DataAsset> asset = type->createDataAsset();
    asset->path_ = path;
    asset->type_ = type;
    // FieldInfo::read casts the void* straight to the concrete type, so the pointer has to come
    // from castDataAsset. A DataAsset* passed as void* would be wrong wherever the base does not
    // sit at the start of the object.
    void* instance = type->castDataAsset(asset.get());
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        const FieldInfo* field = type->FindField(key);
        if (field == nullptr) ctx.Fail("/" + key, "unknown field \"" + key + "\" of " + type->name);
        field->read(instance, value, ctx, "/" + key);
    }
    // Runs after every field is read and before the asset is stored, so an exception here keeps
    // the asset out of the cache.
    ctx.ResolveDeferred();
    return data_.emplace(path, std::move(asset)).first->second.get();
}

}  // namespace lapout
