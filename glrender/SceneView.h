#pragma once

#include <cstdint>
#include <unordered_map>

#include "glrender/Mat4.h"
#include "platform/core/Math.h"

namespace lapout {

class Animator;
class GameObject;
class GlRenderer;
class MeshRenderer;
class MotionHistory;
class World;

// Draws the scene's renderers through the follow camera: course boxes, the
// backdrop, runner figures posed from their animation parameters, death
// bursts, the win effect, and blob shadows under the runners. It only reads
// the world.
class SceneView {
  public:
    // `time` is the game time of the rendered moment (between logic frames).
    void Draw(const World& world, GlRenderer& renderer, const MotionHistory& motion, float alpha,
              float time, int width, int height);

  private:
    struct Seen {
        float firstSeen = 0.0f;
        float fallSpeed = 0.0f;
        float landedAt = -1.0f;
    };

    Mat4 Camera(const World& world, const MotionHistory& motion, float alpha, float aspect) const;
    void DrawRunner(GlRenderer& r, const GameObject& object, const MeshRenderer& mesh,
                    Vec3 position, float time);
    void DrawBurst(GlRenderer& r, const MeshRenderer& mesh, Vec3 position, float age);
    void DrawEffect(GlRenderer& r, const MeshRenderer& mesh, Vec3 position, float time);
    void DrawShadow(const World& world, GlRenderer& r, const GameObject& runner, Vec3 position,
                    float width);
    Seen& Remember(const GameObject& object, float time);

    std::unordered_map<std::uint64_t, Seen> seen_;
    std::uint64_t lastSceneLoads_ = 0;
};

}  // namespace lapout
