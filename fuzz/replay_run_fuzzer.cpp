// libFuzzer entry for running decoded replays; see fuzz/FuzzTargets.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lapout::fuzz::FuzzTargets targets(LAPOUT_FUZZ_ASSETS);
    targets.ReplayRun(data, size);
    return 0;
}
