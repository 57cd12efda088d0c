/*
 * Reads the list of scenes in a build and turns each entry into a full path, whose place in the
 * list becomes its build index. Loading stops at the first bad entry.
 */
#include "platform/scene/BuildManifest.h"

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneError.h"

namespace lapout {

BuildManifest BuildManifest::Load(AssetLibrary& assets, const std::string& path) {
    // The manifest's own path is used as given; only the scene paths inside it go through the
    // library's Resolve.
    const nlohmann::json j = ReadJsonFile(path);
    if (!j.is_object()) throw SceneError(path, "", "a build manifest is {\"scenes\": [...]}");
    for (const auto& [key, value] : j.items()) {
        if (key != "scenes" && key != "comment") {
            throw SceneError(path, "/" + key, "unknown build manifest key \"" + key + "\"");
        }
    }
    if (!j.contains("scenes") || !j["scenes"].is_array()) {
        throw SceneError(path, "/scenes", "expected a list of scene files");
    }
    BuildManifest build;
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        const std::string where = "/scenes/" + std::to_string(i);
        if (!s.is_string()) throw SceneError(path, where, "expected a scene file path");
        // Resolve's error knows only the scene path, so it is rethrown with the manifest and the
        // place in it, "/scenes/2" for the third entry.
        try {
            build.Add(assets.Resolve(s.get<std::string>()).string());
        } catch (const std::exception& e) {
            throw SceneError(path, where, e.what());
        }
    }
    if (build.Count() == 0) throw SceneError(path, "/scenes", "the build has no scenes");
    return build;
}

}  // namespace lapout
