#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformTypes.h"
#include "support/TestWorld.h"

namespace lapout::test {

// Writes down every call it receives, so a test sees which bound operation
// ran, with which argument, how often and in what order.
class CallRecorder : public Component {
  public:
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Count(std::int32_t n) { calls.push_back("Count " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

// A world with only the engine's own types (and CallRecorder), for testing
// engine components without any game code.
class ComponentFixture : public ::testing::Test {
  protected:
    ComponentFixture() : assets(LAPOUT_TEST_ASSETS, registry), world(registry, assets) {
        world.trace().SetRecording(true);
    }

    // Loads {"objects": <objects>} from a file in a fresh temporary folder.
    void LoadObjects(const std::string& objects) {
        world.LoadSceneFileNow(dir.Write("scene.json", "{\"objects\": " + objects + "}"));
    }

    template <class T>
    T& On(const std::string& objectName) {
        GameObject* o = world.FindByName(objectName);
        EXPECT_NE(o, nullptr) << objectName;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << objectName;
        return *c;
    }

    void Frames(int n, double frameTime = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(frameTime);
    }

    // Runs before the asset library and the world are built from the registry.
    struct Registration {
        explicit Registration(ComponentRegistry& r) {
            RegisterPlatformTypes(r);
            r.Add<CallRecorder>("CallRecorder")
                .Operation("Ping", &CallRecorder::Ping)
                .Operation("Count", &CallRecorder::Count)
                .Operation("Say", &CallRecorder::Say);
        }
    };

    ComponentRegistry registry;
    Registration registration{registry};
    AssetLibrary assets;
    World world;
    TempDir dir;
};

}  // namespace lapout::test
