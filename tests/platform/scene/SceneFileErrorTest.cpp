// A bad scene file is refused with a message naming the file and the JSON
// path, and the scene that was loaded before stays whole.
#include <gtest/gtest.h>

#include "platform/scene/BuildManifest.h"
#include "platform/scene/SceneError.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

// One row of the table: the whole text of a scene file and the two pieces of text its error
// message must contain.
struct BadScene {
    // Shown on failure and also turned into the test's name, so it must stay unique among the rows
    // even after spaces and punctuation become underscores.
    const char* what;
    const char* json;
    const char* expectedPath;  // the JSON path the message must name
    const char* expectedText;
};

// The number rows meet different limits: 1e309 is more than a double holds (about 1.8e308), 1e308
// fits a double but not a float (about 3.4e38), and 3e38 fits a float yet is still refused as out
// of range. A path goes down to the value at fault, so "/objects/0/position/1" is the y of the
// first object, and a repeated id is reported at the second object that uses it.
const BadScene kBadScenes[] = {
    {"malformed JSON", R"({"objects": [ {"name": "a"} )", "/", "not valid JSON"},
    {"no objects list", R"({"things": []})", "/things", "unknown scene key"},
    {"unknown component", R"({"objects": [{"components": [{"type": "Teleporter"}]}]})",
     "/objects/0/components/0/type", "unknown component \"Teleporter\""},
    {"unknown field",
     R"({"objects": [{"components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})",
     "/objects/0/components/0/sise", "unknown field \"sise\""},
    {"wrong field type",
     R"({"objects": [{"components": [{"type": "BoxCollider", "isTrigger": "yes"}]}]})",
     "/objects/0/components/0/isTrigger", "expected true or false"},
    {"short vector", R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position",
     "expected [x, y, z]"},
    {"missing object reference",
     R"({"objects": [{"components": [{"type": "FollowCamera", "target": "nobody"}]}]})",
     "/objects/0/components/0/target", "no object with id \"nobody\""},
    {"missing template", R"({"objects": [{"template": "templates/no_such.json"}]})",
     "/objects/0/template", "cannot open"},
    {"template path leaving the assets", R"({"objects": [{"template": "../secret.json"}]})",
     "/objects/0/template", "may not leave"},
    {"unknown object key", R"({"objects": [{"nmae": "a"}]})", "/objects/0/nmae",
     "unknown object key"},
    {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id",
     "duplicate object id"},
    {"scene name that is not text", R"({"name": 5, "objects": []})", "/name", "expected a string"},
    // Numbers that would turn the physics non-finite, refused where they are written.
    {"number beyond a double", R"({"objects": [{"position": [0, 1e309, 0]}]})",
     "/objects/0/position/1", "number overflow"},
    {"position beyond a float", R"({"objects": [{"position": [1e308, 0, 0]}]})",
     "/objects/0/position/0", "out of the 32-bit float range"},
    {"position far outside any course", R"({"objects": [{"position": [0, 0, -3e7]}]})",
     "/objects/0/position/2", "out of range"},
    {"negative collider size",
     R"({"objects": [{"components": [{"type": "BoxCollider", "size": [1, -2, 1]}]}]})",
     "/objects/0/components/0/size/1", "out of range"},
    {"flat controller",
     R"({"objects": [{"components": [{"type": "CharacterController", "size": [0.6, 0, 0.6]}]}]})",
     "/objects/0/components/0/size/1", "expected above 0"},
    {"run speed beyond a float",
     R"({"objects": [{"components": [{"type": "CharacterMovement", "moveSpeed": 3.5e38}]}]})",
     "/objects/0/components/0/moveSpeed", "out of the 32-bit float range"},
    {"jump speed that overflows in flight",
     R"({"objects": [{"components": [{"type": "CharacterMovement", "jumpForce": 3e38}]}]})",
     "/objects/0/components/0/jumpForce", "out of range"},
    {"gravity that overflows in a fall", R"({"gravity": [0, -3e38, 0], "objects": []})",
     "/gravity/1", "out of range"},
    {"nesting the parser stops at",
     R"({"objects": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)"
     R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)"
     R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)"
     R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)",
     "/objects/0/0/0/0", "nested deeper than 256 levels"},
};

// Holds no state of its own; it gives the TEST_P below its suite name and hands it one BadScene
// per run.
class SceneFileErrors : public ::testing::TestWithParam<BadScene> {};

