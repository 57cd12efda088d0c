#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AssetCheck.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

TEST(ShippedAssets, EverySceneAndTemplateLoads) {
    const auto errors = FindAssetErrors(LAPOUT_TEST_ASSETS, "");
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(ShippedAssets, TheBuildIsTheMenuAndTenLevels) {
    const std::string manifest = ReadFile(fs::path(LAPOUT_TEST_ASSETS) / "build.json");
    EXPECT_NE(manifest.find("\"scenes/menu.json\""), std::string::npos);
    for (int n = 1; n <= 10; ++n) {
        const std::string name = (n < 10 ? "level0" : "level") + std::to_string(n) + ".json";
        EXPECT_NE(manifest.find("scenes/" + name), std::string::npos) << name;
        EXPECT_TRUE(fs::exists(fs::path(LAPOUT_TEST_ASSETS) / "scenes" / name)) << name;
    }
}

// A copy of the shipped assets with one file damaged: the check names the
// file and the place in it, and still reports on the rest.
struct BrokenCopy {
    const char* file;
    std::string from;
    std::string to;
    std::string expectedPath;  // part of the message: the JSON path
};

class DamagedAssets : public ::testing::TestWithParam<BrokenCopy> {};

TEST_P(DamagedAssets, AreFoundWithFileAndPath) {
    const BrokenCopy& c = GetParam();
    TempDir dir;
    const fs::path copy = dir.Path() / "assets";
    fs::copy(LAPOUT_TEST_ASSETS, copy, fs::copy_options::recursive);
    const fs::path target = copy / c.file;
    std::string text = ReadFile(target);
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from << " not in " << c.file;
    text.replace(at, c.from.size(), c.to);
    WriteFile(target, text);

    const auto errors = FindAssetErrors(copy, "");
    ASSERT_FALSE(errors.empty());
    const std::string all = Joined(errors);
    EXPECT_NE(all.find(fs::path(c.file).filename().string()), std::string::npos) << all;
    EXPECT_NE(all.find(c.expectedPath), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    OneFile, DamagedAssets,
    ::testing::Values(
        // An unknown field on a runner of a level.
        BrokenCopy{"scenes/level03.json", "\"moveSpeed\"", "\"moveSpeeed\"", "/components/"},
        // A button bound to an operation that does not exist.
        BrokenCopy{"scenes/menu.json", "\"LoadRandomLevel\"", "\"LoadRandomLevle\"", "/operation"},
        // A template that is no longer JSON.
        BrokenCopy{"templates/jump_trigger.json", "{", "{,", "jump_trigger.json"},
        // A reference to an object id that is not in the file.
        BrokenCopy{"scenes/level10.json", "\"target\": \"player\"", "\"target\": \"nobody\"",
                   "/target"}));

}  // namespace
}  // namespace lapout::test
