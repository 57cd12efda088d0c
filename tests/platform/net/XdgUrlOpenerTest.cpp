#include <gtest/gtest.h>
#include <unistd.h>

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

// The game may run for hours without opening another address: a launcher
// that has ended must be reaped then, not at the next open.
TEST(XdgUrlOpener, AFinishedLauncherDoesNotStayBehindAsAZombie) {
    testing::TempDir dir;
    fs::path script = dir / "quick-launcher";
    testing::WriteFile(script, "#!/bin/sh\necho $$ > \"$0.pid\"\n");
    fs::permissions(script, fs::perms::owner_all);
    Log log;
    XdgUrlOpener opener(log, script.string());
    ASSERT_TRUE(opener.Open("https://example.com/"));

    const fs::path pidFile = script.string() + ".pid";
    std::string pid;
    for (int i = 0; i < 500 && pid.empty(); ++i) {
        pid = testing::ReadFile(pidFile);
        if (pid.empty() || pid.back() != '\n') pid.clear();
        if (pid.empty()) usleep(10000);
    }
    ASSERT_FALSE(pid.empty()) << "the launcher never ran";
    pid.pop_back();
    // Gone from the process table once reaped; a zombie stays listed.
    const fs::path entry = "/proc/" + pid;
    for (int i = 0; i < 500 && fs::exists(entry); ++i) usleep(10000);
    EXPECT_FALSE(fs::exists(entry))
        << "launcher " << pid << " was not reaped: " << testing::ReadFile(entry / "stat");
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
