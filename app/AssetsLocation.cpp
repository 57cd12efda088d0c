#include "app/AssetsLocation.h"

#include <cstdlib>
#include <system_error>

// Where an installed tree keeps the assets, relative to its executable's
// folder; the install rules define it from their own layout.
#ifndef LAPOUT_INSTALLED_ASSETS
#define LAPOUT_INSTALLED_ASSETS "../share/lapout"
#endif

namespace lapout {

std::filesystem::path AssetsLocation::Resolve(const Candidates& candidates) {
    if (!candidates.fromOptions.empty()) return candidates.fromOptions;
    if (!candidates.fromEnvironment.empty()) return candidates.fromEnvironment;
    if (!candidates.executable.empty() && !candidates.relativeToExecutable.empty()) {
        const std::filesystem::path installed =
            (candidates.executable.parent_path() / candidates.relativeToExecutable)
                .lexically_normal();
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return candidates.builtIn;
}

std::filesystem::path AssetsLocation::ForThisProgram(const std::string& fromOptions) {
    Candidates candidates;
    candidates.fromOptions = fromOptions;
    if (const char* env = std::getenv("LAPOUT_ASSETS"); env != nullptr) candidates.fromEnvironment = env;
    std::error_code ec;
    // The link's target, so a symlink to the executable (/usr/games/lapout)
    // still finds the tree the executable itself belongs to.
    candidates.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) candidates.executable.clear();
    candidates.relativeToExecutable = LAPOUT_INSTALLED_ASSETS;
    candidates.builtIn = LAPOUT_DEFAULT_ASSETS;
    return Resolve(candidates);
}

}  // namespace lapout
