/*
 * Builds game objects from scene JSON and from templates. BuildObject works depth first: it
 * creates an object or instantiates a template, applies the entry's keys, then its components,
 * then its children. Each file gets its own LoadContext, and after its tree is built the deferred
 * references are resolved before the required components and object rules are checked. A template
 * inside a scene is built by an inner SceneBuilder whose results are merged into the outer one.
 * All nested builds share one BuildCount in the AssetLibrary, which limits total objects and
 * nesting depth.
 */
#include "platform/scene/SceneBuilder.h"

#include <set>

#include "platform/core/World.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/FieldRange.h"
#include "platform/scene/LoadContext.h"

namespace lapout {

namespace {

// A key outside this set is an error, so a typing mistake is not silently ignored. "comment" is
// allowed and not read.
const std::set<std::string> kObjectKeys = {"id",         "name",     "tag",    "active",
                                           "position",   "yaw",      "scale",  "template",
                                           "components", "children", "comment"};
const std::set<std::string> kSceneKeys = {"objects", "gravity", "name", "comment"};

std::string Child(const std::string& path, const std::string& key) {
    return path + "/" + key;
}
std::string Child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

// One build under way; the outermost one starts the shared count afresh.
class BuildScope {
  public:
    explicit BuildScope(AssetLibrary::BuildCount& count) : count_(count) {
        // Only a build that finds no other under way resets the totals. A template built within a
        // scene finds builds at 1, raises it to 2 and goes on adding to the scene's counts.
        if (count_.builds++ == 0) count_ = {1, 0, 0};
    }
    ~BuildScope() { --count_.builds; }
    // A copy would lower the count a second time when destroyed.
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    AssetLibrary::BuildCount& count_;
};

// One object being built, inside the objects being built around it.
class NestingScope {
  public:
    NestingScope(AssetLibrary::BuildCount& count, const LoadContext& ctx, const std::string& path)
        : count_(count) {
        // Depth equal to kMaxNesting is still allowed; the next level fails. A template entry uses
        // two levels, one for itself and one for the template's root.
        if (++count_.depth > SceneBuilder::kMaxNesting) {
            --count_.depth;  // no destructor runs for a constructor that throws
            ctx.Fail(path, "objects nested deeper than " +
                               std::to_string(SceneBuilder::kMaxNesting) +
                               " levels, counting the objects inside the templates they use");
        }
    }
    // Also runs when an exception unwinds, so a failed build leaves the depth as it found it.
    ~NestingScope() { --count_.depth; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

  private:
    AssetLibrary::BuildCount& count_;
};

}  // namespace

void SceneBuilder::BuildScene(const nlohmann::json& doc, const std::string& file) {
    const BuildScope scope(world_.assets().buildCount());
    LoadContext ctx(file, &world_, world_.assets());
    // An empty JSON path stands for the document as a whole.
    if (!doc.is_object()) ctx.Fail("", "a scene file is an object with \"objects\"");
    for (const auto& [key, value] : doc.items()) {
        if (kSceneKeys.count(key) == 0) ctx.Fail("/" + key, "unknown scene key \"" + key + "\"");
    }
    // The name is for people reading the file; it must still be what it says.
    if (doc.contains("name") && !doc["name"].is_string()) ctx.Fail("/name", "expected a string");
    if (doc.contains("gravity")) {
        Vec3 g;
        FieldCodec<Vec3>::Read(doc["gravity"], g, ctx, "/gravity");
        // The limit applies to each axis, not to the length of the vector. The world's gravity is
        // changed only after all three have passed.
        FieldRange::Magnitude(PhysicsLimits::kMaxGravity).Check(g, ctx, "/gravity");
        world_.SetGravity(g);
    }
    if (!doc.contains("objects") || !doc["objects"].is_array())
        ctx.Fail("/objects", "expected a list of objects");
    const auto& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject& root = BuildObject(objects[i], Child("/objects", i), ctx, nullptr);
        roots_.push_back(root.Handle());
    }
    // References must be filled in before the rules run, since a rule may look at them.
    ctx.ResolveDeferred();
    CheckObjects(ctx);
}

// Builds one instance with a context of its own, so ids inside the template are seen only there.
// Two copies of a template with an object "wheel" do not clash, and a scene cannot refer to that
// "wheel" by id.
GameObject& SceneBuilder::BuildTemplate(const TemplateAsset& tmpl, std::optional<Vec3> position,
                                        std::optional<float> yaw) {
    const BuildScope scope(world_.assets().buildCount());
    LoadContext ctx(tmpl.path, &world_, world_.assets());
    GameObject& root = BuildObject(tmpl.root, "/object", ctx, nullptr);
    roots_.push_back(root.Handle());
    // Applied after BuildObject so that the caller's values win over the position and yaw in the
    // template's root entry.
    if (position) root.SetPosition(*position);
    if (yaw) root.SetYaw(*yaw);
    ctx.ResolveDeferred();
    CheckObjects(ctx);
    return root;
}

// Lists each object created, those inside templates included. After a failed build it holds the
// objects made up to that point.
std::vector<ObjectRef> SceneBuilder::Built() const {
    std::vector<ObjectRef> out;
    out.reserve(objects_.size());
    for (GameObject* o : objects_) out.push_back(o->Handle());
    return out;
}

GameObject& SceneBuilder::BuildObject(const nlohmann::json& j, const std::string& path,
                                      LoadContext& ctx, GameObject* parent) {
    if (!j.is_object()) ctx.Fail(path, "expected an object");
    for (const auto& [key, value] : j.items()) {
        if (kObjectKeys.count(key) == 0)
            ctx.Fail(Child(path, key), "unknown object key \"" + key + "\"");
    }
    AssetLibrary::BuildCount& count = world_.assets().buildCount();
    // Lives until this function returns, so it covers the template and the children built below.
    const NestingScope nesting(count, ctx, path);

    GameObject* object = nullptr;
    if (j.contains("template")) {
        // A template instance: the template's tree, then this entry's keys on top.
        const auto& t = j["template"];
        if (!t.is_string()) ctx.Fail(Child(path, "template"), "expected a template path");
        const TemplateAsset* tmpl = nullptr;
        try {
            tmpl = world_.assets().LoadTemplate(t.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Fail(Child(path, "template"), e.what());
        }
        // The inner builder resolves and checks the template before any key of this entry is
        // applied. A template must therefore be complete on its own: an instance cannot supply a
        // component its root requires.
        SceneBuilder inner(world_);
        try {
            object = &inner.BuildTemplate(*tmpl);
        } catch (...) {
            // The objects made before the failure are kept, so Built still reports them to whoever
            // cleans up.
            objects_.insert(objects_.end(), inner.objects_.begin(), inner.objects_.end());
            throw;
        }
        objects_.insert(objects_.end(), inner.objects_.begin(), inner.objects_.end());
        objectPaths_.insert(objectPaths_.end(), inner.objectPaths_.begin(),
                            inner.objectPaths_.end());
        // The inner roots are not merged: this object either gets a parent or is added to the
        // roots by the caller.
        created_.insert(created_.end(), inner.created_.begin(), inner.created_.end());
        if (parent != nullptr) object->SetParent(parent);
    } else {
        const std::size_t limit = world_.assets().ObjectLimit();
        // Counted before creation, so the object over the limit is never made. With a limit of
        // 100, the 100th passes and the 101st fails. A template entry adds nothing itself; the
        // template's objects are counted as they are built.
        if (++count.objects > limit) {
            ctx.Fail(path, "the scene expands to more than " + std::to_string(limit) +
                               " objects, counting every copy of the templates it uses");
        }
        object = &world_.CreateObject("GameObject");
        // Recorded before any key is read, so an error further down still leaves the object in the
        // list. objectPaths_ must grow in step, as CheckObjects pairs the two by index.
        objects_.push_back(object);
        objectPaths_.push_back(ctx.File() + ": " + path);
        if (parent != nullptr) object->SetParent(parent);
    }

    // From here both kinds of entry are treated alike. A key that is absent changes nothing, so an
    // instance keeps the template's value for it.
    if (j.contains("name")) {
        std::string name;
        FieldCodec<std::string>::Read(j["name"], name, ctx, Child(path, "name"));
        object->SetName(name);
    }
    if (j.contains("tag")) {
        std::string tag;
        FieldCodec<std::string>::Read(j["tag"], tag, ctx, Child(path, "tag"));
        object->SetTag(tag);
    }
    if (j.contains("position")) {
        Vec3 p;
        FieldCodec<Vec3>::Read(j["position"], p, ctx, Child(path, "position"));
        FieldRange::Magnitude(PhysicsLimits::kMaxCoordinate).Check(p, ctx, Child(path, "position"));
        // The parent was set above, so this is a position relative to it.
        object->SetLocalPosition(p);
    }
    if (j.contains("yaw")) {
        float yaw = 0.0f;
        FieldCodec<float>::Read(j["yaw"], yaw, ctx, Child(path, "yaw"));
        object->SetYaw(yaw);
    }
    if (j.contains("scale")) {
        Vec3 s;
        FieldCodec<Vec3>::Read(j["scale"], s, ctx, Child(path, "scale"));
        object->SetLocalScale(s);
    }
    if (j.contains("active")) {
        bool active = true;
        FieldCodec<bool>::Read(j["active"], active, ctx, Child(path, "active"));
        object->SetActive(active);
    }
    if (j.contains("id")) {
        std::string id;
        FieldCodec<std::string>::Read(j["id"], id, ctx, Child(path, "id"));
        // Goes into the context of the file that holds this entry. On a template instance the id
        // names the template's root.
        ctx.AddObjectId(id, *object, Child(path, "id"));
    }
    if (j.contains("components")) {
        const auto& comps = j["components"];
        if (!comps.is_array()) ctx.Fail(Child(path, "components"), "expected a list of components");
        for (std::size_t i = 0; i < comps.size(); ++i) {
            ApplyComponent(*object, comps[i], Child(Child(path, "components"), i), ctx);
        }
    }
    if (j.contains("children")) {
        const auto& children = j["children"];
        if (!children.is_array()) ctx.Fail(Child(path, "children"), "expected a list of objects");
        for (std::size_t i = 0; i < children.size(); ++i) {
            // On a template instance these are added to the children the template already has.
            BuildObject(children[i], Child(Child(path, "children"), i), ctx, object);
        }
    }
    return *object;
}

void SceneBuilder::ApplyComponent(GameObject& object, const nlohmann::json& j,
                                  const std::string& path, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Fail(path, "a component is {\"type\": \"Name\", fields...}");
    }
    const std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = world_.registry().Find(typeName);
    // Data asset types share the registry but cannot be attached to an object.
    if (type == nullptr || type->isDataAsset)
        ctx.Fail(Child(path, "type"), "unknown component \"" + typeName + "\"");

    // On a template instance an entry of a type the template already carries
    // sets that component's fields instead of adding a second one.
    Component* component = nullptr;
    for (const auto& c : object.Components()) {
        // This holds for plain objects too: two entries of one type in the same list both set the
        // first component.
        if (c->type() == type) {
            component = c.get();
            break;
        }
    }
    if (component == nullptr) {
        component = &object.AddComponent(type->createComponent(), type);
        // Only components added here are recorded; one that an instance merely changes was
        // recorded when its template was built.
        created_.push_back(component);
    }
    // Field readers take an untyped pointer, so it must be the address of the concrete type, which
    // can differ from that of the Component base.
    void* instance = type->castComponent(component);
    // The JSON library keeps keys sorted, so fields are read in alphabetical order, not in the
    // order of the file. A field reader should not depend on another field having been read.
    for (const auto& [key, value] : j.items()) {
        if (key == "type" || key == "comment") continue;
        const FieldInfo* field = type->FindField(key);
        if (field == nullptr)
            ctx.Fail(Child(path, key), "unknown field \"" + key + "\" of " + typeName);
        field->read(instance, value, ctx, Child(path, key));
    }
}

// Runs over the whole list at the end, so the order of components in the file does not matter.
// Objects from templates were checked by the inner builder and are checked again here, now with
// the instance's changes.
void SceneBuilder::CheckObjects(const LoadContext& ctx) const {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const GameObject& o = *objects_[i];
        for (const auto& c : o.Components()) {
            // A component without a type entry has no list of required components to check.
            if (c->type() == nullptr) continue;
            for (const auto& [required, has] : c->type()->requiredComponents) {
                if (!has(o)) {
                    // ctx.File() is the file being built, while objectPaths_ gives the file and
                    // path where the object itself was declared, which may be a template.
                    throw SceneError(ctx.File(), "",
                                     "object \"" + o.Name() + "\" (" + objectPaths_[i] +
                                         ") carries " + c->type()->name + " but no " + required);
                }
            }
        }
        for (const auto& rule : world_.registry().ObjectRules()) {
            // A rule either returns a text, which is given the object's name and path here, or
            // throws a SceneError of its own.
            if (auto error = rule(o)) {
                throw SceneError(
                    ctx.File(), "",
                    "object \"" + o.Name() + "\" (" + objectPaths_[i] + "): " + *error);
            }
        }
    }
}

}  // namespace lapout
