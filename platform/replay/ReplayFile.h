#pragma once

#include <filesystem>
#include <string>

#include "platform/replay/Replay.h"

namespace lapout {

// Reading and writing one replay file. Writing goes to a temporary file in
// the same folder, flushed to disk, then renamed over the target, so a crash
// or a full disk leaves either the old file or the new one, never half of
// one. The temporary's name is made unique and the file created exclusively,
// so two writers, or a file of the user's that happens to have the name,
// never meet. Only a regular file is ever replaced: a device, a pipe, a link
// or a folder at the target is refused. This is the one place where replays
// touch the file system's calls.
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
    // Whether a replay can be written at `path`: nothing there yet in a
    // folder that exists, or a regular file. False with `error` naming it.
    static bool CheckTarget(const std::filesystem::path& path, std::string& error);
    // Whether `path` is named like the temporary file of a write.
    static bool IsTemporary(const std::filesystem::path& path);
};

}  // namespace lapout
