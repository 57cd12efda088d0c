// libFuzzer entry for the online packet reader; see fuzz/FuzzTargets.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lapout::fuzz::FuzzTargets::RoomPacket(data, size);
    return 0;
}
