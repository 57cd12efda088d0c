// The frame order every component relies on, pinned down with a component
// that writes each call into a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformTypes.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// All recorders append here, so the order between objects shows as well. It outlives each test,
// and the fixture clears it before the next one starts.
std::vector<std::string> journal;

// Writes an entry of the form "label.event@frame" for each call it gets; "a.first@1" is the
// first-frame handler of "a" in frame 1. Work done before any frame has run is stamped @0.
class Recorder : public Component {
  public:
    std::string label = "r";
    bool spawnOnFrame = false;
    bool waitHalfSecond = false;

    void OnCreate() override {
        journal.push_back(label + ".create@" + std::to_string(world().FrameCount()));
        if (waitHalfSecond) StartRoutine(Wait());
    }
    void OnFirstFrame() override {
        journal.push_back(label + ".first@" + std::to_string(world().FrameCount()));
    }
    void OnFrame() override {
        journal.push_back(label + ".frame@" + std::to_string(world().FrameCount()));
        if (spawnOnFrame) {
            // The flag is cleared before the child is made, so exactly one child appears however
            // many frames follow.
            spawnOnFrame = false;
            auto& child = world().CreateObject("spawned").AddComponent<Recorder>();
            // The label must be set before RunCreation, because OnCreate already writes it to the
            // journal. AddComponent has not run OnCreate by this point.
            child.label = "spawned";
            world().RunCreation({&child});
        }
    }
    void OnTriggerEnter(Collider&) override {
        journal.push_back(label + ".trigger@" + std::to_string(world().FrameCount()));
    }
    void Tick() { journal.push_back(label + ".tick@" + std::to_string(world().FrameCount())); }
    Routine Wait() {
        journal.push_back(label + ".wait-start@" + std::to_string(world().FrameCount()));
        // What stands before this line runs inside StartRoutine, and the rest runs in the frame
        // whose time reaches the end of the wait. That is why the two entries carry different
        // frame numbers.
        co_await WaitSeconds{0.5f};
        journal.push_back(label + ".wait-end@" + std::to_string(world().FrameCount()) +
                          " t=" + std::to_string(world().Time()));
    }
    // The first call is due at once and the next ones every 0.2 s. The name is looked up among the
    // registered operations, so it must agree with the one the fixture adds.
    void StartTicking() { InvokeRepeating("Tick", 0.0f, 0.2f); }
};

class FrameOrder : public ::testing::Test {
  protected:
    // The directory and the registry are declared before assets because assets is built from both.
    // Types are registered here, before any test creates a World or loads a scene that names them.
    FrameOrder() : assets(dir.Path(), registry) {
        RegisterPlatformTypes(registry);
        registry.Add<Recorder>("Recorder")
            .Field("label", &Recorder::label)
            .Field("waitHalfSecond", &Recorder::waitHalfSecond)
            .Operation("Tick", &Recorder::Tick);
        journal.clear();
    }
    // A recorder on a new object of that name, journalling under the same name.
    static Recorder& AddRecorder(World& world, const std::string& name) {
        // The component is only added here. The caller sets its remaining fields and then passes
        // it to RunCreation, since OnCreate reads them.
        auto& r = world.CreateObject(name).AddComponent<Recorder>();
        r.label = name;
        return r;
    }
    test::TempDir dir;
    ComponentRegistry registry;
    AssetLibrary assets;
};

TEST_F(FrameOrder, CreationThenFirstFrameThenEveryFrameThenRepeatingCalls) {
    World world(registry, assets);
    world.LoadSceneFileNow(dir.Write("s.json", R"({"objects": [
        {"name": "a", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "b", "components": [{"type": "Recorder", "label": "b"}]}]})"));
    // This finds "a", the first recorder in the scene. Only that one ticks, so the expected list
    // ends in a single tick entry.
    world.FindFirst<Recorder>()->StartTicking();
    world.RunFrame(1.0 / 60);
    // The handlers run in rounds over all components: both first-frame handlers come before either
    // every-frame handler, and the repeating call follows them both.
    const std::vector<std::string> expected = {"a.create@0", "b.create@0", "a.first@1", "b.first@1",
                                               "a.frame@1",  "b.frame@1",  "a.tick@1"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.Time(), 0.0f) << "frame 1 has time 0";
}

