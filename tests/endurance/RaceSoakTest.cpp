// Many seeded headless races in one process, with the checks that catch what
// only shows up after hundreds of scene loads: a second winner, a broken
// leaderboard, saved progress out of its bounds, objects or routines left by
// the previous scene, and memory that keeps growing.
//
// SoakThousandRaces runs only with LAPOUT_SOAK=1; ShortRun, on two levels, always runs.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "menu/PreferenceKeys.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"

namespace lapout {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestRace = 900.0;  // game seconds before a race counts as stuck

// What the trace told about the race under way.
struct RaceLog {
    std::vector<std::string> winners;
    std::vector<std::pair<std::string, std::string>> eliminated;  // (place, name)
    std::vector<std::pair<std::string, std::string>> board;       // (place, name) in order shown
    bool gameOver = false;
    void Clear() { *this = RaceLog(); }
};

// The state a fresh load of a level leaves; every later load must match it.
struct LoadFootprint {
    std::size_t objects = 0;
    std::size_t routines = 0;
};

class RaceSoak {
  public:
    explicit RaceSoak(std::uint64_t seed) {
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_TEST_ASSETS;
        config.seed = seed;
        config.openUrls = false;
        runtime_ = std::make_unique<GameRuntime>(config);
        runtime_->world().trace().AddSink([this](const nlohmann::json& e) { Hear(e); });
    }

    std::int32_t Levels() const { return runtime_->build().Count() - 1; }

    // One race on a level, checked; failures are reported through gtest.
    void Race(std::int32_t level, int race) {
        World& world = runtime_->world();
        SCOPED_TRACE("race " + std::to_string(race) + " on build index " + std::to_string(level));
        // A load the finished race asked for would replace the level at the end of its first frame.
        if (world.PendingSceneLoad()) world.RunFrame(kFrame);
        log_.Clear();
        world.LoadSceneNow(level);
        CheckFootprint(level);

        // Names, not objects: two runners may draw the same name.
        std::multiset<std::string> runners;
        for (CharacterMovement* m : world.FindAll<CharacterMovement>(true))
            runners.insert(m->gameObject().Name());
        ASSERT_FALSE(runners.empty());

        const double start = world.Time();
        while (!(log_.gameOver && !log_.winners.empty()) && world.Time() - start < kLongestRace) {
            world.RunFrame(kFrame);
            ASSERT_EQ(world.CurrentSceneIndex(), level)
                << "the race left its scene before it was over";
        }
        ASSERT_TRUE(log_.gameOver) << "no game over within " << kLongestRace << " s";
        CheckResult(runners);
        CheckProgress();
    }

    // Heap bytes in use; 0 where the allocator does not say (sanitizer builds).
    static std::size_t HeapInUse() { return mallinfo2().uordblks; }

  private:
    void Hear(const nlohmann::json& e) {
        const std::string ev = e.value("ev", "");
        if (ev == "win") {
            log_.winners.push_back(e.value("name", ""));
        } else if (ev == "eliminate") {
            log_.eliminated.emplace_back(std::to_string(e.value("place", 0)) + ".",
                                         e.value("name", ""));
        } else if (ev == "leaderboard_row") {
            log_.board.emplace_back(e.value("place", ""), e.value("name", ""));
        } else if (ev == "game_over") {
            log_.gameOver = true;
        }
    }

    void CheckFootprint(std::int32_t level) {
        World& world = runtime_->world();
        const LoadFootprint now{world.ObjectCount(), world.scheduler().PendingCount()};
        auto [it, first] = footprints_.emplace(level, now);
        if (first) return;
        EXPECT_EQ(now.objects, it->second.objects) << "objects left over from an earlier scene";
        EXPECT_EQ(now.routines, it->second.routines) << "routines left over from an earlier scene";
    }

