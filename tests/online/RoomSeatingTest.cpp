/*
 * Checks how a room's players are put on the runners of a scene, and the hash used to compare
 * machines. Seating edits the scene's JSON before the world builds objects from it, so some tests
 * load a real level through a document hook and look at the live runners, while others call Apply
 * on a document and read the JSON or the error text. The name rules are tested on their own. The
 * hash test then shows that the equality of hashes relied on by the seating test means something.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/Player.h"
#include "menu/PreferenceKeys.h"
#include "online/RaceStateHash.h"
#include "online/RemoteRunner.h"
#include "online/RoomRunner.h"
#include "online/RoomSeating.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneError.h"
#include "runner/AICharacterController.h"
#include "runner/CharacterMovement.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

const std::string kLevel = std::string(LAPOUT_TEST_ASSETS) + "/scenes/level01.json";

// Loads level 1 seated for `names` with this machine on `local`, its saved
// player name `saved`.
void LoadSeated(TestWorld& world, const std::vector<std::string>& names, std::uint8_t local,
                const std::string& saved = "Ann") {
    // Saved before the load, so a seating that took its name from the preferences would show it on
    // the runner.
    world.prefs().SetString(prefs::kPlayerName, saved);
    const RoomSeating seating{names, local};
    // The hook borrows the local `seating`, so it must not run after this function returns. It has
    // to be in place before the load, whose document it changes.
    const HookToken seated = world->AddSceneDocumentHook(
        [&](nlohmann::json& doc, const std::string& path, std::int32_t) {
            const std::string error = seating.Apply(doc, path);
            // Apply reports by text, with an empty string for success; throwing makes a refused
            // seating fail the load instead of running a half-seated scene.
            if (!error.empty()) throw SceneError(path, error);
        });
    world->LoadSceneFileNow(kLevel);
}

struct Seat {
    std::string name;
    bool player = false;
    bool remote = false;
    bool computer = false;
    std::string tag;
};

// Keeps the order of FindAll, and the caller relies on it: the first entries must be the room's
// slots in order.
std::vector<Seat> Seats(TestWorld& world) {
    std::vector<Seat> seats;
    for (CharacterMovement* runner : world->FindAll<CharacterMovement>()) {
        GameObject& o = runner->gameObject();
        seats.push_back({o.Name(), o.GetComponent<Player>() != nullptr,
                         o.GetComponent<RemoteRunner>() != nullptr,
                         o.GetComponent<AICharacterController>() != nullptr, o.Tag()});
    }
    return seats;
}

TEST(RoomSeatingTest, EachMachineSeatsTheSameRunnersAndOnlyItsOwnCarriesPlayer) {
    const std::vector<std::string> names{"Ann", "Bob", "Cy"};
    std::vector<std::vector<std::string>> namesByMachine;
    std::vector<std::uint64_t> hashes;
    for (std::uint8_t local = 0; local < 3; ++local) {
        // All machines get the same argument here, so only `local` and the saved name differ
        // between the three worlds.
        TestWorld world(7);
        // Every machine's player saved another name; the race must not care.
        LoadSeated(world, names, local, "Saved" + std::to_string(local));
        const std::vector<Seat> seats = Seats(world);
        // Three seats go to the named players and the other three stay with computer runners.
        ASSERT_EQ(seats.size(), 6u);
        std::vector<std::string> runnerNames;
        for (std::size_t i = 0; i < seats.size(); ++i) {
            const Seat& s = seats[i];
            runnerNames.push_back(s.name);
            if (i < 3) {
                EXPECT_EQ(s.name, names[i]);
                EXPECT_EQ(s.player, i == local) << i;
                EXPECT_EQ(s.remote, i != local) << i;
                EXPECT_FALSE(s.computer) << i;
                EXPECT_EQ(s.tag, i == local ? "Player" : "Untagged") << i;
            } else {
                EXPECT_TRUE(s.computer) << i;
                EXPECT_FALSE(s.player || s.remote) << i;
            }
        }
        namesByMachine.push_back(runnerNames);
        // The races run on for a while before hashing, so a difference in behaviour has time to
        // become a difference in state.
        world.Frames(400);
        hashes.push_back(RaceStateHash::Of(world.world()));
    }
    // The computer runners drew the same names everywhere, none of them a
    // player's, and the races ran alike.
    EXPECT_EQ(namesByMachine[1], namesByMachine[0]);
    EXPECT_EQ(namesByMachine[2], namesByMachine[0]);
    for (std::size_t i = 3; i < 6; ++i) {
        for (const std::string& n : names) EXPECT_NE(namesByMachine[0][i], n);
    }
    EXPECT_EQ(hashes[1], hashes[0]);
    EXPECT_EQ(hashes[2], hashes[0]);
}

TEST(RoomSeatingTest, ASeatedComputerRunnerRunsAndRefillsJumpsAsTheHumanOne) {
    nlohmann::json doc = ReadJsonFile(kLevel);
    // Apply works on the bare document, so no world is needed to compare the components.
    const RoomSeating two{{"Ann", "Bob"}, 0};
    ASSERT_EQ(two.Apply(doc, "level01.json"), "");
    const nlohmann::json& objects = doc["objects"];
    EXPECT_EQ(objects[0]["components"][0]["type"], "OnlineRoster");
    const nlohmann::json* human = nullptr;
    const nlohmann::json* seated = nullptr;
    for (const nlohmann::json& o : objects) {
        // The runners are found by object name, because seating leaves another object, the one
        // with OnlineRoster, in front. Runner2 is the object for slot 1, and the player's own
        // name, Bob, sits in its RoomRunner component.
        if (o.value("name", "") == "Player") human = &o;
        if (o.value("name", "") == "Runner2") seated = &o;
    }
    ASSERT_TRUE(human != nullptr && seated != nullptr);
    auto component = [](const nlohmann::json& o, const std::string& type) {
        for (const nlohmann::json& c : o["components"])
            if (c["type"] == type) return c;
        // A missing component comes back as a null value, which the last check uses to show that
        // the computer controller is gone.
        return nlohmann::json();
    };
    EXPECT_EQ(component(*seated, "Animator"), component(*human, "Animator"));
    for (const char* f : {"moveSpeed", "jumpForce", "gravityMultiplyier"})
        EXPECT_EQ(component(*seated, "CharacterMovement")[f],
                  component(*human, "CharacterMovement")[f]);
    EXPECT_EQ(component(*seated, "RoomRunner")["playerName"], "Bob");
    EXPECT_TRUE(component(*seated, "AICharacterController").is_null());
}

TEST(RoomSeatingTest, ScenesThatCannotSeatTheRoomAreRefusedByName) {
    struct Case {
        const char* scene;
        std::size_t players;
        const char* error;
    };
    // The first scene has a runner but no Player, the second has one Player and one computer
    // runner for three people, and the third has no object list at all.
    const std::vector<Case> cases{
        {R"({"objects": [{"name": "A", "components": [{"type": "AICharacterController"}]}]})", 2,
         "x.json: the scene has no human runner to seat slot 0 on"},
        {R"({"objects": [{"name": "P", "components": [{"type": "Player"}]},
                         {"name": "A", "components": [{"type": "AICharacterController"}]}]})",
         3, "x.json: the scene has room for 2 players, the room has 3"},
        {R"({"name": "no objects"})", 2, "x.json: not a scene with objects"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = nlohmann::json::parse(c.scene);
        std::vector<std::string> names(c.players, "N");
        const RoomSeating seating{names, 0};
        EXPECT_EQ(seating.Apply(doc, "x.json"), c.error) << c.scene;
    }
}

TEST(RoomSeatingTest, RoomNamesBecomeOneNamePerRunner) {
    // The second Ann gets a 2, and the empty name becomes Player 3 from its place counted from 1.
    // The real "Ann 2" then collides with the name just made and gets a number of its own. In the
    // longer case below, two characters are cut to make room for " 2", which keeps the length at
    // 16.
    EXPECT_EQ(RoomSeating::UniqueNames({"Ann", "Ann", "", "Ann 2", "Bob"}),
              (std::vector<std::string>{"Ann", "Ann 2", "Player 3", "Ann 2 2", "Bob"}));
    // A number never takes a name past the name field's 16 characters.
    EXPECT_EQ(RoomSeating::UniqueNames({"sixteen letters.", "sixteen letters.", "日本語日本"}),
              (std::vector<std::string>{"sixteen letters.", "sixteen letter 2", "日本語日本"}));
}

TEST(RaceStateHashTest, AnyRunnerAnywhereChangesIt) {
    TestWorld world(7);
    LoadSeated(world, {"Ann", "Bob"}, 0);
    world.Frames(300);
    const std::uint64_t before = RaceStateHash::Of(world.world());
    // Hashing twice without a frame between must agree, or the differences below would prove
    // nothing.
    EXPECT_EQ(RaceStateHash::Of(world.world()), before);
    for (CharacterMovement* runner : world->FindAll<CharacterMovement>()) {
        GameObject& o = runner->gameObject();
        const Vec3 p = o.Position();
        // This is the smallest step a float can take, so a hash that rounded positions would miss
        // it.
        o.SetPosition({std::nextafter(p.x, 1e9f), p.y, p.z});
        EXPECT_NE(RaceStateHash::Of(world.world()), before) << o.Name();
        // Put back at once, so that each runner is tested alone against the same starting hash.
        o.SetPosition(p);
    }
    EXPECT_EQ(RaceStateHash::Of(world.world()), before);
}

}  // namespace
}  // namespace lapout::test
