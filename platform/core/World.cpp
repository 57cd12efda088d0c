#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/FrameError.h"
#include "platform/memory/ArenaPause.h"
#include "platform/memory/ArenaScope.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/BuildManifest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/OperationArgument.h"
#include "platform/scene/SceneBuilder.h"

namespace lapout {

std::vector<World*> World::worldsBySerial_;

World::World(const ComponentRegistry& registry, AssetLibrary& assets, std::uint64_t seed)
    : serial_(static_cast<std::uint32_t>(worldsBySerial_.size())),
      registry_(registry),
      assets_(assets),
      arena_(ArenaScope::Active()),
      random_(seed),
      physics_(std::make_unique<PhysicsWorld>()),
      scheduler_(
          [this](Component& c, const std::string& op) { Invoke(c, op, OperationArgument()); }) {
    // The list of worlds outlives every one of them.
    const ArenaPause outside;
    worldsBySerial_.push_back(this);
}

World::~World() {
    // Routines hold handles into objects; drop them before the objects go.
    scheduler_ = Scheduler([](Component&, const std::string&) {});
    for (auto& slot : slots_) {
        if (slot.object) {
            for (auto& c : slot.object->components_) c->OnDetach();
        }
    }
    for (auto& slot : slots_) slot.object.reset();
    worldsBySerial_[serial_] = nullptr;
}

// One frame, always in this order:
//   1. game time and frame time are set (frame 1 has time 0); services that
//      live outside the world (the ad service) get their per-frame call;
//   2. first-frame handlers not yet run, in creation order (components created
//      during this frame wait for the next one);
//   3. every-frame handlers, in creation order;
//   4. trigger entries caused by this frame's moves and new objects, delivered
//      to the components of both objects (see DeliverTriggerEntries);
//   5. due repeating calls and timed routines, in the order they were started;
//   6. end of frame: destructions (marked and delayed ones that are due), then
//      a requested scene load.
// Components of inactive objects get no first-frame or every-frame calls.
void World::RunFrame(double frameTime) {
    const ArenaScope inside(arena_);
    ++frameCount_;
    time_ = static_cast<float>(elapsed_);
    deltaTime_ = static_cast<float>(frameTime);
    trace_.SetClock(frameCount_, time_);
    // A frame run again after a restore has had its outside call already.
    if (!effectsMuted_) {
        const ArenaPause outside;
        frameHooks_.Call(*this);
    }

    inFrame_ = true;
    try {
        RunFirstFrameHandlers();
        RunFrameHandlers();
        DeliverTriggerEntries();
        scheduler_.RunDue(time_);
    } catch (...) {
        // A handler failed (see FrameError): the frame stops here.
        inFrame_ = false;
        throw;
    }
    inFrame_ = false;
    EndOfFrame();

    elapsed_ += frameTime;
}

void World::SetEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    trace_.SetMuted(muted);
    log_.SetMuted(muted);
    diagnostics_.SetMuted(muted);
}

void World::RestoreClock(const Clock& clock) {
    frameCount_ = clock.frame;
    time_ = clock.time;
    elapsed_ = clock.next;
    trace_.SetClock(frameCount_, time_);
}

// Only components that have not started are visited (in creation order): a
// scene's components all start on its first frame, and walking every one of
// them again each frame was a large share of a race's frame time.
void World::RunFirstFrameHandlers() {
    if (unstarted_.empty()) return;
    const std::size_t count = unstarted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Registered r = unstarted_[i];
        GameObject* o = Resolve(r.object.Id());
        if (o == nullptr || r.component->started_ || !o->ActiveInHierarchy()) continue;
        r.component->started_ = true;
        try {
            r.component->OnFirstFrame();
        } catch (...) {
            FrameError::RethrowFor(*r.component, "first-frame handler");
        }
    }
    std::erase_if(unstarted_, [this](const Registered& r) {
        return Resolve(r.object.Id()) == nullptr || r.component->started_;
    });
}

