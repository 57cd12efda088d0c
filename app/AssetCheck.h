#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace lapout {

// Loads every scene of the build manifest (and so every template, material,
// clip and data asset they name) and every template file in the assets
// folder, each in a fresh world, and reports every error with its file and
// JSON path on `err`, or says on `out` that all load. Returns 0 when all
// load, 1 otherwise.
int CheckAssets(const std::filesystem::path& assetsDir, const std::string& buildFile,
                std::ostream& out, std::ostream& err);

// The same, returning the error messages.
std::vector<std::string> FindAssetErrors(const std::filesystem::path& assetsDir,
                                         const std::string& buildFile);

}  // namespace lapout
