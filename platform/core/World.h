#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/HookList.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Trace.h"

namespace lapout {

class AssetLibrary;
class ComponentRegistry;
class BuildManifest;
class PhysicsWorld;
struct TriggerEntry;
class PreferenceStore;
class UrlOpener;
class AdMediationService;
class WorldArena;
struct TemplateAsset;
struct OperationArgument;

// The services a world reaches but does not own: they outlive scene loads and
// are shared with the frontend. Any of them may be absent in a test.
struct WorldServices {
    PreferenceStore* preferences = nullptr;
    UrlOpener* urlOpener = nullptr;
    AdMediationService* ads = nullptr;
};

// The engine: owns every scene object, runs the frame loop, and hands the
// logic its services (time, random numbers, log, trace, physics, scene loads).
class World {
  public:
    World(const ComponentRegistry& registry, AssetLibrary& assets, std::uint64_t seed = 1);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Every world gets a serial number that is never reused; handles find
    // their world by it and read as gone once the world is destroyed.
    std::uint32_t Serial() const { return serial_; }
    // Inline, with Resolve: every handle dereference goes through both.
    static World* FromSerial(std::uint32_t serial) {
        return serial < worldsBySerial_.size() ? worldsBySerial_[serial] : nullptr;
    }

    // ---- frame loop ----------------------------------------------------------
    // Runs one frame of `frameTime` seconds. Frame 1 has game time 0; each
    // later frame's time is the sum of the earlier frames' durations.
    void RunFrame(double frameTime);
    float Time() const { return time_; }
    float DeltaTime() const { return deltaTime_; }
    std::uint64_t FrameCount() const { return frameCount_; }

    // The clock between two frames: the last frame's number and time, and the
    // time the next frame will have (kept in double, as the loop sums it).
    struct Clock {
        std::uint64_t frame = 0;
        float time = 0.0f;
        double next = 0.0;
    };
    Clock ClockNow() const { return {frameCount_, time_, elapsed_}; }
    // Puts the clock where another run's stood, before a replayed race loads.
    void RestoreClock(const Clock& clock);

    // ---- memory -----------------------------------------------------------------
    // The arena this world lives in: the one whose scope was active when it
    // was built, or nullptr. Its frames, scene loads and object calls enter
    // that scope themselves; whoever calls into the world's components
    // directly (a press on a runner) enters it too (ArenaScope).
    WorldArena* arena() const { return arena_; }
    // While muted, frames run without reaching outside: no trace or log
    // sinks, no frame hooks, no scene-load hooks. A race re-simulated after a restore runs its
    // frames muted until they are certain, and then once more for real.
    void SetEffectsMuted(bool muted);
    bool EffectsMuted() const { return effectsMuted_; }

    // ---- objects ---------------------------------------------------------------
    GameObject& CreateObject(std::string name);
    GameObject* Resolve(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object.get() : nullptr;
    }
    // Copies a template into the scene at its own placement, or at the given
    // position and yaw. Creation handlers of the copy run before this returns.
    GameObject& Instantiate(const TemplateAsset& tmpl);
    GameObject& Instantiate(const TemplateAsset& tmpl, Vec3 position, float yaw);
    // The object goes at the end of this frame, or at the end of the first
    // frame whose time is at least now + delay.
    void Destroy(GameObject& object, float delay = 0.0f);
    // Keeps a root object (and everything below it) across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // All live objects in creation order.
    std::vector<GameObject*> Objects() const;
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return liveCount_; }

    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const;
    // The first active object, in creation order, whose tag equals `tag`.
    GameObject* FindWithTag(const std::string& tag) const;
    GameObject* FindByName(const std::string& name) const;

    // ---- scenes ------------------------------------------------------------------
    // Loads the scene file now, replacing every object not kept across loads.
    // Throws SceneError and keeps the current scene when the file is bad.
    void LoadSceneFileNow(const std::string& path);
    // The same for a build index (which the build must have).
    void LoadSceneNow(std::int32_t buildIndex);
    // Asks for the scene of a build index to replace this one at the end of
    // the frame. An index the build lacks is logged and the scene stays.
    void LoadScene(std::int32_t buildIndex);
    std::optional<std::int32_t> PendingSceneLoad() const { return pendingLoad_; }
    std::int32_t CurrentSceneIndex() const { return currentSceneIndex_; }
    const std::string& CurrentScenePath() const { return currentScenePath_; }
    std::uint64_t SceneLoadCount() const { return sceneLoads_; }
    // State that belongs to the scene under way rather than to one of its
    // objects (the names already handed out in a race): made on first use,
    // dropped when another scene replaces this one.
    template <class T>
    T& SceneState();
    void SetBuild(const BuildManifest* build) { build_ = build; }
    const BuildManifest* Build() const { return build_; }

    // ---- calls by name -------------------------------------------------------------
    // Calls a registered public operation of a component. Returns false (and
    // logs) when the component's type has no such operation or the argument
    // does not fit.
    bool Invoke(Component& target, const std::string& operation, const OperationArgument& argument);