// Walks only the components that may still want frames; those found not to
// (their type has no frame handler) leave the list after the walk, and so do
// those of freed objects, whose pointers must not be read. Components added
// by a handler are past `count` and start next frame.
void World::RunFrameHandlers() {
    const std::size_t count = framed_.size();
    bool anyLeft = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Registered r = framed_[i];  // a copy: a handler may grow the list
        GameObject* o = Resolve(r.object.Id());
        if (o == nullptr || !r.component->wantsFrames_) {
            anyLeft = true;
            continue;
        }
        if (!r.component->started_ || !o->ActiveInHierarchy()) continue;
        try {
            r.component->OnFrame();
        } catch (...) {
            FrameError::RethrowFor(*r.component, "every-frame handler");
        }
        if (Resolve(r.object.Id()) == nullptr || !r.component->wantsFrames_) anyLeft = true;
    }
    if (anyLeft) {
        std::erase_if(framed_, [this](const Registered& r) {
            return Resolve(r.object.Id()) == nullptr || !r.component->wantsFrames_;
        });
    }
}

void World::EndOfFrame() {
    std::vector<ObjectRef> doomed = std::move(destroyAtEndOfFrame_);
    destroyAtEndOfFrame_.clear();
    for (auto it = delayedDestruction_.begin(); it != delayedDestruction_.end();) {
        if (it->object.IsDestroyed()) {
            it = delayedDestruction_.erase(it);
        } else if (it->dueTime <= time_) {
            doomed.push_back(it->object);
            it = delayedDestruction_.erase(it);
        } else {
            ++it;
        }
    }
    DestroyImmediately(doomed);
    if (listsHoldFreed_) CompactLists();
    scheduler_.Prune();

    if (pendingLoad_) {
        const std::int32_t index = *pendingLoad_;
        pendingLoad_.reset();
        if (build_ == nullptr || !build_->Has(index)) {
            diagnostics_.Info("Scene load refused: build index " + std::to_string(index) +
                              " is not in the build (" +
                              (build_ ? std::to_string(build_->Count()) : std::string("0")) +
                              " scenes); the current scene stays");
            return;
        }
        try {
            LoadSceneNow(index);
        } catch (const std::exception& e) {
            diagnostics_.Info(std::string("Scene load failed, the current scene stays: ") +
                              e.what());
        }
    }
}

// ---- objects ------------------------------------------------------------------

GameObject& World::CreateObject(std::string name) {
    const ArenaScope inside(arena_);
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    const ObjectId id{index, slot.generation};
    slot.object = std::make_unique<GameObject>(*this, id, std::move(name));
    creationOrder_.push_back(id);
    ++liveCount_;
    return *slot.object;
}

void World::RegisterComponent(Component& component) {
    components_.push_back({&component, component.gameObject().Handle()});
    if (component.wantsFrames_) framed_.push_back(components_.back());
    if (!component.started_) unstarted_.push_back(components_.back());
}

GameObject& World::Instantiate(const TemplateAsset& tmpl) {
    const ArenaScope inside(arena_);
    SceneBuilder builder(*this);
    GameObject* root = nullptr;
    try {
        root = &builder.BuildTemplate(tmpl);
    } catch (...) {
        DestroyImmediately(builder.Built());
        throw;
    }
    RunCreation(builder.Created());
    return *root;
}

GameObject& World::Instantiate(const TemplateAsset& tmpl, Vec3 position, float yaw) {
    const ArenaScope inside(arena_);
    SceneBuilder builder(*this);
    GameObject* root = nullptr;
    try {
        root = &builder.BuildTemplate(tmpl, position, yaw);
    } catch (...) {
        DestroyImmediately(builder.Built());
        throw;
    }
    RunCreation(builder.Created());
    return *root;
}

void World::RunCreation(const std::vector<Component*>& created) {
    std::vector<Ref<Component>> refs(created.begin(), created.end());
    for (auto& r : refs) {
        if (Component* c = r.Get()) c->OnAttach();
    }
    for (auto& r : refs) {
        if (Component* c = r.Get()) c->OnCreate();
    }
}

