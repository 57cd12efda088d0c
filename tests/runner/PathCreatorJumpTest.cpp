/*
 * Drives a PathCreatorJump that drops copies of a jump trigger template where a marker object
 * stands. Build or a scene sets the recorder up, the first frame creates the holder if createPath
 * is on by then, and each SpawnJumpTrigger call after that adds one child to it. The tests check
 * where the copies land, and that a recorder that cannot place one leaves the scene unchanged and,
 * unless it is simply switched off, names the cause in the diagnostics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/OperationArgument.h"
#include "runner/JumpTrigger.h"
#include "runner/PathCreatorJump.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

class PathCreatorJumpTest : public ::testing::Test {
  protected:
    // A recorder whose point hangs under a moving parent, so that "the
    // position of playerPoint" has to be its world position.
    void Build(bool createPath) {
        // The rig at x = 10 and the local offset (1, 1, 0) put the point at (11, 1, 0) in the
        // world. A recorder reading the local position would place copies at (1, 1, 0) and fail.
        GameObject& rig = tw->CreateObject("Rig");
        rig.SetPosition({10.0f, 0.0f, 0.0f});
        point = &tw->CreateObject("Point");
        point->SetParent(&rig);
        point->SetLocalPosition({1.0f, 1.0f, 0.0f});
        GameObject& o = tw->CreateObject("Recorder");
        recorder = &o.AddComponent<PathCreatorJump>();
        // The fields are filled in before creation runs and before the first frame, which is when
        // createPath decides whether a holder is made.
        recorder->createPath = createPath;
        recorder->jumpTrigger = tw.assets().LoadTemplate("templates/jump_trigger.json");
        recorder->playerPoint = point->Handle();
        tw->RunCreation({recorder});
    }

    // True means that the operation was called, not that a copy was placed: the tests that expect
    // no copy go through here too. A failed ASSERT leaves only this helper, not the calling test.
    void Spawn() { ASSERT_TRUE(tw->Invoke(*recorder, "SpawnJumpTrigger", OperationArgument())); }

    // Returns every match, so that tests can tell one holder from none or several.
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : tw->Objects()) {
            if (o->Name() == name) out.push_back(o);
        }
        return out;
    }

    TestWorld tw;
    // Both pointers refer to objects the world owns, and they stay null in a test that does not
    // call Build.
    GameObject* point = nullptr;
    PathCreatorJump* recorder = nullptr;
};

TEST_F(PathCreatorJumpTest, SwitchedOffItCreatesNothing) {
    Build(false);
    tw.Frames(2);
    // The count is taken after two frames, so it covers only the calls; the search by name below
    // shows that the frames made no holder either.
    const std::size_t objects = tw->ObjectCount();
    for (int i = 0; i < 3; ++i) Spawn();
    tw.Frames(1);
    EXPECT_EQ(tw->ObjectCount(), objects);
    EXPECT_TRUE(Named(PathCreatorJump::kHolderName).empty());
    EXPECT_TRUE(tw->FindAll<JumpTrigger>(true).empty());
}

TEST_F(PathCreatorJumpTest, EachCallAddsOneCopyUnderTheHolderWherePlayerPointIsThen) {
    Build(true);
    EXPECT_TRUE(Named(PathCreatorJump::kHolderName).empty())
        << "made on the first frame, not before";
    tw.Frames(1);
    const auto holders = Named(PathCreatorJump::kHolderName);
    ASSERT_EQ(holders.size(), 1u);
    GameObject* holder = holders.front();
    EXPECT_EQ(recorder->Holder(), holder);
    EXPECT_EQ(holder->Parent(), nullptr);
    // With the holder at the origin and unturned, a copy's local and world positions are the same.
    EXPECT_EQ(holder->Position(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(holder->Yaw(), 0.0f);

    for (int i = 0; i < 3; ++i) Spawn();  // three calls at one place: three copies
    // SetPosition takes world coordinates: the parent stays at x = 10, and the copy is still
    // expected at 14.5.
    point->SetPosition({14.5f, 2.5f, 0.0f});
    Spawn();
    tw.Frames(3);

    const std::vector<Vec3> expected = {
        {11.0f, 1.0f, 0.0f}, {11.0f, 1.0f, 0.0f}, {11.0f, 1.0f, 0.0f}, {14.5f, 2.5f, 0.0f}};
    ASSERT_EQ(holder->Children().size(), expected.size());
    // Children are compared by index, so the copies must be kept in the order of the calls.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const GameObject* copy = holder->Children()[i].Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Position(), expected[i]) << "copy " << i;
        EXPECT_EQ(copy->Yaw(), 0.0f);
        EXPECT_TRUE(copy->CompareTag("Jump"));
        ASSERT_NE(copy->GetComponent<JumpTrigger>(), nullptr);
    }
    EXPECT_EQ(Named(PathCreatorJump::kHolderName).size(), 1u) << "one holder for the whole scene";
}

TEST_F(PathCreatorJumpTest, RecordingSwitchedOnAfterTheStartPlacesNothingAndSaysWhy) {
    Build(false);
    // The first frame passes with createPath off, so no holder exists when it is switched on
    // below.
    tw.Frames(1);
    recorder->createPath = true;
    const std::size_t objects = tw->ObjectCount();
    Spawn();
    EXPECT_EQ(tw->ObjectCount(), objects);
    EXPECT_TRUE(Named(PathCreatorJump::kHolderName).empty());
    // Guards the back() calls below, which need at least one line.
    ASSERT_FALSE(tw->diagnostics().Lines().empty());
    EXPECT_TRUE(tw->log().Lines().empty()) << "the game's log holds only the game's own lines";
    EXPECT_NE(tw->diagnostics().Lines().back().find("\"Recorder\""), std::string::npos);
    EXPECT_NE(tw->diagnostics().Lines().back().find("pathJump"), std::string::npos);
}

TEST_F(PathCreatorJumpTest, MissingTemplateOrPointPlacesNothingAndSaysWhich) {
    Build(true);
    tw.Frames(1);
    recorder->jumpTrigger = nullptr;
    Spawn();
    EXPECT_NE(tw->diagnostics().Lines().back().find("jumpTrigger"), std::string::npos);
    // The template is put back so that the point is the only thing missing in the second half.
    recorder->jumpTrigger = tw.assets().LoadTemplate("templates/jump_trigger.json");
    // A frame runs between Destroy and the next call, so the recorder meets a handle whose object
    // is gone.
    tw->Destroy(*point);
    tw.Frames(1);
    Spawn();
    EXPECT_NE(tw->diagnostics().Lines().back().find("playerPoint"), std::string::npos);
    EXPECT_TRUE(recorder->Holder()->Children().empty());
}

// The recorder as a scene sets it up, with a certain-jump template.
TEST_F(PathCreatorJumpTest, SceneFileWiresTheRecorder) {
    tw.LoadScene(R"({"objects": [
        {"id": "p", "name": "Marker", "position": [2, 3, 0]},
        {"id": "rec", "name": "Recorder", "components": [{"type": "PathCreatorJump", "createPath": true,
          "jumpTrigger": "templates/jump_trigger.json", "playerPoint": "p"}]}
    ]})");
    tw.Frames(1);
    PathCreatorJump* fromScene = tw->FindFirst<PathCreatorJump>();
    ASSERT_NE(fromScene, nullptr);
    // Invoked directly because Spawn uses the fixture's recorder, which is null here.
    ASSERT_TRUE(tw->Invoke(*fromScene, "SpawnJumpTrigger", OperationArgument()));
    ASSERT_NE(fromScene->Holder(), nullptr);
    ASSERT_EQ(fromScene->Holder()->Children().size(), 1u);
    // The id "p" given as playerPoint must have been resolved to Marker, whose position this is.
    EXPECT_EQ(fromScene->Holder()->Children()[0]->Position(), (Vec3{2.0f, 3.0f, 0.0f}));
}

}  // namespace
}  // namespace lapout::test
