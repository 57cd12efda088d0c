#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "support/AssetsCopy.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code ec;
        if (!dir.empty() && fs::exists(fs::path(dir) / program, ec)) return true;
    }
    return false;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::string pixels;
};

Picture ReadPpm(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Picture p;
    std::string magic;
    int maxValue = 0;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    p.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (magic != "P6" || maxValue != 255) p.width = p.height = 0;
    return p;
}

bool FlatColour(const Picture& p) {
    for (std::size_t i = 3; i + 2 < p.pixels.size(); i += 3) {
        if (p.pixels.compare(i, 3, p.pixels, 0, 3) != 0) return false;
    }
    return true;
}

// The whole program in a virtual X display: it opens on the menu, a script
// presses Play, the race runs to its end, and pictures are taken of the menu,
// the race and the game-over panel. The scenes are the test's own small
// ones, in a copy of the assets folder, so the run is short and fixed.
TEST(DesktopSmoke, MenuRaceAndGameOverAreDrawn) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    test::TempDir dir;
    const fs::path assets = test::CopyAssetsWithoutScenes(dir.Path());
    const fs::path data(LAPOUT_TEST_DATA);
    fs::copy_file(data / "desktop_menu.json", assets / "scenes" / "desktop_menu.json");
    fs::copy_file(data / "desktop_race.json", assets / "scenes" / "desktop_race.json");
    fs::copy_file(data / "desktop_build.json", assets / "build.json");

    const fs::path shots = dir.Path();
    const std::string script =
        "wait 1; shot " + (shots / "menu.ppm").string() +
        // Esc on the menu opens its settings, not a pause.
        "; key esc; waitfor Settings; press Close; press Play; wait 5.6; jump; wait 0.3; shot " +
        (shots / "race.ppm").string() +
        "; key esc; waitfor Paused; press Resume; waitfor Standings; wait 0.5; shot " +
        (shots / "over.ppm").string() + "; quit";
    // The disk driver writes the mixed output (44.1 kHz, 16-bit stereo) to a file.
    const fs::path mix = dir.Path() / "mix.raw";
    const std::string command =
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + mix.string() + "' LAPOUT_SCRIPT='" + script +
        "' timeout 240 xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(LAPOUT_BINARY) +
        "' --width 1280 --height 720 --assets '" + assets.string() + "' --data-dir '" +
        (dir.Path() / "store").string() + "' > '" + (dir.Path() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream outFile(dir.Path() / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(outFile)),
                             std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;

    std::vector<Picture> pictures;
    for (const char* name : {"menu.ppm", "race.ppm", "over.ppm"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(shots / name)) << output;
        const Picture p = ReadPpm(shots / name);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        ASSERT_EQ(p.pixels.size(),
                  static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
        EXPECT_FALSE(FlatColour(p)) << "the picture is one flat colour";
        pictures.push_back(p);
    }
    EXPECT_NE(pictures[0].pixels, pictures[1].pixels) << "the race looks like the menu";
    // Opaque fills are cleared straight into the window rather than drawn as
    // UI, in window rows counted from the bottom: the menu's level bar (400x18
    // at 440,170, filled to 40 %) must still be where and as long as the scene
    // puts it.
    const Picture& menu = pictures[0];
    const auto near = [&menu](int x, int y, int r, int g, int b) {
        const auto at = static_cast<std::size_t>(y * menu.width + x) * 3;
        const auto close = [](char got, int want) {
            return std::abs(static_cast<unsigned char>(got) - want) <= 2;
        };
        return close(menu.pixels[at], r) && close(menu.pixels[at + 1], g) &&
               close(menu.pixels[at + 2], b);
    };
    for (const auto& [x, y] : {std::pair{441, 171}, std::pair{598, 186}, std::pair{520, 178}}) {
        EXPECT_TRUE(near(x, y, 242, 184, 31)) << "the level bar is missing at " << x << "," << y;
    }
    EXPECT_FALSE(near(602, 178, 242, 184, 31)) << "the level bar is filled past 40 %";
    EXPECT_FALSE(near(520, 720 - 178, 242, 184, 31)) << "the level bar is drawn upside down";
    EXPECT_NE(pictures[1].pixels, pictures[2].pixels) << "the game-over panel never showed";

    // Music, ambience, countdown, jumps and landings all sounded, and their
    // sum never reached full scale, where the mixer would clip.
    std::ifstream raw(mix, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44100u * 4u) << "less than a second of sound was mixed";
    int peak = 0;
    double energy = 0.0;
    const std::size_t samples = bytes.size() / 2;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        energy += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples)) / 32768.0;
    EXPECT_LT(peak, 32000) << "the mixed output reaches full scale";
    EXPECT_GT(rms, 0.003) << "the run was close to silent (rms " << rms << ")";
}

}  // namespace
}  // namespace lapout

#endif
