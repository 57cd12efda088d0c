#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayShelf.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

Replay Race(std::int32_t level, bool humanWon, double seconds, std::string build = "b1") {
    Replay r;
    r.build = std::move(build);
    r.sceneIndex = level;
    r.sceneFile = "scenes/level.json";
    r.frames = static_cast<std::uint64_t>(seconds * 60.0);
    r.finished = true;
    r.result = {humanWon ? "Player1" : "Nico", humanWon, seconds};
    return r;
}

double BestSeconds(const ReplayShelf& shelf, std::int32_t level) {
    Replay best;
    std::string error;
    EXPECT_TRUE(ReplayFile::Load(shelf.BestOf(level), best, error)) << error;
    return best.result.seconds;
}

TEST(ReplayShelf, KeepsTheLastRacesAndTheFastestWinOfEachLevelApart) {
    test::TempDir dir;
    const ReplayShelf shelf(dir.Path() / "replays");
    std::string error;
    ASSERT_FALSE(shelf.Keep(Race(2, true, 50.0), error).empty()) << error;
    EXPECT_FALSE(shelf.Keep(Race(2, true, 55.0), error).empty());   // slower: not the best
    EXPECT_FALSE(shelf.Keep(Race(2, false, 40.0), error).empty());  // a loss is never the best
    EXPECT_EQ(BestSeconds(shelf, 2), 50.0);
    shelf.Keep(Race(2, true, 45.0), error);
    EXPECT_EQ(BestSeconds(shelf, 2), 45.0);
    // A best from another build cannot be raced against: any win replaces it.
    shelf.Keep(Race(2, true, 60.0, "b2"), error);
    EXPECT_EQ(BestSeconds(shelf, 2), 60.0);

    for (int i = 0; i < 30; ++i) shelf.Keep(Race(3, false, 30.0 + i), error);
    std::size_t recent = 0;
    double oldestKept = 1e9;
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.Path() / "replays" / "recent")) {
        ++recent;
        Replay r;
        ASSERT_TRUE(ReplayFile::Load(entry.path(), r, error)) << error;
        if (r.sceneIndex == 3) oldestKept = std::min(oldestKept, r.result.seconds);
    }
    EXPECT_EQ(recent, ReplayShelf::kRecentKept);
    EXPECT_EQ(oldestKept, 30.0 + 30 - static_cast<double>(ReplayShelf::kRecentKept))
        << "the oldest go first";
    EXPECT_EQ(BestSeconds(shelf, 2), 60.0) << "the best win never ages out";
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.Path() / "replays" / "recent")) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left behind";
    }
}

TEST(ReplayFile, FilesThatAreNoReplaysAreErrorsNamingThem) {
    test::TempDir dir;
    Replay out;
    std::string error;
    EXPECT_FALSE(ReplayFile::Load(dir.Path() / "missing.lapreplay", out, error));
    EXPECT_NE(error.find("missing.lapreplay: no such replay file"), std::string::npos) << error;
    EXPECT_FALSE(ReplayFile::Load(dir.Path(), out, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    const std::string cut =
        dir.Write("cut.lapreplay", "{\"format\":\"lapout-replay\",\"version\":1,\"bu");
    EXPECT_FALSE(ReplayFile::Load(cut, out, error));
    EXPECT_EQ(error.rfind(cut + ": damaged replay", 0), 0u) << error;
}

TEST(ReplayFile, AFailedWriteKeepsTheFileThatWasThere) {
    test::TempDir dir;
    const auto path = dir.Path() / "r.lapreplay";
    std::string error;
    ASSERT_TRUE(ReplayFile::Save(path, Race(1, true, 10.0), error)) << error;
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(dir.Path() / "r.lapreplay.tmp");
    EXPECT_FALSE(ReplayFile::Save(path, Race(1, true, 99.0), error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    Replay kept;
    ASSERT_TRUE(ReplayFile::Load(path, kept, error)) << error;
    EXPECT_EQ(kept.result.seconds, 10.0);
}

}  // namespace
}  // namespace lapout
