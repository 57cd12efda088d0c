#pragma once

#include <filesystem>
#include <string>

namespace lapout {

// Where the game's assets folder is. In order: the folder named on the
// command line, then $LAPOUT_ASSETS, then the folder an installed copy keeps
// beside its executable (`<prefix>/share/lapout` for `<prefix>/bin/lapout`,
// so a package or `cmake --install` tree plays wherever it is put), then the
// source tree's folder built in (a development build run from its build
// folder). The installed folder is taken when it exists at all: a broken
// install then fails naming its own folder rather than quietly playing the
// source tree's assets.
class AssetsLocation {
  public:
    struct Candidates {
        std::string fromOptions;             // --assets; empty when not given
        std::string fromEnvironment;         // $LAPOUT_ASSETS; empty when unset
        std::filesystem::path executable;    // the running program; empty when unknown
        std::filesystem::path relativeToExecutable;  // e.g. ../share/lapout
        std::filesystem::path builtIn;       // the source tree's assets folder
    };

    static std::filesystem::path Resolve(const Candidates& candidates);

    // The folder this program uses: Resolve with the running executable
    // (/proc/self/exe) and the environment.
    static std::filesystem::path ForThisProgram(const std::string& fromOptions);
};

}  // namespace lapout
