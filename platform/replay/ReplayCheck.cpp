/*
 * Decides whether a replay can run here and words the refusal when it cannot. Both checks return
 * an empty string for a fit and otherwise one message that begins with the replay's name. Mismatch
 * compares values already in hand, while SceneFileProblem looks at the disk and reads the file.
 */
#include "platform/replay/ReplayCheck.h"

#include <cstdio>
#include <filesystem>

#include "platform/io/FileAccess.h"
#include "platform/replay/Replay.h"
#include "platform/scene/JsonFile.h"

namespace lapout {

namespace {

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::string ReplayCheck::Mismatch(const Replay& replay, const std::string& name,
                                  const std::string& build, std::uint64_t sceneHash) {
    // The build is compared first, so a replay that differs in both build and scene is reported
    // only for the build.
    if (replay.build != build) {
        return name + ": recorded by another build (\"" + replay.build + "\"; this is \"" + build +
               "\"), so it would not run the same race";
    }
    if (replay.sceneHash != sceneHash) {
        return name + ": the scene " + replay.sceneFile +
               " has changed since the race was recorded (content hash " + Hex(replay.sceneHash) +
               ", now " + Hex(sceneHash) + ")";
    }
    return {};
}

std::string ReplayCheck::SceneFileProblem(const Replay& replay, const std::string& name,
                                          const std::string& scenePath) {
    const std::string scene = name + ": the scene " + replay.sceneFile;
    std::error_code ec;
    const auto status = std::filesystem::status(scenePath, ec);
    if (scenePath.empty() || !std::filesystem::exists(status))
        return scene + " is missing (no such file)";
    if (std::filesystem::is_directory(status)) return scene + " is missing (a folder is there)";
    std::string bytes;
    std::string why;
    // The bytes are thrown away: reading them is the test, and `why` supplies the end of the
    // sentence.
    if (!ReadRegularFile(scenePath, kMaxJsonFileBytes, bytes, why))
        return scene + (scenePath == replay.sceneFile ? "" : " (" + scenePath + ")") +
               " cannot be read: it " + why;
    return {};
}

}  // namespace lapout