TEST_F(FrameOrder, ComponentMadeDuringAFrameStartsInTheNextFrame) {
    World world(registry, assets);
    auto& r = AddRecorder(world, "a");
    r.spawnOnFrame = true;
    world.RunCreation({&r});
    world.RunFrame(1.0 / 60);
    world.RunFrame(1.0 / 60);
    // The child is created within frame 1, but its first-frame handler waits for frame 2, where it
    // runs before even the older object's every-frame handler.
    const std::vector<std::string> expected = {"a.create@0",       "a.first@1",       "a.frame@1",
                                               "spawned.create@1", "spawned.first@2", "a.frame@2",
                                               "spawned.frame@2"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameOrder, TemplateCopyIsCreatedBeforeTheCallReturns) {
    dir.Write(
        "templates/t.json",
        R"({"object": {"name": "copy", "components": [{"type": "Recorder", "label": "copy"}]}})");
    World world(registry, assets);
    GameObject& copy =
        world.Instantiate(*assets.LoadTemplate("templates/t.json"), {3, 4, 0}, 90.0f);
    // No frame has run and RunCreation was not called here, so the entry can only come from
    // Instantiate itself. Code that spawns a copy may use it straight away.
    EXPECT_EQ(journal, std::vector<std::string>{"copy.create@0"});
    EXPECT_EQ(copy.Position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(copy.Yaw(), 90.0f);
}

TEST_F(FrameOrder, TriggerEntriesComeAfterEveryFrameHandlers) {
    World world(registry, assets);
    world.LoadSceneFileNow(dir.Write("s.json", R"({"objects": [
        {"name": "runner", "position": [0, 0, 0], "components": [
            {"type": "CharacterController", "size": [1, 1, 1]}, {"type": "Recorder", "label": "runner"}]},
        {"name": "volume", "position": [0, 0, 0], "components": [
            {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "Recorder", "label": "volume"}]}]})"));
    world.RunFrame(1.0 / 60);
    // Both boxes are centred on the origin, so they overlap from the start. The entry is still
    // held back until all every-frame handlers of frame 1 are done, and then both sides hear of
    // it.
    const std::vector<std::string> expected = {
        "runner.create@0", "volume.create@0", "runner.first@1",   "volume.first@1",
        "runner.frame@1",  "volume.frame@1",  "runner.trigger@1", "volume.trigger@1"};
    EXPECT_EQ(journal, expected)
        << "an object created inside a trigger enters it once, mover first";
    // With the first frame's entries gone, the next comparison shows frame 2 alone, in which the
    // overlap goes on without a new entry.
    journal.clear();
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"runner.frame@2", "volume.frame@2"}))
        << "no second entry while inside";
}

TEST_F(FrameOrder, DestructionTakesEffectAtTheEndOfTheFrame) {
    World world(registry, assets);
    GameObject& o = world.CreateObject("doomed");
    ObjectRef handle = o.Handle();
    world.Destroy(o);
    // The rest of the frame may go on using an object after Destroy; the handle turns only when
    // RunFrame has finished.
    EXPECT_FALSE(handle.IsDestroyed()) << "alive until the end of the frame";
    world.RunFrame(1.0 / 60);
    EXPECT_TRUE(handle.IsDestroyed());
    GameObject& reused = world.CreateObject("new");
    // The same index comes back for the new object, so an index alone does not identify one. The
    // old handle must still tell the two apart, which the next check shows.
    EXPECT_EQ(reused.Id().index, handle.Id().index) << "the slot is reused";
    EXPECT_TRUE(handle.IsDestroyed()) << "an old handle never reaches the new object";
}

