#pragma once

struct ImDrawList;

namespace lapout {

class MotionHistory;
class World;
struct Mat4;
struct ScreenControls;

// Marks the humans' runners on screen (RunnerTags): the player's own with a
// "You" tag, and in an online race each friend's with their name, each with
// an arrow pointing at the runner (down at its head, or up at its feet
// where the tag hangs under them). White on a near-black outline
// for the player, so it reads over every sky, platform and skin colour; a
// friend's on blue. Screen-space: it keeps its size whatever the camera does.
class PlayerMarker {
  public:
    // `camera` is projection times view of the drawn frame; `screen` the
    // window and its controls, which the tags keep off; `scale` the UI scale.
    static void Draw(ImDrawList& draw, const World& world, const MotionHistory& motion,
                     const Mat4& camera, float alpha, const ScreenControls& screen, float scale);
};

}  // namespace lapout
