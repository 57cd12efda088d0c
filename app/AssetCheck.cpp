/*
 * Tries to load the build manifest, its scenes and the template files, and collects the exception
 * messages instead of stopping at the first. FindAssetErrors does the loading and CheckAssets
 * turns its list into printed lines and an exit code. One registry serves the whole check, while
 * asset libraries and worlds are made anew, so a failed load leaves nothing behind for the next.
 */
#include "app/AssetCheck.h"

#include <algorithm>
#include <ostream>

#include "app/game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/BuildManifest.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout {

std::vector<std::string> FindAssetErrors(const std::filesystem::path& assetsDir,
                                         const std::string& buildFile) {
    std::vector<std::string> errors;
    ComponentRegistry registry;
    RegisterGameTypes(registry);
    const std::string manifestPath =
        buildFile.empty() ? (assetsDir / "build.json").string() : buildFile;
    BuildManifest build;
    {
        AssetLibrary assets(assetsDir, registry);
        try {
            build = BuildManifest::Load(assets, manifestPath);
        } catch (const std::exception& e) {
            // Without a manifest there is no list of scenes to go through, so this error ends the
            // check and the templates are not tried.
            errors.push_back(e.what());
            return errors;
        }
    }
    for (std::int32_t i = 0; i < build.Count(); ++i) {
        // A fresh library per scene, so that one bad template is reported for
        // every scene that uses it and not only the first.
        AssetLibrary assets(assetsDir, registry);
        World world(registry, assets);
        // Preferences in memory keep the check away from a player's saved values.
        MemoryPreferenceStore prefs;
        world.services().preferences = &prefs;
        world.SetBuild(&build);
        try {
            world.LoadSceneNow(i);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    const auto templates = assetsDir / "templates";
    // A missing templates folder is no error; directory_iterator would throw on it.
    if (std::filesystem::is_directory(templates)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(templates)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        // Directory order is unspecified; sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            AssetLibrary assets(assetsDir, registry);
            try {
                assets.LoadTemplate("templates/" + file.filename().string());
            } catch (const std::exception& e) {
                const std::string message = e.what();
                // A template that already failed through a scene gives the same message here, so
                // it is not added again. Scene errors are not filtered this way: two scenes with
                // the same bad template give two entries.
                if (std::find(errors.begin(), errors.end(), message) == errors.end())
                    errors.push_back(message);
            }
        }
    }
    return errors;
}

int CheckAssets(const std::filesystem::path& assetsDir, const std::string& buildFile,
                std::ostream& out, std::ostream& err) {
    const auto errors = FindAssetErrors(assetsDir, buildFile);
    for (const auto& e : errors) err << "lapout: " << e << "\n";
    if (errors.empty()) out << "All scenes and templates load.\n";
    return errors.empty() ? 0 : 1;
}

}  // namespace lapout
