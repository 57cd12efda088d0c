#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "runner/CharacterMovement.h"
#include "support/TestWorld.h"
#include "view/MotionHistory.h"
#include "view/RaceEvents.h"
#include "view/SceneAdapter.h"

namespace lapout {
namespace {

using Kind = FeedbackEvent::Kind;

struct SeenEvent {
    int frame = 0;
    FeedbackEvent event;
};

// Level 1 run through the real game, read by the adapter after every frame
// as a window would.
class AdaptedRace {
  public:
    explicit AdaptedRace(const nlohmann::json& scene) {
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_TEST_ASSETS;
        runtime_ = std::make_unique<GameRuntime>(config);
        const std::string file = dir_.Write("level.json", scene.dump());
        runtime_->world().LoadSceneFileNow(file);
        motion_.Capture(world());
    }

    World& world() { return runtime_->world(); }

    // Runs `frames` logic frames; `beforeFrame(i)` may press for the player.
    template <typename Press>
    void Run(int frames, Press beforeFrame) {
        for (int i = 0; i < frames; ++i) {
            beforeFrame(frame_);
            world().RunFrame(1.0 / 60.0);
            motion_.Capture(world());
            adapter_.Take(events_.Capture(world()));
            Adapt();
            ++frame_;
        }
    }

    void Adapt() {
        adapter_.Fill(world(), motion_, 1.0f, world().Time(), scene_);
        for (const FeedbackEvent& e : scene_.events) seen_.push_back({frame_, e});
    }

    std::vector<SeenEvent> Of(Kind kind) const {
        std::vector<SeenEvent> out;
        for (const SeenEvent& e : seen_) {
            if (e.event.kind == kind) out.push_back(e);
        }
        return out;
    }

    const FrameScene& Scene() const { return scene_; }
    int Frame() const { return frame_; }

  private:
    test::TempDir dir_;
    std::unique_ptr<GameRuntime> runtime_;
    MotionHistory motion_;
    RaceEvents events_;
    SceneAdapter adapter_;
    FrameScene scene_;
    std::vector<SeenEvent> seen_;
    int frame_ = 0;
};

nlohmann::json LevelOne() {
    std::ifstream in(std::string(LAPOUT_TEST_ASSETS) + "/scenes/level01.json");
    return nlohmann::json::parse(in);
}

// Level 1 with the player and one rival, the player just before the finish:
// its first crossing closes the lap, the rival is out and the player wins.
nlohmann::json QuickWin() {
    nlohmann::json level = LevelOne();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& o : level["objects"]) {
        const std::string name = o["name"];
        if (name == "Player") o["position"][0] = 2.0;
        if (name.rfind("Runner", 0) == 0 && name != "Runner2") continue;
        kept.push_back(o);
    }
    level["objects"] = kept;
    return level;
}

// The colour of the one computer runner (its skin was drawn when it was made).
Color RivalSkin(World& world) {
    for (const MeshRenderer* m : world.FindAll<MeshRenderer>()) {
        const GameObject* root = m->gameObject().Parent();
        if (m->mesh == "runner" && root != nullptr && !root->CompareTag("Player")) {
            return m->material->color;
        }
    }
    ADD_FAILURE() << "no rival";
    return {};
}

TEST(SceneAdapter, AQuickWinShowsJumpsTheEliminationInTheRivalsColourAndTheWin) {
    AdaptedRace race(QuickWin());
    CharacterMovement* player =
        race.world().FindWithTag("Player")->GetComponent<CharacterMovement>();
    const Color rival = RivalSkin(race.world());
    int released = -1;
    // Jump a little after the start, and again in the air.
    race.Run(600, [&](int frame) {
        if (released < 0 && !player->IsFrozen()) released = frame;
        if (released >= 0 && (frame == released + 3 || frame == released + 15)) player->Jump();
    });
    ASSERT_GE(released, 0) << "the player never started";

    const auto jumps = race.Of(Kind::Jump);
    const auto seconds = race.Of(Kind::SecondJump);
    ASSERT_FALSE(jumps.empty());
    ASSERT_EQ(seconds.size(), 1u);
    EXPECT_LT(jumps.front().frame, seconds.front().frame);
    EXPECT_FALSE(race.Of(Kind::Landing).empty());

    const auto outs = race.Of(Kind::Elimination);
    ASSERT_EQ(outs.size(), 1u);
    // The burst's own material is the runner template's; the rival wore a skin.
    EXPECT_EQ(outs.front().event.color, rival);
    EXPECT_EQ(race.Of(Kind::Win).size(), 1u);
    const auto confetti = race.Of(Kind::Confetti);
    ASSERT_FALSE(confetti.empty());
    EXPECT_GE(confetti.front().frame, race.Of(Kind::Win).front().frame);

    // The winner is the only figure left, and it is the player's.
    ASSERT_EQ(race.Scene().figures.size(), 1u);
    EXPECT_TRUE(race.Scene().figures.front().isPlayer);
}

TEST(SceneAdapter, ReadsTheCourseAndLaunchesOffItsPads) {
    AdaptedRace race(LevelOne());
    race.Run(900, [](int) {});
    const FrameScene& scene = race.Scene();

    auto count = [&](CoursePiece::Kind kind) {
        return std::count_if(scene.course.begin(), scene.course.end(),
                             [&](const CoursePiece& p) { return p.kind == kind; });
    };
    EXPECT_EQ(count(CoursePiece::Kind::Finish), 1);
    EXPECT_GE(count(CoursePiece::Kind::LaunchPad), 1);
    EXPECT_GE(count(CoursePiece::Kind::Trim), 1);
    EXPECT_GE(count(CoursePiece::Kind::Platform), 1);
    // The finish is drawn where its trigger is: level 1's stands at x 5.75, 4 high.
    const auto finish = std::find_if(scene.course.begin(), scene.course.end(), [](const auto& p) {
        return p.kind == CoursePiece::Kind::Finish;
    });
    EXPECT_FLOAT_EQ(finish->position.x, 5.75f);
    EXPECT_FLOAT_EQ(finish->size.y, 4.0f);
    EXPECT_EQ(scene.figures.size(), scene.shadows.size());

    // Every launch starts on a pad.
    const auto launches = race.Of(Kind::Launch);
    ASSERT_FALSE(launches.empty());
    for (const SeenEvent& e : launches) {
        const bool onPad =
            std::any_of(scene.course.begin(), scene.course.end(), [&](const auto& p) {
                return p.kind == CoursePiece::Kind::LaunchPad &&
                       std::abs(e.event.position.x - p.position.x) < p.size.x;
            });
        EXPECT_TRUE(onPad) << "launch at x " << e.event.position.x;
    }
    EXPECT_FALSE(race.Of(Kind::WallDust).empty());
}

TEST(SceneAdapter, AFrameDrawnAgainAtTheSameTimeShowsNothingNew) {
    AdaptedRace race(LevelOne());
    race.Run(700, [](int) {});
    // A paused game is drawn again and again at one moment.
    for (int i = 0; i < 3; ++i) {
        race.Adapt();
        EXPECT_TRUE(race.Scene().events.empty());
        EXPECT_EQ(race.Scene().frameTime, 0.0f);
    }
}

}  // namespace
}  // namespace lapout