void World::Destroy(GameObject& object, float delay) {
    const ArenaScope inside(arena_);
    if (delay > 0.0f) {
        delayedDestruction_.push_back({object.Handle(), time_ + delay});
        return;
    }
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->markedForDestruction_ = true;
        for (const ObjectRef& c : o->children_) {
            if (GameObject* child = c.Get()) stack.push_back(child);
        }
    }
    destroyAtEndOfFrame_.push_back(object.Handle());
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->Parent() != nullptr) root = root->Parent();
    root->persistent_ = true;
}

void World::DestroyImmediately(const std::vector<ObjectRef>& objects) {
    const ArenaScope inside(arena_);
    for (const ObjectRef& ref : objects) {
        if (GameObject* o = ref.Get()) {
            FreeObject(*o);
            listsHoldFreed_ = true;
        }
    }
    if (listsHoldFreed_ && !inFrame_) CompactLists();
}

void World::FreeObject(GameObject& object) {
    // Children first, so that each object leaves a live parent's child list.
    std::vector<ObjectRef> children = object.children_;
    for (const ObjectRef& c : children) {
        if (GameObject* child = c.Get()) FreeObject(*child);
    }
    for (auto& c : object.components_) c->OnDetach();
    object.DetachFromParent();
    const ObjectId id = object.Id();
    Slot& slot = slots_[id.index];
    ++slot.generation;
    std::unique_ptr<GameObject> dying = std::move(slot.object);
    freeSlots_.push_back(id.index);
    --liveCount_;
    dying.reset();
}

void World::CompactLists() {
    listsHoldFreed_ = false;
    auto freed = [this](const Registered& r) { return Resolve(r.object.Id()) == nullptr; };
    std::erase_if(components_, freed);
    std::erase_if(unstarted_, freed);
    std::erase_if(framed_, freed);
    std::erase_if(creationOrder_, [this](ObjectId id) { return Resolve(id) == nullptr; });
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(liveCount_);
    for (ObjectId id : creationOrder_) {
        if (GameObject* o = Resolve(id)) out.push_back(o);
    }
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* o : Objects()) {
        if (o->Parent() == nullptr) out.push_back(o);
    }
    return out;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (ObjectId id : creationOrder_) {
        GameObject* o = Resolve(id);
        if (o != nullptr && o->Tag() == tag && o->ActiveInHierarchy()) return o;
    }
    return nullptr;
}

GameObject* World::FindByName(const std::string& name) const {
    for (ObjectId id : creationOrder_) {
        GameObject* o = Resolve(id);
        if (o != nullptr && o->Name() == name) return o;
    }
    return nullptr;
}

// ---- scenes ----------------------------------------------------------------------

void World::LoadScene(std::int32_t buildIndex) {
    const ArenaScope inside(arena_);
    pendingLoad_ = buildIndex;
    if (trace_.Enabled()) trace_.Emit("scene_load_requested", {{"index", buildIndex}});
}

void World::LoadSceneNow(std::int32_t buildIndex) {
    if (build_ == nullptr || !build_->Has(buildIndex)) {
        throw SceneError("build", "",
                         "build index " + std::to_string(buildIndex) + " is not in the build");
    }
    LoadSceneFile(build_->ScenePath(buildIndex), buildIndex);
}

void World::LoadSceneFileNow(const std::string& path) {
    LoadSceneFile(path, -1);
}

