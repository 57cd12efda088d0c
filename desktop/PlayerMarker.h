#pragma once

struct ImDrawList;

namespace lapout {

class MotionHistory;
class World;
struct Mat4;

// Marks the human runner on screen: a "You" tag with an arrow pointing down
// at the runner's head. White on a near-black outline, so it reads over every
// sky, platform and skin colour. Screen-space: it keeps its size whatever the
// camera does.
class PlayerMarker {
  public:
    // `camera` is projection times view of the drawn frame; `scale` the UI scale.
    static void Draw(ImDrawList& draw, const World& world, const MotionHistory& motion,
                     const Mat4& camera, float alpha, float windowWidth, float windowHeight,
                     float scale);
};

}  // namespace lapout
