#pragma once

#include <string>

namespace lapout::test {

class TempDir;

// What a run of the lapout binary left behind.
struct LapoutRun {
    int exitCode = -1;  // -1 when it did not exit on its own (a signal)
    std::string out;
    std::string err;

    // Runs the binary with `arguments`, given as a shell would take them, after
    // the `environment` assignments (e.g. "HOME='/tmp/x' "); stdout and stderr
    // go to files under `dir` and are read back.
    static LapoutRun In(const TempDir& dir, const std::string& arguments,
                        const std::string& environment = "");
};

}  // namespace lapout::test
