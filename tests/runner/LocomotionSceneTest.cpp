/*
 * Writes scenes to a temporary file, loads them into the fixture's world and checks the runner
 * that results, from field values through to movement. One group of tests loads a shared course,
 * releases Ann or calls her operations, and steps the world to see her run, jump and launch. The
 * other assembles faulty scenes from string pieces and checks the loader's message, so the pieces
 * must join into well-formed JSON for the intended error to be the one reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/scene/OperationArgument.h"
#include "platform/scene/SceneError.h"
#include "runner/CharacterEffects.h"
#include "runner/CharacterMovement.h"
#include "runner/DeathExplosion.h"
#include "runner/DirectionTrigger.h"
#include "tests/support/RunnerFixture.h"

namespace lapout::test {
namespace {

// Scenes written to a temporary file and loaded the way the game loads them.
class LocomotionSceneTest : public RunnerFixture {
  protected:
    // Runs even after a failed assertion. Removing a file that was never written just returns
    // false, so a test that loads nothing needs no check.
    ~LocomotionSceneTest() override { std::filesystem::remove(path_); }

    void Load(const std::string& json) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the loader opens it; a named stream could still hold the text in
        // its buffer.
        std::ofstream(path_) << json;
        world.LoadSceneFileNow(path_.string());
    }
    // The load error of a scene, or "" when it loads.
    std::string LoadError(const std::string& json) {
        try {
            Load(json);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }

    // The process id keeps test processes running at the same time from overwriting each other's
    // scene.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("lapout_runner_scene_" + std::to_string(::getpid()) + ".json");
};

// The floor's centre at -0.1 and height of 0.2 put its top at y = 0. Ann starts facing left, so
// she runs towards the turn at -20 and away from the pad at 40.
constexpr const char* kCourse = R"({"objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [200, 0.2, 2]}]},
  {"id": "r", "name": "Ann", "position": [0, 0.501, 0], "template": "templates/runner.json",
   "components": [{"type": "CharacterMovement", "moveSpeed": 4, "movingRight": false}]},
  {"name": "Pad", "position": [40, 0, 0], "template": "templates/launch_pad.json"},
  {"name": "Turn", "position": [-20, 0, 0], "template": "templates/direction_trigger.json",
   "components": [{"type": "DirectionTrigger", "direction": "right"}]}
]})";

TEST_F(LocomotionSceneTest, CourseOfTemplatesLoadsWithTheSceneValuesOnTop) {
    Load(kCourse);
    auto* runner = world.FindByName("Ann")->GetComponent<CharacterMovement>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->moveSpeed, 4.0f);
    EXPECT_FALSE(runner->movingRight);
    // The scene gives no yaw; 270 follows from movingRight being false.
    EXPECT_EQ(runner->gameObject().Yaw(), 270.0f);
    EXPECT_EQ(runner->jumpForce, 13.0f);  // from the template
    EXPECT_EQ(world.FindByName("Turn")->GetComponent<DirectionTrigger>()->direction,
              DirectionTrigger::right);

    // Released, Ann runs left into the right-hand trigger at -20 and comes back.
    world.Invoke(*runner, "Unfreze", OperationArgument());
    // Ann has about 20 units to cover at moveSpeed 4, hence the high step limit.
    ASSERT_TRUE(StepUntil([&] { return runner->movingRight; }, 600));
    EXPECT_EQ(runner->gameObject().Yaw(), 90.0f);
    // The loop stops on the step in which the flag flips, so she must still be close to the
    // trigger at -20.
    EXPECT_LT(runner->gameObject().Position().x, -18.0f);
}

TEST_F(LocomotionSceneTest, RunnerTemplateJumpsAboutThreeUnitsTwiceAndLaunchesAboutSevenAndAHalf) {
    Load(kCourse);
    auto* runner = world.FindByName("Ann")->GetComponent<CharacterMovement>();
    GameObject& ann = runner->gameObject();
    // Two steps let the runner settle on the floor before its height is taken as the zero for the
    // measurements.
    Step(2);
    const float ground = ann.Position().y;
    float highest = ground;
    // Has to run on every step or the peak could be missed, which is why the stop conditions below
    // call it first.
    auto track = [&] { highest = std::max(highest, ann.Position().y); };

    runner->moveSpeed = 0.0f;  // straight up, so nothing ahead gets in the way
    runner->Unfreze();
    runner->Jump();
    ASSERT_TRUE(StepUntil([&] {
        track();
        return runner->Velocity().y <= 0.0f;
    }));
    runner->Jump();  // the second jump at the top of the first
    ASSERT_TRUE(StepUntil([&] {
        track();
        return runner->IsGrounded();
    }));
    // The peak is not reset between the jumps, so this range covers the height reached by both
    // together.
    EXPECT_GT(highest - ground, 2.7f);
    EXPECT_LT(highest - ground, 3.3f);

    highest = ground;
    // Sets the same request a pad makes, which saves running to the pad at 40.
    runner->highJump = true;
    // Being grounded is not enough to stop on, since the runner starts this loop on the floor; the
    // downward speed marks a landing after the flight.
    ASSERT_TRUE(StepUntil([&] {
        track();
        return runner->IsGrounded() && runner->Velocity().y < 0.0f;
    }));
    EXPECT_GT(highest - ground, 7.0f);
    EXPECT_LT(highest - ground, 8.0f);
}

// The strings must match the registered operation names exactly, including the spellings "Unfreze"
// and "Freze".
TEST_F(LocomotionSceneTest, SceneOperationsReachTheRunnerByName) {
    Load(kCourse);
    auto* runner = world.FindByName("Ann")->GetComponent<CharacterMovement>();
    auto* effects = runner->gameObject().GetComponent<CharacterEffects>();
    Step(2);
    EXPECT_TRUE(world.Invoke(*runner, "Unfreze", OperationArgument()));
    EXPECT_TRUE(world.Invoke(*runner, "Jump", OperationArgument()));
    // Jump only records a request; no step has run since the call, so the runner has not left the
    // floor yet.
    EXPECT_TRUE(runner->JumpRequested());
    EXPECT_TRUE(world.Invoke(*runner, "Freze", OperationArgument()));
    EXPECT_TRUE(runner->IsFrozen());
    // StartRunning takes effect after a delay, so its results are checked only after the 31 steps
    // below.
    EXPECT_TRUE(world.Invoke(*runner, "StartRunning", OperationArgument()));
    EXPECT_TRUE(world.Invoke(*effects, "StepEffect", OperationArgument(std::int32_t{1})));
    Step(31);  // longer than any start delay
    EXPECT_FALSE(runner->IsFrozen());
    EXPECT_EQ(runner->gameObject().GetComponent<Animator>()->TriggerCount("Start"), 1u);
}

TEST_F(LocomotionSceneTest, DeathBurstTemplateKeepsTheDefaultLifeTime) {
    Load(kCourse);
    auto* effects = world.FindByName("Ann")->GetComponent<CharacterEffects>();
    effects->Death();
    // The burst is looked up without a step in between, so Death must create it at once, at the
    // position Ann was loaded with.
    auto* burst = world.FindFirst<DeathExplosion>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->lifeTime, 50.0f);
    EXPECT_EQ(burst->gameObject().Position(), (Vec3{0.0f, 0.501f, 0.0f}));
}

// A runner's components; CharacterMovement needs every other one.
constexpr const char* kRunnerParts[] = {"CharacterController", "Animator", "AudioSource",
                                        "CharacterEffects", "CharacterMovement"};

class MissingRunnerPartTest : public LocomotionSceneTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingRunnerPartTest, IsASceneErrorNamingTheObjectAndThePart) {
    const std::string missing = GetParam();
    std::string components;
    for (const char* part : kRunnerParts) {
        // The comparison is by content because one side is a std::string; two char pointers would
        // compare addresses.
        if (part == missing) continue;
        // The comma goes before each entry except the first one written, so leaving out the first
        // part does not leave a stray comma.
        if (!components.empty()) components += ", ";
        components += std::string(R"({"type": ")") + part + "\"}";
    }
    const std::string scene =
        std::string(R"({"objects": [{"name": "Kim", "components": [)") + components + "]}]}";
    const std::string error = LoadError(scene);
    EXPECT_NE(error.find("\"Kim\""), std::string::npos) << error;
    // For the Animator case the message has to contain "no Animator".
    EXPECT_NE(error.find("no " + missing), std::string::npos) << error;
    EXPECT_TRUE(world.Objects().empty());  // nothing half-built is left behind
}

// CharacterMovement is not among the cases because it is the component that demands the others.
INSTANTIATE_TEST_SUITE_P(Parts, MissingRunnerPartTest,
                         ::testing::Values("CharacterController", "Animator", "CharacterEffects",
                                           "AudioSource"),
                         [](const auto& param) { return std::string(param.param); });

struct BadFieldCase {
    const char* name;
    // A fragment rather than a whole component: it begins in the middle of the template path and
    // stops after the component's closing brace.
    const char* component;
    const char* expected;  // part of the message
};
void PrintTo(const BadFieldCase& c, std::ostream* os) {
    *os << c.name;
}

class BadRunnerFieldTest : public LocomotionSceneTest,
                           public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadRunnerFieldTest, IsRejectedWithItsPath) {
    // The opening text ends inside the string "templates/ and the tail closes the component list,
    // the object, the object list and the scene.
    const std::string scene = std::string(R"({"objects": [{"name": "X", "template": "templates/)") +
                              GetParam().component + "]}]}";
    const std::string error = LoadError(scene);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Expected paths count from zero, so /objects/0/components/0/jumps/0 is the first clip of the
// first component of the first object.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadRunnerFieldTest,
    ::testing::Values(
        // A launch request is a pad's business, never scene data.
        BadFieldCase{
            "highJump",
            R"(runner.json", "components": [{"type": "CharacterMovement", "highJump": true})",
            "/objects/0/components/0/highJump"},
        BadFieldCase{
            "unknownDirection",
            R"(direction_trigger.json", "components": [{"type": "DirectionTrigger", "direction": "up"})",
            "unknown value \"up\""},
        BadFieldCase{
            "missingClip",
            R"(runner.json", "components": [{"type": "CharacterEffects", "jumps": ["sounds/nope.wav"]})",
            "/objects/0/components/0/jumps/0"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lapout::test
