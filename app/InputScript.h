#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace lapout {

// The human runner's jump presses by frame, read from a text file: one frame
// number per line (frames count from 1 at the start of the run); blank lines
// and lines starting with '#' are skipped.
class InputScript {
public:
    // More than a press in every frame of a day-long race at 60 frames a second.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    // False (with `error` naming the file and line) for a bad file.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    bool PressedAt(std::uint64_t frame) const { return frames_.count(frame) != 0; }
    bool Empty() const { return frames_.empty(); }

private:
    std::set<std::uint64_t> frames_;
};

}  // namespace lapout