    // One winner; a board row per runner; place 1 for the winner only, and
    // each elimination's place on the row of the runner it named. Runners
    // eliminated at one lap close share the place (the number of runners the
    // referee still listed, counting those gone since its last check), so
    // places never rise from one elimination to the next and a lap close
    // never gives a place below the number of runners it found in the race.
    void CheckResult(const std::multiset<std::string>& runners) {
        ASSERT_EQ(log_.winners.size(), 1u) << "winners named in one race";
        EXPECT_TRUE(runners.count(log_.winners[0])) << log_.winners[0];
        EXPECT_EQ(log_.board.size(), runners.size()) << "leaderboard rows";
        std::multiset<std::string> named;
        int firstPlaces = 0;
        for (const auto& [place, name] : log_.board) {
            named.insert(name);
            firstPlaces += place == "1.";
        }
        EXPECT_EQ(firstPlaces, 1) << "board: " << BoardText();
        EXPECT_EQ(named, runners) << "the board's names against the field's";
        const std::set<std::pair<std::string, std::string>> rows(log_.board.begin(),
                                                                 log_.board.end());
        EXPECT_TRUE(rows.count({"1.", log_.winners[0]})) << "the winner's row";
        const int field = static_cast<int>(runners.size());
        int eliminatedBefore = 0;  // at earlier lap closes
        int groupPlace = 0;
        int groupSize = 0;
        for (const auto& row : log_.eliminated) {
            EXPECT_TRUE(rows.count(row))
                << row.second << " eliminated in place " << row.first << " has no such row";
            const int place = std::stoi(row.first);
            if (place != groupPlace) {
                EXPECT_TRUE(groupPlace == 0 || place < groupPlace)
                    << "places rose: " << BoardText();
                eliminatedBefore += groupSize;
                groupPlace = place;
                groupSize = 0;
            }
            ++groupSize;
            EXPECT_GE(place, 2) << BoardText();
            EXPECT_LE(place, field) << BoardText();
            EXPECT_GE(place, field - eliminatedBefore)
                << "a lap close counted fewer runners than were left: " << BoardText();
        }
    }

    std::string BoardText() const {
        std::string text;
        for (const auto& [place, name] : log_.board) text += place + " " + name + ", ";
        text += "eliminations:";
        for (const auto& [place, name] : log_.eliminated) text += " " + place + " " + name;
        return text;
    }

    // Saved progress: levels at least 1 and one apart, progress in [0, 0.9),
    // and the current level never goes back.
    void CheckProgress() {
        PreferenceStore& store = runtime_->preferences();
        const std::int32_t current =
            store.GetInt(prefs::kCurrentLevel, prefs::kCurrentLevelDefault);
        const std::int32_t next = store.GetInt(prefs::kNextLevel, prefs::kNextLevelDefault);
        const float progress = store.GetFloat(prefs::kProgress, prefs::kProgressDefault);
        EXPECT_GE(current, 1);
        EXPECT_EQ(next, current + 1);
        EXPECT_GE(progress, 0.0f);
        EXPECT_LT(progress, 0.9f);
        EXPECT_GE(current, lastLevel_) << "the current level went back";
        lastLevel_ = current;
    }

    std::unique_ptr<GameRuntime> runtime_;
    RaceLog log_;
    std::map<std::int32_t, LoadFootprint> footprints_;
    std::int32_t lastLevel_ = 1;
};

// Races round the first `levels` levels of the build. Memory is compared
// between the end of the first lap (when every asset and cache those levels
// use has been met) and the end of the run; `growth` is what the heap may
// gain in between: allocator noise and containers that double now and then.
struct SoakRun {
    int races = 0;
    std::uint64_t seed = 0;
    std::int32_t levels = 0;
    std::size_t growth = 0;
};

void Soak(const SoakRun& run) {
    RaceSoak soak(run.seed);
    ASSERT_GE(soak.Levels(), 1) << "the build has no level";
    const std::int32_t levels = std::min(run.levels, soak.Levels());
    ASSERT_GE(run.races, 2 * levels) << "no lap after the first to measure";
    std::size_t settled = 0;
    for (int race = 0; race < run.races; ++race) {
        soak.Race(1 + race % levels, race);
        if (::testing::Test::HasFatalFailure()) return;
        if (race + 1 == levels) settled = RaceSoak::HeapInUse();
    }
    const std::size_t end = RaceSoak::HeapInUse();
    if (settled == 0) return;  // the allocator does not say
    EXPECT_LT(end, settled + run.growth) << "heap in use grew from " << settled << " to " << end
                                         << " bytes over " << run.races - levels << " races";
}

// Two levels, four laps: a fraction of a second. Fresh races gain a few
// kilobytes in all, so a scene's worth of memory kept on each load shows.
TEST(RaceSoakTest, ShortRun) {
    Soak({.races = 8, .seed = 11, .levels = 2, .growth = 32 * 1024});
}

TEST(RaceSoakTest, SoakThousandRaces) {
    const char* on = std::getenv("LAPOUT_SOAK");
    if (on == nullptr || std::string(on) != "1")
        GTEST_SKIP() << "set LAPOUT_SOAK=1 to run the long soak";
    Soak({.races = 1000, .seed = 1, .levels = 1000, .growth = 1024 * 1024});
}

}  // namespace
}  // namespace lapout
