// Which assets folder a run uses: the explicit choices first, then an
// installed tree's own folder beside its executable, then the source tree's.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AssetsLocation.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

namespace fs = std::filesystem;

// An empty option or environment string stands for a choice that was not given. The expected value
// may be a keyword because the temporary folder's path is known only at run time.
struct Case {
    const char* name;
    const char* fromOptions;
    const char* fromEnvironment;
    bool installedFolderExists;
    bool executableKnown;
    const char* expected;  // "installed", "built-in" or a literal path
};

TEST(AssetsLocation, ChoosesTheFirstFolderThatApplies) {
    // The rows run in order of priority, and each of the first four removes the source that won
    // the row before. The last has the installed folder but no executable path to find it from.
    const Case cases[] = {
        {"the option wins over everything", "/opt/a", "/opt/b", true, true, "/opt/a"},
        {"then the environment", "", "/opt/b", true, true, "/opt/b"},
        {"then an installed tree's folder", "", "", true, true, "installed"},
        {"a tree without the folder falls back", "", "", false, true, "built-in"},
        {"an unknown executable falls back", "", "", true, false, "built-in"},
    };
    for (const Case& c : cases) {
        // A new folder for each row keeps one row's installed tree from being found by the next.
        TempDir dir;
        const fs::path prefix = dir.Path() / "prefix";
        fs::create_directories(prefix / "bin");
        if (c.installedFolderExists) fs::create_directories(prefix / "share" / "lapout");
        AssetsLocation::Candidates candidates;
        candidates.fromOptions = c.fromOptions;
        candidates.fromEnvironment = c.fromEnvironment;
        // Only the path is set; no such file is created, so the lookup must work from the path
        // alone. From prefix/bin, "../share/lapout" leads to prefix/share/lapout.
        if (c.executableKnown) candidates.executable = prefix / "bin" / "lapout";
        candidates.relativeToExecutable = "../share/lapout";
        candidates.builtIn = "/src/assets";
        const std::string expected = std::string(c.expected) == "installed"  ? (prefix / "share" / "lapout").string()
                                     : std::string(c.expected) == "built-in" ? std::string("/src/assets")
                                                                             : std::string(c.expected);
        // Compared as text, so a result that still contained "bin/.." would fail even though it
        // names the same folder.
        EXPECT_EQ(AssetsLocation::Resolve(candidates).string(), expected) << c.name;
    }
}

// A file where the folder should be is not an installed tree.
TEST(AssetsLocation, AFileInPlaceOfTheInstalledFolderIsPassedOver) {
    TempDir dir;
    fs::create_directories(dir.Path() / "bin");
    fs::create_directories(dir.Path() / "share");
    // The path exists but is a regular file, so a bare existence check would wrongly choose it
    // over the built-in folder.
    dir.Write("share/lapout", "not a folder");
    AssetsLocation::Candidates candidates;
    candidates.executable = dir.Path() / "bin" / "lapout";
    candidates.relativeToExecutable = "../share/lapout";
    candidates.builtIn = "/src/assets";
    EXPECT_EQ(AssetsLocation::Resolve(candidates), fs::path("/src/assets"));
}

}  // namespace
}  // namespace lapout::test
