#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/net/XdgUrlOpener.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

namespace fs = std::filesystem;

// A stand-in for xdg-open that writes how many arguments it got, one per line.
fs::path FakeLauncher(const testing::TempDir& dir) {
    fs::path script = dir / "fake-xdg-open";
    testing::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out\"\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

TEST(XdgUrlOpener, PassesTheAddressAsOneArgumentWithNoShellInBetween) {
    testing::TempDir dir;
    fs::path launcher = FakeLauncher(dir);
    Log log;
    XdgUrlOpener opener(log, launcher.string());
    // Shell metacharacters would split or run commands if a shell were involved.
    const std::string url = "https://example.com/p?a=1&b=$(id)';x=`y`|z";

    EXPECT_EQ(opener.CommandLine(url), (std::vector<std::string>{launcher.string(), url}));
    ASSERT_TRUE(opener.Open(url)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(opener.WaitForLaunchers(), 0);
    EXPECT_EQ(testing::ReadFile(launcher.string() + ".out"), "1\n" + url + "\n");
}

TEST(XdgUrlOpener, RefusesABadAddressWithoutStartingAnything) {
    testing::TempDir dir;
    fs::path launcher = FakeLauncher(dir);
    Log log;
    XdgUrlOpener opener(log, launcher.string());

    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_EQ(opener.WaitForLaunchers(), 0);
    EXPECT_FALSE(fs::exists(launcher.string() + ".out"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Refused to open address: ", 0), 0u);
}

TEST(XdgUrlOpener, AMissingLauncherIsLoggedAndReportedAsNotOpened) {
    testing::TempDir dir;
    Log log;
    XdgUrlOpener opener(log, (dir / "no-such-program").string());
    EXPECT_FALSE(opener.Open("https://example.com/"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("no-such-program"), std::string::npos);
}

}  // namespace
}  // namespace lapout