void World::LoadSceneFile(const std::string& path, std::int32_t buildIndex) {
    const ArenaScope inside(arena_);
    // The parsed file is thrown away once built and the hooks belong to
    // their holders outside: neither takes the world's memory.
    nlohmann::json doc;
    {
        const ArenaPause outside;
        doc = ReadJsonFile(path);
        // A load in a frame that will run again is told of when it does;
        // the document hooks shape what is built, so they always run.
        if (!effectsMuted_) sceneLoadHooks_.Call(*this, path, buildIndex);
        sceneDocumentHooks_.Call(doc, path, buildIndex);
    }
    std::vector<ObjectRef> previous;
    for (GameObject* o : RootObjects()) {
        if (!o->persistent_) previous.push_back(o->Handle());
    }
    const Vec3 previousGravity = gravity_;
    SceneBuilder builder(*this);
    try {
        builder.BuildScene(doc, path);
        for (const SceneRule& rule : registry_.SceneRules()) {
            if (auto error = rule(builder.Objects())) throw SceneError(path, "", *error);
        }
    } catch (...) {
        DestroyImmediately(builder.Built());
        gravity_ = previousGravity;
        throw;
    }
    DestroyImmediately(previous);
    scheduler_.Prune();
    sceneState_.clear();
    currentScenePath_ = path;
    currentSceneIndex_ = buildIndex;
    ++sceneLoads_;
    if (trace_.Enabled()) {
        trace_.Emit("scene_load", {{"file", std::filesystem::path(path).filename().string()},
                                   {"index", buildIndex},
                                   {"objects", builder.Objects().size()}});
    }
    RunCreation(builder.Created());
}

// ---- calls by name -----------------------------------------------------------------

bool World::Invoke(Component& target, const std::string& operation,
                   const OperationArgument& argument) {
    const ArenaScope inside(arena_);
    const ComponentType* type = target.type();
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (op == nullptr) {
        diagnostics_.Info("Call refused: " + (type ? type->name : std::string("component")) +
                          " has no operation \"" + operation + "\"");
        return false;
    }
    if (op->argument != argument.Kind()) {
        diagnostics_.Info("Call refused: " + type->name + "." + operation + " takes " +
                          ArgumentKindName(op->argument) + ", not " +
                          ArgumentKindName(argument.Kind()));
        return false;
    }
    op->call(type->castComponent(&target), argument);
    return true;
}

bool World::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                    const GameObject* ignore) const {
    std::optional<std::uint64_t> skip;
    if (ignore != nullptr) skip = Collider::OwnerNumber(ignore->Id());
    return physics_->Raycast(origin, direction, maxDistance, skip);
}

namespace {

Collider* ColliderWithBody(GameObject& object, BodyId body) {
    for (const auto& c : object.Components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider != nullptr && collider->Body() == body) return collider;
    }
    return nullptr;
}

void DeliverTo(GameObject& object, Collider& other) {
    // By index: a handler may add components to its own object.
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *object.Components()[i];
        try {
            c.OnTriggerEnter(other);
        } catch (...) {
            FrameError::RethrowFor(c, "trigger entry handler");
        }
    }
}

}  // namespace

// Entries come in the physics world's order: controllers in creation order,
// each controller's triggers in creation order. For each entry the mover's
// components hear of the trigger first, then the trigger's components hear of
// the mover. An object destroyed by an earlier handler of this frame (it is
// still there until the end of the frame) hears of nothing more.
void World::DeliverTriggerEntries() {
    physics_->CollectTriggerEntries(triggerEntries_);
    if (triggerEntries_.empty()) return;
    const std::vector<TriggerEntry> entries = triggerEntries_;
    for (const TriggerEntry& e : entries) {
        GameObject* mover = Resolve(Collider::OwnerObject(e.characterOwner));
        GameObject* volume = Resolve(Collider::OwnerObject(e.triggerOwner));
        if (mover == nullptr || volume == nullptr) continue;
        if (mover->IsMarkedForDestruction() || volume->IsMarkedForDestruction()) continue;
        Collider* moverCollider = ColliderWithBody(*mover, e.character);
        Collider* volumeCollider = ColliderWithBody(*volume, e.trigger);
        if (moverCollider == nullptr || volumeCollider == nullptr) continue;
        if (trace_.Enabled())
            trace_.Emit("trigger_enter", {{"object", mover->Name()}, {"trigger", volume->Name()}});
        DeliverTo(*mover, *volumeCollider);
        if (!volume->IsMarkedForDestruction()) DeliverTo(*volume, *moverCollider);
    }
}

}  // namespace lapout