    // ---- services -------------------------------------------------------------------
    Random& random() { return random_; }
    // The game's log: only the lines the game itself writes.
    Log& log() { return log_; }
    // Broken data and trouble with files, kept apart from the game's log.
    Log& diagnostics() { return diagnostics_; }
    Trace& trace() { return trace_; }
    AssetLibrary& assets() { return assets_; }
    PhysicsWorld& physics() { return *physics_; }
    // A ray against the course's colliders (not triggers, not runners, not
    // `ignore`'s own colliders): does anything lie within maxDistance?
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                 const GameObject* ignore = nullptr) const;
    const ComponentRegistry& registry() const { return registry_; }
    WorldServices& services() { return services_; }
    PreferenceStore* preferences() const { return services_.preferences; }
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 g) { gravity_ = g; }

    // Hooks for what lives outside the world. Each holder keeps the token it
    // is given; the hook goes when the token does, so two holders of one
    // hook (the window's recorder and an online race's) never undo each other.
    //
    // Called once per frame by the frame loop before the logic runs, for
    // services that live outside the world (the ad service).
    using FrameHook = std::function<void(World&)>;
    [[nodiscard]] HookToken AddFrameHook(FrameHook hook) {
        return frameHooks_.Add(std::move(hook));
    }
    // Called when a scene load begins, before the old scene goes and before
    // the new one draws any random number (a replay recorder takes its
    // snapshot there). Gets the scene's path and build index (-1 outside the
    // build).
    using SceneLoadHook =
        std::function<void(World&, const std::string& path, std::int32_t buildIndex)>;
    [[nodiscard]] HookToken AddSceneLoadHook(SceneLoadHook hook) {
        return sceneLoadHooks_.Add(std::move(hook));
    }
    // Called with a scene file's parsed document before it is built, after
    // the scene-load hooks: lets a caller seat the players of an online race
    // on the file's runners without a file of its own. It may change the
    // document or throw SceneError to refuse the load.
    using SceneDocumentHook = std::function<void(nlohmann::json& document, const std::string& path,
                                                 std::int32_t buildIndex)>;
    [[nodiscard]] HookToken AddSceneDocumentHook(SceneDocumentHook hook) {
        return sceneDocumentHooks_.Add(std::move(hook));
    }

    // ---- engine-internal -----------------------------------------------------------------
    Scheduler& scheduler() { return scheduler_; }
    // Runs the attach handlers and then the creation handlers of a finished build.
    void RunCreation(const std::vector<Component*>& created);
    std::size_t ComponentCount() const { return components_.size(); }
    void RegisterComponent(Component& component);
    // Frees objects at once, without waiting for the end of the frame (a
    // half-built scene that failed to load).
    void DestroyImmediately(const std::vector<ObjectRef>& objects);

  private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0;
    };
    // A component and its object's handle: the component may be read only
    // while the handle resolves.
    struct Registered {
        Component* component;
        ObjectRef object;
    };
    struct DelayedDestruction {
        ObjectRef object;
        float dueTime;
    };

    void LoadSceneFile(const std::string& path, std::int32_t buildIndex);
    void RunFirstFrameHandlers();
    void RunFrameHandlers();
    void DeliverTriggerEntries();
    void EndOfFrame();
    void FreeObject(GameObject& object);
    // Drops the entries of freed objects from the lists below; between
    // frames only, since the handler walks go through them by index.
    void CompactLists();

    // Live worlds by serial; a destroyed world leaves nullptr behind. Main thread only.
    static std::vector<World*> worldsBySerial_;

    std::uint32_t serial_;
    const ComponentRegistry& registry_;
    AssetLibrary& assets_;
    WorldArena* arena_;
    bool effectsMuted_ = false;
    Random random_;
    Log log_;
    Log diagnostics_;
    Trace trace_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<TriggerEntry> triggerEntries_;
    Scheduler scheduler_;
    WorldServices services_;
    HookList<World&> frameHooks_;
    HookList<World&, const std::string&, std::int32_t> sceneLoadHooks_;
    HookList<nlohmann::json&, const std::string&, std::int32_t> sceneDocumentHooks_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};

    // Every list below holds freed objects' entries until CompactLists;
    // the walks skip entries whose object no longer resolves.
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<ObjectId> creationOrder_;  // live and freed ids
    std::size_t liveCount_ = 0;
    std::vector<Registered> components_;  // creation order
    std::vector<Registered> unstarted_;   // creation order; first frame still to come
    // Creation order; those that may still want every-frame calls. A course
    // has many more colliders and renderers than components with a frame
    // handler, and walking all of them every frame cost more than the handlers.
    std::vector<Registered> framed_;
    std::vector<ObjectRef> destroyAtEndOfFrame_;
    std::vector<DelayedDestruction> delayedDestruction_;
    bool listsHoldFreed_ = false;
    bool inFrame_ = false;  // between the first handler and the end of the frame

    double elapsed_ = 0.0;
    float time_ = 0.0f;
    float deltaTime_ = 0.0f;
    std::uint64_t frameCount_ = 0;

    const BuildManifest* build_ = nullptr;
    std::optional<std::int32_t> pendingLoad_;
    std::int32_t currentSceneIndex_ = -1;
    std::string currentScenePath_;
    std::uint64_t sceneLoads_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> sceneState_;
};

template <class T>
T& World::SceneState() {
    std::shared_ptr<void>& slot = sceneState_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (const Registered& r : components_) {
        GameObject* o = r.object.Get();
        if (o == nullptr) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(r.component)) out.push_back(t);
    }
    return out;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
    for (const Registered& r : components_) {
        GameObject* o = r.object.Get();
        if (o == nullptr) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(r.component)) return t;
    }
    return nullptr;
}

}  // namespace lapout
