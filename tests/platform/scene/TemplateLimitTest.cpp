// Templates that include templates are bounded as a whole: a long chain of
// them is refused at the nesting limit instead of overflowing the stack, and
// one that multiplies its copies is refused at the object limit instead of
// filling the memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneError.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

std::string TemplateName(int i) {
    return "templates/t" + std::to_string(i) + ".json";
}

class TemplateLimits : public ::testing::Test {
  protected:
    TemplateLimits() : assets(dir.Path(), game.registry()), world(game.registry(), assets) {}

    // Loads a scene of one copy of t0; the message of the error it must raise.
    std::string LoadFails() {
        const std::string scene = dir.Write("scene.json", R"({"objects": [{"name": "before"}]})");
        world.LoadSceneFileNow(scene);
        const std::string bad =
            dir.Write("bad.json", R"({"objects": [{"template": "templates/t0.json"}]})");
        try {
            world.LoadSceneFileNow(bad);
        } catch (const SceneError& e) {
            EXPECT_NE(world.FindByName("before"), nullptr) << "the earlier scene must stay";
            EXPECT_EQ(world.ObjectCount(), 1u) << "nothing of the bad file may remain";
            return e.what();
        }
        ADD_FAILURE() << "the scene loaded";
        return "";
    }

    // t0 to t(levels - 1) each hold two copies of the next; the last is one
    // object: 2^(levels + 1) - 1 objects in a copy of t0.
    void WriteDoublingTemplates(int levels) {
        for (int i = 0; i < levels; ++i) {
            const std::string next = TemplateName(i + 1);
            dir.Write(TemplateName(i), "{\"object\": {\"children\": [{\"template\": \"" + next +
                                           "\"}, {\"template\": \"" + next + "\"}]}}");
        }
        dir.Write(TemplateName(levels), R"({"object": {"name": "leaf"}})");
    }

    test::TestWorld game;
    test::TempDir dir;
    AssetLibrary assets;
    World world;
};

TEST_F(TemplateLimits, AChainOfTemplatesCountsTowardTheNestingLimit) {
    // Each template is nothing but a copy of the next one.
    constexpr int kChain = 3000;
    for (int i = 0; i < kChain; ++i) {
        dir.Write(TemplateName(i), "{\"object\": {\"template\": \"" + TemplateName(i + 1) + "\"}}");
    }
    dir.Write(TemplateName(kChain), R"({"object": {"name": "last"}})");
    const std::string message = LoadFails();
    EXPECT_NE(message.find("nested deeper than 64 levels"), std::string::npos) << message;
    EXPECT_NE(message.find("bad.json: /objects/0/template"), std::string::npos) << message;
}

TEST_F(TemplateLimits, ATemplateChainThroughFieldsIsBoundedToo) {
    // A death burst naming a template whose death burst names the next...
    constexpr int kChain = 3000;
    for (int i = 0; i < kChain; ++i) {
        dir.Write(TemplateName(i),
                  "{\"object\": {\"components\": [{\"type\": \"CharacterEffects\", "
                  "\"deathExplosion\": \"" +
                      TemplateName(i + 1) + "\"}, {\"type\": \"AudioSource\"}]}}");
    }
    dir.Write(TemplateName(kChain), R"({"object": {"name": "last"}})");
    const std::string message = LoadFails();
    EXPECT_NE(message.find("nested deeper than 64 levels"), std::string::npos) << message;
}

TEST_F(TemplateLimits, ATemplateThatDoublesItsCopiesStopsAtTheObjectLimit) {
    // t_i holds two copies of t_i+1: 2^23 objects at the bottom. A lower
    // limit than the game's keeps the test short; the count is the same.
    assets.SetObjectLimit(5000);
    WriteDoublingTemplates(23);
    const std::string message = LoadFails();
    EXPECT_NE(message.find("expands to more than 5000 objects"), std::string::npos) << message;
}

TEST_F(TemplateLimits, TemplatesWithinTheLimitsLoad) {
    // Ten levels deep, doubling each time: 2,047 objects.
    WriteDoublingTemplates(10);
    world.LoadSceneFileNow(
        dir.Write("ok.json", R"({"objects": [{"template": "templates/t0.json"}]})"));
    EXPECT_EQ(world.ObjectCount(), 2047u);
}

}  // namespace
}  // namespace lapout
