#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace lapout {

// `lapout --headless --benchmark`: plays 60 s races on every level of the
// build (or the one named by --scene / --scene-file) as fast as one core
// allows and prints CPU time per race, races per second, the time from start
// to the first frame and the peak resident memory. --races sets the races
// per level (default 5). Returns the process exit code.
int RunBenchmark(const Options& options, std::ostream& out);

}  // namespace lapout
