#pragma once

#include <string>
#include <string_view>

#include "platform/replay/Replay.h"

namespace lapout {

// The replay file's text: one JSON object (docs/replay-format.md). Decoding
// checks every field, so a damaged or cut-off file is refused with a message
// that names it, never half read.
class ReplayCodec {
  public:
    // Files larger than this are not replays (a long race is a few kilobytes).
    static constexpr std::size_t kMaxBytes = 4u << 20;

    static std::string Encode(const Replay& replay);
    // False, with `error` starting with `name`, for anything but a whole,
    // well-formed replay of a format version this build reads.
    static bool Decode(std::string_view text, const std::string& name, Replay& out,
                       std::string& error);
};

}  // namespace lapout
