#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "view/FigurePose.h"

namespace lapout {

// Everything the renderer draws in one frame, as plain data. A frontend fills
// it from the scene (SceneAdapter does that for the game's world) and hands
// it to Renderer::Draw; nothing in here points back into the scene.
//
// Coordinates are the game's: y up, the course in the x-y plane, the camera
// at negative z looking toward +z.

// What the camera sees from where.
struct CameraView {
    Vec3 eye{0.0f, 2.0f, -14.0f};
    Vec3 target{0.0f, 1.0f, 0.0f};
    float fovYDegrees = 45.0f;
};

// One box of the course: a platform or wall, the trim along its edge, a launch
// pad, or the finish (the box its trigger fills). Kinds are drawn differently so that a
// player reads each for what it does.
struct CoursePiece {
    enum class Kind : std::uint8_t { Platform, Trim, LaunchPad, Finish };
    Kind kind = Kind::Platform;
    Vec3 position;  // centre, world units
    Vec3 size{1.0f, 1.0f, 1.0f};
    float yawDegrees = 0.0f;
    Color color;
    // Launch pads: seconds since the pad last threw a runner (negative: never).
    float sinceUsed = -1.0f;
};

// One runner figure. `position` is the centre of the runner's box of `size`.
struct FigureDraw {
    Vec3 position;
    Vec3 size{0.6f, 1.0f, 0.6f};
    float yawDegrees = 90.0f;  // the runner's facing: 90 runs toward +x, 270 toward -x
    FigurePose pose;
    Color color;         // the body material
    float alpha = 1.0f;  // below 1: drawn translucent (a ghost), after the solid scene
    bool isPlayer = false;
};

// A soft round shadow on the ground under something airborne or standing.
struct ContactShadow {
    Vec3 ground;            // the point on the ground under the caster
    float radius = 0.4f;    // world units
    float strength = 1.0f;  // 0 (high above the ground) to 1 (touching it)
};

// Something that happened this frame that the particles show.
struct FeedbackEvent {
    enum class Kind : std::uint8_t {
        Landing,      // `strength`: how hard (0 to 1)
        WallDust,     // sliding down a wall; `direction.x`: the side the wall is on
        Jump,         // the first jump
        SecondJump,   // the jump in the air
        Launch,       // thrown by a launch pad
        Elimination,  // a runner is out: a burst in its colour
        Win,          // the race is won: confetti and a flash
        Confetti,     // the win goes on: confetti falls for `strength` seconds
    };
    Kind kind = Kind::Landing;
    Vec3 position;
    Vec3 direction;
    Color color;
    float strength = 1.0f;
};

// The backdrop: the level's background material tints the sky and the
// parallax layers; the course's extent says how wide the layers must reach.
struct Backdrop {
    Color tint{0.60f, 0.80f, 0.97f, 1.0f};
    Vec3 courseMin{-20.0f, -2.0f, 0.0f};
    Vec3 courseMax{20.0f, 12.0f, 0.0f};
};

struct FrameScene {
    float time = 0.0f;       // game time of the drawn moment
    float frameTime = 0.0f;  // game seconds since the previous drawn frame (0 when paused)
    bool newScene = false;   // a scene was loaded since the last frame: old particles go
    CameraView camera;
    Backdrop backdrop;
    std::vector<CoursePiece> course;
    std::vector<FigureDraw> figures;
    std::vector<ContactShadow> shadows;
    std::vector<FeedbackEvent> events;

    void Clear() {
        course.clear();
        figures.clear();
        shadows.clear();
        events.clear();
    }
};

}  // namespace lapout
