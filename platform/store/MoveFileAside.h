#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapout {

// Renames `file` to "<file>.corrupt-<UTC timestamp>" in the same folder, never
// replacing anything that already has that name (a counter is added until the
// name is free). SQLite's side files ("-journal", "-wal", "-shm") go along under
// the new name, so a stale journal can never be replayed into a fresh store.
// Returns the new path, or nothing with `error` set when the file could not be
// moved; the file is never deleted.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   std::string& error);

// The same with the timestamp given, so that name clashes can be staged.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   const std::string& stamp, std::string& error);

}  // namespace lapout
