#pragma once

#include <filesystem>

namespace lapout::test {

// A copy of the shipped assets in `folder`/assets without their scenes and
// build manifest, for a test that brings its own small scenes. A copy, not
// links: links leading out of the assets folder are refused. Returns the
// new assets folder, with an empty scenes/ in it.
std::filesystem::path CopyAssetsWithoutScenes(const std::filesystem::path& folder);

}  // namespace lapout::test
