/*
 * Checks that the loader refuses an incomplete race scene and says what it lacks. Each case takes
 * the fixture's complete scene as JSON, removes one piece, loads the result and searches the error
 * text. Further tests cover several missing pieces at once, a scene the rule doesn't apply to, and
 * the undamaged scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/SceneError.h"
#include "support/RaceFixture.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

using Json = nlohmann::json;

// Searches top-level objects only, not their children. It returns a reference into the scene, so
// edits change the caller's copy, and throws when nothing matches, so a misspelt id can't leave
// the scene undamaged unnoticed.
Json& ObjectWithId(Json& scene, const std::string& id) {
    for (Json& o : scene["objects"]) {
        if (o.value("id", "") == id) return o;
    }
    throw std::logic_error("no object " + id);
}

void DropComponent(Json& object, const std::string& type) {
    Json& comps = object["components"];
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if ((*it)["type"] == type) {
            // Erasing invalidates the iterator, so the function must return here; it removes the
            // first match and leaves any later one.
            comps.erase(it);
            return;
        }
    }
    throw std::logic_error("no component " + type);
}

Json RaceScene() {
    // Parsed afresh on each call, so damage done by one case can't reach another.
    return Json::parse(RaceFixture::SceneJson({{"A"}, {"B"}}));
}

struct Missing {
    const char* label;
    std::function<void(Json&)> damage;
    const char* named;  // what the message must name
};

// The loader's message for `scene`; empty (and a failure) when it loads.
std::string LoadError(TestWorld& world, const Json& scene) {
    try {
        world.LoadScene(scene.dump());
    } catch (const SceneError& e) {
        return e.what();
    }
    // Records a failure without ending the test. The empty text returned then fails the caller's
    // searches as well.
    ADD_FAILURE() << "the scene loaded";
    return "";
}

class RaceSceneRuleTest : public ::testing::TestWithParam<Missing> {};

TEST_P(RaceSceneRuleTest, LoaderNamesWhatARaceSceneLacks) {
    Json scene = RaceScene();
    GetParam().damage(scene);
    TestWorld world;
    const std::string message = LoadError(world, scene);
    EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
    EXPECT_NE(message.find("race scene"), std::string::npos) << message;
    EXPECT_EQ(world->ObjectCount(), 0u) << "a refused scene leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceSceneRuleTest,
    ::testing::Values(
        Missing{"NoHud", [](Json& s) { DropComponent(ObjectWithId(s, "hud"), "UI_Manager"); },
                "a UI_Manager"},
        Missing{"NoRoster",
                [](Json& s) {
                    Json& hud = ObjectWithId(s, "hud");
                    // The roster sits in a child of the HUD, which ObjectWithId doesn't reach, so
                    // it is removed by position: second child, second component. Reordering the
                    // fixture's HUD would break this case.
                    hud["children"][1]["components"].erase(1);
                },
                "a UI_PlayersInfo"},
        Missing{"NoMatchController",
                [](Json& s) { DropComponent(ObjectWithId(s, "match"), "GameManager"); },
                "a GameManager"},
        Missing{"NoCameraController",
                [](Json& s) { DropComponent(ObjectWithId(s, "camera"), "CameraController"); },
                "a CameraController"},
        Missing{"NoFinish", [](Json& s) { ObjectWithId(s, "finish")["tag"] = "Untagged"; },
                "an object tagged \"Finish\""}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(RaceSceneRuleTest, ListsEveryMissingPieceAtOnce) {
    Json scene = RaceScene();
    DropComponent(ObjectWithId(scene, "match"), "GameManager");
    DropComponent(ObjectWithId(scene, "camera"), "CameraController");
    TestWorld world;
    const std::string message = LoadError(world, scene);
    // Searching for the joined text proves that both names stand in one message, in this order.
    EXPECT_NE(message.find("a GameManager, a CameraController"), std::string::npos) << message;
}

TEST(RaceSceneRuleTest, ASceneWithoutARefereeIsNoRaceScene) {
    TestWorld world;
    // There is no referee here, so the missing HUD, match controller, camera and finish are no
    // error.
    EXPECT_NO_THROW(
        world.LoadScene(R"({"objects": [{"name": "Menu", "components": [{"type": "UIList"}]}]})"));
}

// The baseline for the cases above: since the untouched scene loads, their errors come from the
// piece removed.
TEST(RaceSceneRuleTest, TheCompleteSceneLoads) {
    TestWorld world;
    EXPECT_NO_THROW(world.LoadScene(RaceScene().dump()));
}

}  // namespace
}  // namespace lapout::test
