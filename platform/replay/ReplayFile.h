#pragma once

#include <filesystem>
#include <string>

#include "platform/replay/Replay.h"

namespace lapout {

// Reading and writing one replay file. Writing goes to a temporary file in
// the same folder, flushed to disk, then renamed over the target, so a crash
// or a full disk leaves either the old file or the new one, never half of
// one. This is the one place where replays touch the file system's calls.
class ReplayFile {
  public:
    // False, with `error` naming the file, when it is missing, not a regular
    // file, too large, damaged or of another format version.
    static bool Load(const std::filesystem::path& path, Replay& out, std::string& error);
    // False, with `error` naming the file, when it cannot be written whole.
    static bool Save(const std::filesystem::path& path, const Replay& replay, std::string& error);
    // Writes `text` to `path` the same safe way.
    static bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                                std::string& error);
};

}  // namespace lapout
