// A component that fails in the middle of a race ends the headless run with
// exit code 1 and a message naming the object and the component, instead of
// aborting the program.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "platform/core/World.h"

namespace lapout {
namespace {

class Breaker : public Component {
  public:
    void OnFrame() override { throw std::invalid_argument("displacement must be finite"); }
};

TEST(FrameFailure, EndsTheRunWithExitOneNamingObjectAndComponent) {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.openUrls = false;
    GameRuntime runtime(config);
    Options options;
    options.headless = true;
    options.scene = 1;
    std::ostringstream out;
    std::ostringstream err;
    HeadlessRunner runner(runtime, options, out, err);
    runner.SetFrameObserver([](World& world) {
        if (world.FrameCount() != 10) return;
        GameObject* human = world.FindWithTag("Player");
        ASSERT_NE(human, nullptr);
        human->SetName("Olly");
        Breaker& breaker = human->AddComponent<Breaker>();
        world.RunCreation({&breaker});
    });
    EXPECT_EQ(runner.Run(), 1);
    const std::string message = err.str();
    EXPECT_NE(message.find("level01.json"), std::string::npos) << message;
    EXPECT_NE(message.find("object \"Olly\""), std::string::npos) << message;
    EXPECT_NE(message.find("every-frame handler"), std::string::npos) << message;
    EXPECT_NE(message.find("displacement must be finite"), std::string::npos) << message;
    EXPECT_EQ(out.str().find("Races:"), std::string::npos) << "no summary after a failure";
}

}  // namespace
}  // namespace lapout
