// A replay names its scene by a hash of the scene file and the JSON assets it
// pulls in. Replays on players' disks hold these hashes, so the hash of a
// given set of files must never change from one build to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/replay/SceneFingerprint.h"
#include "platform/scene/AssetLibrary.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

TEST(SceneFingerprint, HashesTheSceneAndEveryAssetItNamesAsItAlwaysHas) {
    test::TempDir dir;
    test::TestWorld game;
    // Names written with an escaped slash, named twice, named only as a key
    // (not an asset), an asset that is missing, one outside the folder, and
    // an asset that is not valid JSON (whatever it seems to name is left out).
    const std::string scene = dir.Write("assets/scenes/scene.json", R"({
        "objects": [{"template": "templates\/a.json", "name": "missing.json"}],
        "not an asset.json": 1,
        "list": ["data/d.json", 5, null, true, 1.5, {"m": "materials/m.json"}],
        "outside": "../elsewhere.json"
    })");
    dir.Write("assets/templates/a.json",
              R"({"object": {"material": "materials/m.json", "child": "templates/broken.json"}})");
    dir.Write("assets/templates/broken.json", R"({"object": {"data": "data/hidden.json",)");
    dir.Write("assets/data/hidden.json", R"({"type": "never hashed"})");
    dir.Write("assets/materials/m.json", R"({"color": [1, 0, 0, 1]})");
    dir.Write("assets/data/d.json", R"({"type": "Characters"})");
    AssetLibrary assets(dir.Path() / "assets", game.registry());

    constexpr std::uint64_t kGolden = 0x72cde9204e23381aull;
    EXPECT_EQ(SceneFingerprint::Of(assets, scene), kGolden);
    // Any byte of a named asset counts; an asset named by no valid file does not.
    dir.Write("assets/data/hidden.json", R"({"type": "changed"})");
    EXPECT_EQ(SceneFingerprint::Of(assets, scene), kGolden);
    dir.Write("assets/materials/m.json", R"({"color": [1, 0, 0, 0.5]})");
    EXPECT_NE(SceneFingerprint::Of(assets, scene), kGolden);
}

}  // namespace
}  // namespace lapout
