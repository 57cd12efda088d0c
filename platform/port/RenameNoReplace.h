#pragma once

#include <filesystem>

namespace lapout {

// rename() that fails with EEXIST instead of replacing `to`. Returns 0 or an
// errno value. Where the system has no RENAME_NOREPLACE (WebAssembly, old
// kernels, some file systems) it checks first and then renames, which another
// process could race; the game is the only writer of its own folder.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace lapout
