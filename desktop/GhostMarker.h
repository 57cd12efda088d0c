#pragma once

struct ImDrawList;

namespace lapout {

class GhostRace;
struct Mat4;

// Tags the ghost of the best win "Best 0:52.3" in its own pale colour, so
// it reads as the player's record and not as a rival; the tag fades with
// the ghost.
class GhostMarker {
  public:
    static void Draw(ImDrawList& draw, const GhostRace& ghost, const Mat4& camera,
                     float windowWidth, float windowHeight, float scale);
};

}  // namespace lapout