TEST_F(FrameOrder, DelayedDestructionWaitsForItsTime) {
    World world(registry, assets);
    ObjectRef handle = world.CreateObject("burst").Handle();
    world.Destroy(*handle.Get(), 0.5f);
    int frames = 0;
    // The limit of 100 ends the loop if the object is never destroyed, so that mistake shows as a
    // wrong count and not as a hang.
    while (!handle.IsDestroyed() && frames < 100) {
        world.RunFrame(0.1);
        ++frames;
    }
    // Frame 6 has time 0.5: the first whose time reaches 0 + 0.5.
    EXPECT_EQ(frames, 6);
}

TEST_F(FrameOrder, RoutineWaitsGameTimeAndDiesWithItsObject) {
    World world(registry, assets);
    auto& r = AddRecorder(world, "a");
    r.waitHalfSecond = true;
    world.RunCreation({&r});
    EXPECT_EQ(journal.back(), "a.wait-start@0") << "a routine runs to its first wait at once";
    // Frame n has time (n - 1)/60, so forty frames reach 39/60 = 0.65 s, well past the wait of
    // half a second.
    for (int i = 0; i < 40; ++i) world.RunFrame(1.0 / 60);
    // Frame 31 is the first with time >= 0.5 (30/60).
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.wait-end@31 t=0.500000"), journal.end());

    // The second part starts with an empty journal, so that only entries from "b" can be found in
    // it.
    journal.clear();
    auto& doomed = AddRecorder(world, "b");
    doomed.waitHalfSecond = true;
    world.RunCreation({&doomed});
    world.Destroy(doomed.gameObject());
    // Sixty frames are a full second, twice the wait, so the routine would have finished by now if
    // it had outlived its object.
    for (int i = 0; i < 60; ++i) world.RunFrame(1.0 / 60);
    for (const auto& line : journal) EXPECT_EQ(line.find("b.wait-end"), std::string::npos) << line;
    // It is not enough that the routine stays silent: its pending wait must leave the scheduler
    // too, or dead entries would pile up.
    EXPECT_EQ(world.scheduler().PendingCount(), 0u);
}

TEST_F(FrameOrder, RepeatingCallRunsOnItsIntervalUntilStopped) {
    World world(registry, assets);
    auto& r = world.CreateObject("a").AddComponent<Recorder>();
    world.RunCreation({&r});
    r.StartTicking();
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);  // times 0 .. 29/60
    int ticks = 0;
    for (const auto& line : journal) ticks += line.find(".tick@") != std::string::npos;
    // The calls fall in frames 1, 13 and 25, at 0/60, 12/60 and 24/60 s. The next is due at 0.6 s,
    // after the last frame's 29/60.
    EXPECT_EQ(ticks, 3) << "at 0, 0.2 and 0.4 s";
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.tick@13"), journal.end())
        << "0.2 s is frame 13";
}

TEST_F(FrameOrder, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    World world(registry, assets);
    world.LoadSceneFileNow(
        dir.Write("one.json", R"({"objects": [{"name": "kept"}, {"name": "dropped"}]})"));
    // Both handles are taken before the second load, since a search by name afterwards could not
    // tell a destroyed object from one that was never there.
    ObjectRef kept = world.FindByName("kept")->Handle();
    ObjectRef dropped = world.FindByName("dropped")->Handle();
    world.DontDestroyOnLoad(*kept.Get());
    world.LoadSceneFileNow(dir.Write("two.json", R"({"objects": [{"name": "fresh"}]})"));
    EXPECT_FALSE(kept.IsDestroyed());
    EXPECT_TRUE(dropped.IsDestroyed());
    EXPECT_NE(world.FindByName("fresh"), nullptr);
}

}  // namespace
}  // namespace lapout
