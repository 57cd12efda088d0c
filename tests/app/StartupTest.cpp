// How `lapout` starts: it carries no window, GL or sound library of its own
// (headless runs and --version never load them), and finds the desktop
// program beside itself when a window is wanted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestWorld.h"

namespace lapout::test {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
    return text;
}

TEST(Startup, TheLauncherNeedsNoWindowGlOrSoundLibrary) {
    const std::string libraries = Output("ldd '" + std::string(LAPOUT_BINARY) + "' 2>&1");
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* windowLibrary : {"libSDL2", "libGL", "libOpenGL", "libasound", "libpulse"}) {
        EXPECT_EQ(libraries.find(windowLibrary), std::string::npos) << windowLibrary << " in\n"
                                                                    << libraries;
    }
}

// A launcher installed without its desktop program still plays, headless,
// and says why there is no window.
TEST(Startup, WithoutTheDesktopProgramADisplayGetsAHeadlessRaceAndAReason) {
    TempDir dir;
    const fs::path launcher = dir.Path() / "lapout";
    std::error_code ec;
    fs::create_hard_link(LAPOUT_BINARY, launcher, ec);
    if (ec) fs::copy_file(LAPOUT_BINARY, launcher);
    const fs::path err = dir.Path() / "err";
    const std::string command =
        "DISPLAY=:97 '" + launcher.string() + "' --max-seconds 0.1 --data-dir '" +
        (dir.Path() / "data").string() + "' > /dev/null 2> '" + err.string() + "'";
    std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(
        text.str().find("this build has no window (lapout-desktop is not beside lapout); running a "
                        "headless race instead"),
        std::string::npos)
        << text.str();
}

}  // namespace
}  // namespace lapout::test
