#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lapout::bench {

// Takes our own `--frames=K` (run exactly K frames, for repeatable instruction
// counts) out of the command line before Google Benchmark sees it, since it
// rejects flags it does not know. Returns false after saying why for a bad K.
inline bool TakeFramesFlag(int argc, char** argv, std::int64_t& frames, std::vector<char*>& rest) {
    frames = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            frames = std::stoll(argv[i] + 9);
            if (frames <= 0) {
                std::fprintf(stderr, "--frames needs a positive frame count\n");
                return false;
            }
            continue;
        }
        rest.push_back(argv[i]);
    }
    return true;
}

}  // namespace lapout::bench
