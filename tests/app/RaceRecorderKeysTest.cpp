// A replay carries a fixed list of saved values. A race that reads a key
// missing from it would replay from whatever the replaying store holds, and
// nobody would notice until a replay went wrong; this finds such a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "app/RaceRecorder.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "race/GameManager.h"

namespace lapout {
namespace {

// Notes every key read while listening.
class ReadNotingStore : public MemoryPreferenceStore {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) override {
        Note(key);
        return MemoryPreferenceStore::GetInt(key, def);
    }
    float GetFloat(const std::string& key, float def) override {
        Note(key);
        return MemoryPreferenceStore::GetFloat(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) override {
        Note(key);
        return MemoryPreferenceStore::GetString(key, def);
    }
    bool HasKey(const std::string& key) const override {
        Note(key);
        return MemoryPreferenceStore::HasKey(key);
    }

    bool listening = false;
    mutable std::set<std::string> read;

  private:
    void Note(const std::string& key) const {
        if (listening) read.insert(key);
    }
};

TEST(RaceRecorder, EveryKeyARaceReadsIsOneItsReplayCarries) {
    for (std::int32_t level = 1;; ++level) {
        ReadNotingStore* store = nullptr;
        GameRuntime::Config config;
        config.assetsDir = LAPOUT_TEST_ASSETS;
        config.openUrls = false;
        config.openPreferences = [&store](Log&) {
            auto made = std::make_unique<ReadNotingStore>();
            store = made.get();
            return made;
        };
        GameRuntime runtime(config);
        if (!runtime.build().Has(level)) break;
        SCOPED_TRACE("level " + std::to_string(level));
        World& world = runtime.world();
        // From the menu, as a player comes: the ad facade and a started ad
        // service come along into the race.
        world.LoadSceneNow(0);
        for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60.0);
        RaceRecorder recorder(runtime, 60.0, true);
        store->listening = true;
        world.LoadSceneNow(level);
        ASSERT_TRUE(Autoplay::AttachToHumanRunner(world));
        // The race, and the result panel a while after it: both are replayed.
        int afterResult = 0;
        for (int frame = 0; frame < 60 * 400 && afterResult < 5 * 60; ++frame) {
            recorder.BeforeFrame();
            world.RunFrame(1.0 / 60.0);
            recorder.AfterFrame();
            const GameManager* match = GameManager::instance.Get();
            if (match != nullptr && match->Result().phase == RacePhase::Over) ++afterResult;
        }
        EXPECT_EQ(afterResult, 5 * 60) << "the race came to its result";
        store->listening = false;

        const auto& carried = RaceRecorder::SavedKeys();
        for (const std::string& key : store->read) {
            EXPECT_TRUE(std::any_of(carried.begin(), carried.end(),
                                    [&](const RaceRecorder::SavedKey& k) { return key == k.key; }))
                << "the race reads \"" << key
                << "\", which its replay does not carry (RaceRecorder::SavedKeys)";
        }
        EXPECT_FALSE(store->read.empty()) << "a race reads its saved values";
    }
}

}  // namespace
}  // namespace lapout
