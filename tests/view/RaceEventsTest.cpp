#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "runner/CharacterMovement.h"
#include "support/TestWorld.h"
#include "view/MotionHistory.h"
#include "view/RaceEvents.h"

namespace lapout {
namespace {

// What the frontend reads off scene state must agree with what the game
// itself says happened: every jump, wall jump, launch, landing and death
// burst the logic traces is seen once, of the right kind, for the right
// runner. Shipped levels with computer runners give all kinds in a minute.
TEST(RaceEvents, AgreeWithTheRaceItselfOnShippedLevels) {
    for (const char* level : {"level01.json", "level04.json", "level07.json"}) {
        SCOPED_TRACE(level);
        test::TestWorld w(5);
        w->LoadSceneFileNow(std::string(LAPOUT_TEST_ASSETS) + "/scenes/" + level);
        RaceEvents events;
        std::map<std::uint64_t, std::string> names;
        std::map<std::string, int> seen;  // "kind runner" -> count
        for (int frame = 0; frame < 60 * 70; ++frame) {
            for (const CharacterMovement* m : w->FindAll<CharacterMovement>()) {
                names[MotionHistory::Key(m->gameObject())] = m->gameObject().Name();
            }
            w.Frames(1);
            for (const RaceEvent& e : events.Capture(w.world())) {
                switch (e.kind) {
                    case RaceEvent::Kind::Jump:
                    case RaceEvent::Kind::DoubleJump:
                        ++seen["jump " + names[e.object]];
                        break;
                    case RaceEvent::Kind::WallJump:
                        ++seen["walljump " + names[e.object]];
                        break;
                    case RaceEvent::Kind::Launch:
                        ++seen["launch " + names[e.object]];
                        break;
                    case RaceEvent::Kind::Land:
                        ++seen["land " + names[e.object]];
                        break;
                    case RaceEvent::Kind::Eliminated:
                        ++seen["death"];
                        break;
                    default:
                        break;
                }
            }
        }
        // A runner is gone by the end of the frame it is out in, so what it
        // did in that frame is nobody's to see.
        std::map<std::string, std::uint64_t> outAt;
        for (const auto& e : w->trace().EventsNamed("death")) outAt[e["runner"]] = e["frame"];
        std::map<std::string, int> traced;
        for (const auto& e : w->trace().Events()) {
            const std::string ev = e["ev"];
            if (e.contains("runner") && ev != "death" && outAt.count(e["runner"]) != 0 &&
                outAt[e["runner"]] == e["frame"].get<std::uint64_t>()) {
                continue;
            }
            if (ev == "jump")
                ++traced[(e["wallJump"].get<bool>() ? "walljump " : "jump ") +
                         e["runner"].get<std::string>()];
            if (ev == "launch") ++traced["launch " + e["runner"].get<std::string>()];
            if (ev == "land") ++traced["land " + e["runner"].get<std::string>()];
            if (ev == "death") ++traced["death"];
        }
        ASSERT_GT(traced["death"], 0) << "no one was out: the race is too short to check";
        EXPECT_EQ(seen, traced);
    }
}

}  // namespace
}  // namespace lapout
