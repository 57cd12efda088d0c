#pragma once

#include <cstdint>
#include <string>

namespace lapout {

struct Replay;

// Whether a replay can run the same race here. A replay from another build
// or of a scene whose content has changed would run a different race without
// a word; it is refused with a message that names what differs.
class ReplayCheck {
  public:
    // Empty when the replay fits; otherwise why not, starting with `name`.
    static std::string Mismatch(const Replay& replay, const std::string& name,
                                const std::string& build, std::uint64_t sceneHash);
    // Empty when `scenePath`, where the replay's scene file is found, can be
    // read the way --scene-file is (a regular file of a scene's size at
    // most, links followed); otherwise why not, starting with `name`. Check
    // before anything reads the file.
    static std::string SceneFileProblem(const Replay& replay, const std::string& name,
                                        const std::string& scenePath);
};

}  // namespace lapout
