// A handler that throws in the middle of a frame is reported with the object,
// the component and the handler it came from, whichever handler it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/FrameError.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformTypes.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// Throws from the one handler that failIn names, and does nothing in the others. Every failure
// goes through Fail, so the message is the same and only the reported handler differs between
// cases.
class Faulty : public Component {
  public:
    std::string failIn;  // which handler throws

    void OnCreate() override {
        if (failIn == "routine") StartRoutine(FailLater());
        // The repeating call finds its method by name, so "Fail" must match the operation the
        // fixture registers for this type.
        if (failIn == "repeating") InvokeRepeating("Fail", 0.0f, 1.0f);
    }
    void OnFirstFrame() override { FailIf("first"); }
    void OnFrame() override { FailIf("frame"); }
    void OnTriggerEnter(Collider&) override { FailIf("trigger"); }
    void Fail() { throw std::invalid_argument("broken on purpose"); }

  private:
    void FailIf(const std::string& handler) {
        if (failIn == handler) Fail();
    }
    Routine FailLater() {
        // The wait moves the throw out of OnCreate: the routine runs up to here at once and fails
        // when a later frame resumes it. Without it the exception would come out during creation,
        // not from a timed routine.
        co_await WaitSeconds{0.1f};
        Fail();
    }
};

struct Case {
    const char* failIn;
    const char* object;  // the object named in the message
    const char* handler;
};

class FrameErrors : public ::testing::TestWithParam<Case> {
  protected:
    FrameErrors() : assets(dir.Path(), registry) {
        RegisterPlatformTypes(registry);
        registry.Add<Faulty>("Faulty")
            .Field("failIn", &Faulty::failIn)
            .Operation("Fail", &Faulty::Fail);
    }
    // The order of these members matters: they are constructed as declared, and assets is built
    // from the directory's path and the registry. The registry is filled in the constructor's
    // body, before a test makes its World.
    test::TempDir dir;
    ComponentRegistry registry;
    AssetLibrary assets;
};

TEST_P(FrameErrors, NameTheObjectComponentAndHandler) {
    const Case& c = GetParam();
    World world(registry, assets);
    // A runner that falls into a trigger below it on the first frame.
    world.LoadSceneFileNow(dir.Write("s.json", std::string(R"({"objects": [
        {"name": "runner", "position": [0, 1, 0], "components": [
            {"type": "CharacterController", "size": [1, 1, 1]},
            {"type": "Faulty", "failIn": ")") + c.failIn +
                                                   R"("}]},
        {"name": "volume", "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}]}]})"));
    try {
        // Thirty frames cover half a second of game time. The slowest case is the routine, which
        // waits 0.1 s, or about six frames of 1/60 s, so a run that gets to the end has missed its
        // error.
        for (int i = 0; i < 30; ++i) world.RunFrame(1.0 / 60);
        FAIL() << c.failIn << ": nothing was thrown";
    } catch (const FrameError& e) {
        EXPECT_EQ(e.ObjectName(), c.object);
        EXPECT_EQ(e.ComponentName(), "Faulty");
        EXPECT_EQ(e.Handler(), c.handler);
        // The text of the original exception has to survive inside the FrameError, next to the
        // names added to it.
        EXPECT_NE(std::string(e.what()).find("broken on purpose"), std::string::npos) << e.what();
    }
}

// The last argument turns failIn into the test's name, so these strings must stay unique and use
// only letters, digits or underscores, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Handlers, FrameErrors,
                         ::testing::Values(Case{"first", "runner", "first-frame handler"},
                                           Case{"frame", "runner", "every-frame handler"},
                                           Case{"trigger", "runner", "trigger entry handler"},
                                           Case{"routine", "runner", "timed routine"},
                                           Case{"repeating", "runner", "repeating call Fail"}),
                         [](const auto& info) { return std::string(info.param.failIn); });

}  // namespace
}  // namespace lapout
