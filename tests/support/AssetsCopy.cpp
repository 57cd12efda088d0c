/*
 * Builds an assets folder for a test by copying each top-level entry of the shipped one, except
 * two that are skipped by name.
 */
#include "support/AssetsCopy.h"

#include <string>

namespace lapout::test {

std::filesystem::path CopyAssetsWithoutScenes(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path assets = folder / "assets";
    // Makes `assets` itself as well, which the copies below need.
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(LAPOUT_TEST_ASSETS)) {
        const std::string name = entry.path().filename().string();
        if (name == "scenes" || name == "build.json") continue;
        fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
    }
    return assets;
}

}  // namespace lapout::test
