#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lapout::bench {

// Takes our own `--frames=K` (run exactly K frames, for repeatable instruction
// counts) out of the command line before Google Benchmark sees it, since it
// rejects flags it does not know. Returns false after saying why for a bad K.
inline bool TakeFramesFlag(int argc, char** argv, std::int64_t& frames, std::vector<char*>& rest) {
    frames = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            char* end = nullptr;
            frames = std::strtoll(argv[i] + 9, &end, 10);
            if (*end != '\0' || end == argv[i] + 9 || frames <= 0) {
                std::fprintf(stderr, "--frames needs a positive frame count\n");
                return false;
            }
            continue;
        }
        rest.push_back(argv[i]);
    }
    return true;
}

// Takes `--frames=K` out, then hands the rest of the command line to Google
// Benchmark. Returns the exit status to stop with (2 for a bad K, 1 for a
// flag neither knows), or 0 to go on.
inline int InitializeBenchmarks(int argc, char** argv, std::int64_t& frames) {
    std::vector<char*> args;
    if (!TakeFramesFlag(argc, argv, frames, args)) return 2;
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    return 0;
}

}  // namespace lapout::bench
