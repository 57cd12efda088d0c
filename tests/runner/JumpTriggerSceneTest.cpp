/*
 * Loads small scenes from JSON text and checks the rules around jump triggers: which probability a
 * placement ends up with, and which mistakes the loader refuses. Refusals are read through
 * LoadError, which turns the exception into text that can be searched for the offending name.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneError.h"
#include "runner/JumpTrigger.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

// The message of the SceneError that loading `scene` throws, or "" when it loads.
std::string LoadError(TestWorld& tw, const std::string& scene) {
    // Only SceneError becomes text; an exception of another type leaves the helper and fails the
    // test.
    try {
        tw.LoadScene(scene);
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}

// The three placements get their chance in different ways: "a" overrides the template with 30, "b"
// takes the template as it is, and "c" has no template and so shows the component's own default.
// The last two both give 100.
TEST(JumpTriggerSceneTest, TemplateGivesATaggedTriggerWhoseChanceIsSetPerPlacement) {
    TestWorld tw;
    tw.LoadScene(R"({"objects": [
        {"id": "a", "name": "Gap 1", "template": "templates/jump_trigger.json", "position": [4, 0, 0],
         "components": [{"type": "JumpTrigger", "probability": 30}]},
        {"id": "b", "name": "Gap 2", "template": "templates/jump_trigger.json"},
        {"id": "c", "name": "By hand", "tag": "Jump", "components": [{"type": "JumpTrigger"}]}
    ]})");
    const GameObject* placed = tw->FindByName("Gap 1");
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->CompareTag("Jump"));
    ASSERT_NE(placed->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(placed->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(placed->GetComponent<JumpTrigger>()->probability, 30);
    EXPECT_EQ(tw->FindByName("Gap 2")->GetComponent<JumpTrigger>()->probability, 100);
    EXPECT_EQ(tw->FindByName("By hand")->GetComponent<JumpTrigger>()->probability, 100);
}

// Each case breaks one rule, and the message must help to find it: the first two by object name,
// the third by field name. There 0.5 is refused, not rounded.
TEST(JumpTriggerSceneTest, LoaderNamesTheObjectThatBreaksAJumpRule) {
    struct Case {
        const char* what;
        const char* scene;
        const char* mustMention;
    };
    const Case cases[] = {
        {"Jump tag without JumpTrigger",
         R"({"objects": [{"id": "g", "name": "Gap by the lake", "tag": "Jump",
             "components": [{"type": "BoxCollider", "isTrigger": true}]}]})",
         "Gap by the lake"},
        {"computer runner without CharacterMovement",
         R"({"objects": [{"id": "r", "name": "Lonely bot",
             "components": [{"type": "AICharacterController"}]}]})",
         "Lonely bot"},
        {"probability that is not an integer",
         R"({"objects": [{"id": "g", "name": "Gap", "tag": "Jump",
             "components": [{"type": "JumpTrigger", "probability": 0.5}]}]})",
         "probability"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps one failed load from affecting the next.
        TestWorld tw;
        // A valid scene is loaded first so that the failed load has something to destroy; "Kept"
        // must still be found afterwards.
        tw.LoadScene(R"({"objects": [{"id": "k", "name": "Kept"}]})");
        const std::string error = LoadError(tw, c.scene);
        EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
        EXPECT_NE(tw->FindByName("Kept"), nullptr) << "the previous scene stays";
    }
}

// The rule compares tags with case: "jump" is accepted without a JumpTrigger, while "Jump" is not.
TEST(JumpTriggerSceneTest, OtherTagsNeedNoJumpTrigger) {
    TestWorld tw;
    EXPECT_NO_THROW(tw.LoadScene(R"({"objects": [
        {"id": "f", "name": "Finish", "tag": "Finish", "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"id": "j", "name": "jump lowercase", "tag": "jump"}
    ]})"));
}

}  // namespace
}  // namespace lapout::test
