// What a scene may name as an asset, and what a build manifest may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/scene/BuildManifest.h"
#include "platform/scene/SceneError.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

namespace fs = std::filesystem;

TEST(AssetPaths, LinksLeadingOutOfTheAssetsFolderAreRefused) {
    test::TempDir dir;
    test::TestWorld game;
    const fs::path root = dir.Path() / "assets";
    const std::string tmpl = R"({"object": {"name": "copied"}})";
    dir.Write("assets/templates/box.json", tmpl);
    // The file outside holds the same valid template as the one inside, so a refusal can only come
    // from where the path leads, not from what the file contains.
    dir.Write("elsewhere/box.json", tmpl);
    fs::create_symlink(dir.Path() / "elsewhere" / "box.json", root / "templates" / "linked.json");
    // Here the last part of the path is an ordinary file and only the folder above it is a link,
    // so looking at the file alone would not show that it lies outside.
    fs::create_directory_symlink(dir.Path() / "elsewhere", root / "linked_folder");
    // A link inside that only points at another link, which leads out.
    fs::create_symlink(root / "templates" / "linked.json", root / "templates" / "hop.json");
    fs::create_symlink(root / "templates" / "box.json", root / "templates" / "alias.json");
    fs::create_directory_symlink(root / "templates", root / "alias_folder");
    // The assets folder itself reached through a link is still the folder.
    fs::create_directory_symlink(root, dir.Path() / "assets_link");

    // Each path is tried with the library opened on the real folder and again through a link to
    // it, and the verdict has to be the same both times.
    for (const fs::path& libraryRoot : {root, dir.Path() / "assets_link"}) {
        SCOPED_TRACE(libraryRoot.string());
        AssetLibrary assets(libraryRoot, game.registry());
        World world(game.registry(), assets);
        // Each call overwrites the same scene.json. The path is pasted into the JSON unescaped, so
        // it must hold no quote or backslash.
        auto sceneNaming = [&](const char* path) {
            return dir.Write("scene.json",
                             std::string(R"({"objects": [{"template": ")") + path + "\"}]}");
        };
        for (const char* path :
             {"templates/linked.json", "linked_folder/box.json", "templates/hop.json"}) {
            SCOPED_TRACE(path);
            // ADD_FAILURE does not leave the test, so one path that loads does not hide the result
            // of the next ones.
            try {
                world.LoadSceneFileNow(sceneNaming(path));
                ADD_FAILURE() << "loaded";
            } catch (const SceneError& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("/objects/0/template"), std::string::npos) << message;
                EXPECT_NE(message.find("leads out of the assets folder"), std::string::npos)
                    << message;
            }
        }
        // Links that stay inside are ordinary paths.
        for (const char* path : {"templates/alias.json", "alias_folder/box.json"}) {
            SCOPED_TRACE(path);
            world.LoadSceneFileNow(sceneNaming(path));
            // The scene entry gives only a template, so the name "copied" has to come from the
            // template's object.
            EXPECT_NE(world.FindByName("copied"), nullptr);
        }
    }
}

struct BadManifest {
    const char* what;
    const char* json;
    // Starts with a slash: "/" alone stands for the whole document, "/scenes/0" for the first
    // entry of the list.
    const char* expectedPath;
    const char* expectedText;
};

TEST(BuildManifestFile, ABadManifestIsRefusedNamingFileAndPath) {
    const BadManifest cases[] = {
        {"unknown key", R"({"scenes": ["scenes/menu.json"], "startScene": 1})", "/startScene",
         "unknown build manifest key"},
        {"misspelt list", R"({"scene": ["scenes/menu.json"]})", "/scene",
         "unknown build manifest key"},
        {"not an object", R"(["scenes/menu.json"])", "/", "a build manifest is"},
        {"path that is not text", R"({"scenes": [1]})", "/scenes/0", "expected a scene file path"},
        {"empty", R"({"scenes": []})", "/scenes", "no scenes"},
    };
    test::TempDir dir;
    test::TestWorld game;
    for (const BadManifest& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.Write("build.json", c.json);
        try {
            BuildManifest::Load(game.assets(), file);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            const std::string message = e.what();
            // For the row with the number 1 in its list this looks for "build.json: /scenes/0", so
            // the JSON path must follow the file name directly.
            EXPECT_NE(message.find("build.json: " + std::string(c.expectedPath)), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.expectedText), std::string::npos) << message;
        }
    }
    // The "comment" key shows that the check for unknown keys lets that one through, and it adds
    // nothing to the count.
    const std::string good =
        dir.Write("build.json", R"({"comment": "menu only", "scenes": ["scenes/menu.json"]})");
    EXPECT_EQ(BuildManifest::Load(game.assets(), good).Count(), 1);
}

}  // namespace
}  // namespace lapout