// Loads a good scene first so that there is something to lose, then loads the row's file into the
// same world.
TEST_P(SceneFileErrors, NameFileAndPathAndKeepTheCurrentScene) {
    const BadScene& c = GetParam();
    test::TestWorld w;
    test::TempDir dir;
    w->LoadSceneFileNow(dir.Write("good.json", R"({"objects": [{"name": "before"}]})"));
    const std::string file = dir.Write("bad.json", c.json);
    // FAIL returns from the test at once, so the checks after the try block run only when the load
    // threw a SceneError. Any other exception type is not caught here and fails the test.
    try {
        w->LoadSceneFileNow(file);
        FAIL() << c.what << ": loaded";
    } catch (const SceneError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        // These are substring searches, so the message may say more than the table does.
        EXPECT_NE(message.find(c.expectedPath), std::string::npos) << message;
        EXPECT_NE(message.find(c.expectedText), std::string::npos) << message;
    }
    // The name is checked before the count because a partly loaded bad file could also leave
    // exactly one object: many rows describe just one.
    ASSERT_NE(w->FindByName("before"), nullptr) << c.what << ": the earlier scene must stay";
    EXPECT_EQ(w->ObjectCount(), 1u) << c.what << ": nothing of the bad file may remain";
}

// Makes a separate test of each row, so a failing row is reported under its own name and does not
// stop the others.
INSTANTIATE_TEST_SUITE_P(Table, SceneFileErrors, ::testing::ValuesIn(kBadScenes),
                         [](const auto& param_info) {
                             std::string name = param_info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "malformed JSON" becomes "malformed_JSON". The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(SceneLoad, AnIndexTheBuildLacksIsLoggedAndTheSceneStays) {
    test::TestWorld w;
    test::TempDir dir;
    BuildManifest build;
    // The only scene in the build, so it has index 0 and the 12 requested below lies well past the
    // end.
    build.Add(dir.Write("zero.json", R"({"objects": [{"name": "menu"}]})"));
    w->SetBuild(&build);
    w->LoadSceneNow(0);
    w->LoadScene(12);
    // The checks come after a whole frame, so they hold whether the request is dealt with at the
    // call or during the frame.
    w->RunFrame(1.0 / 60);
    EXPECT_NE(w->FindByName("menu"), nullptr);
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(w->diagnostics().Lines().empty());
    EXPECT_NE(w->diagnostics().Lines().back().find("build index 12 is not in the build"),
              std::string::npos);
    // The failed request must not leave 12 behind as the current index.
    EXPECT_EQ(w->CurrentSceneIndex(), 0);
}

TEST(SceneLoad, ABadSceneRequestedMidGameIsLoggedAndTheSceneStays) {
    test::TestWorld w;
    test::TempDir dir;
    BuildManifest build;
    build.Add(dir.Write("zero.json", R"({"objects": [{"name": "menu"}]})"));
    // The manifest has to take this file without complaint, since a throw from Add would fail the
    // test; its unknown component comes to light only when index 1 is requested.
    build.Add(dir.Write("one.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})"));
    w->SetBuild(&build);
    w->LoadSceneNow(0);
    w->LoadScene(1);
    w->RunFrame(1.0 / 60);
    EXPECT_NE(w->FindByName("menu"), nullptr);
    EXPECT_NE(w->diagnostics().Lines().back().find("one.json"), std::string::npos);
}

TEST(SceneLoad, TemplateInstanceEntriesSetTheTemplatesComponents) {
    test::TestWorld w;
    test::TempDir dir;
    // The shipped assets are not needed: a template in a temporary assets folder.
    AssetLibrary assets(dir.Path(), w.registry());
    // This world reads templates from the temporary folder; the TestWorld above only lends its
    // component registry.
    World world(w.registry(), assets);
    dir.Write(
        "templates/box.json",
        R"({"object": {"name": "box", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}})");
    // The entry's own name takes the place of the template's "box", so the lookup below asks for
    // "wide".
    world.LoadSceneFileNow(dir.Write("s.json", R"({"objects": [
        {"template": "templates/box.json", "name": "wide", "position": [5, 0, 0],
         "components": [{"type": "BoxCollider", "size": [4, 1, 1]}]}]})"));
    GameObject* wide = world.FindByName("wide");
    ASSERT_NE(wide, nullptr);
    // Template and entry both name a BoxCollider. A count of 1 shows that the entry was matched to
    // the component already there; appending it would give 2.
    EXPECT_EQ(wide->Components().size(), 1u);
    EXPECT_EQ(wide->Position(), (Vec3{5, 0, 0}));
}

}  // namespace
}  // namespace lapout
