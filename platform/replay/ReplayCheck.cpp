#include "platform/replay/ReplayCheck.h"

#include <cstdio>

#include "platform/replay/Replay.h"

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

}  // namespace lapout
