#pragma once

#include <cstdint>
#include <optional>

struct ImDrawData;

namespace lapout {

struct FrameScene;

// Hashes of what a frame shows, for RedrawPolicy: equal signatures, equal
// pictures (up to the hash's collisions, which its low-rate refresh repairs).
class FrameSignature {
  public:
    // The world's moment: everything in it moves with game time (the
    // particles and the screen's shake with the frame's game seconds), so a
    // moment is its time, camera and picture size, and what is in it by
    // count (a ghost or a figure coming or going while the game stands still).
    // None while it moves: game time passed since the last frame, events to
    // take in or a new scene.
    static std::optional<std::uint64_t> World(const FrameScene& scene, int width, int height,
                                              bool ghost);
    // Every vertex, index and command of the UI's draw data.
    static std::uint64_t Ui(const ImDrawData& data);
};

}  // namespace lapout
