#pragma once

// The generated benchmark course as plain data, so that the frame benchmark
// (which builds it from the game's templates) and the physics peer benchmark
// (which builds it in bare physics worlds) run on one and the same layout.
//
// Runners are spread over lanes, eight to a lane, so a runner's surroundings
// are the same whatever the field size: only the number of runners (and of
// course pieces far away) changes.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace lapout::bench {

// Lanes tile the side-view plane (the broadphase ignores depth): 32 across,
// as many rows as needed, centred on the origin to keep coordinates small.
inline constexpr int kRunnersPerLane = 8;
inline constexpr int kLanesPerRow = 32;
inline constexpr float kLaneLength = 120.0f;
inline constexpr float kLaneStride = 125.0f;
inline constexpr float kRowHeight = 12.0f;  // above a launch pad's reach
inline constexpr float kPieceLength = 10.0f;

// The runner's controller box, as in templates/runner.json.
inline constexpr Vec3 kRunnerSize{0.6f, 1.0f, 0.6f};

enum class PieceKind { Floor, Wall, Hurdle, TurnRight, TurnLeft, Jump, LaunchPad };

// One course piece, in creation order. Solid pieces (floor, wall, hurdle) are
// boxes centred on `at` of size `size`; trigger pieces are placements of a
// template at `at` (ground level), and `size` is left zero.
struct CoursePiece {
    PieceKind kind;
    Vec3 at;
    Vec3 size;
    std::int32_t jumpProbability = 0;  // Jump only
};

struct CourseLane {
    std::vector<CoursePiece> pieces;
    std::vector<Vec3> runnerStarts;  // controller centres, resting on the floor
};

// The trigger volume a trigger piece's template places around `at`: jump and
// direction triggers are 0.5 x 3 x 2 standing on the ground, a launch pad's
// trigger 1.2 x 0.6 x 2. Mirrors the BoxColliders of the templates.
struct TriggerVolume {
    Vec3 centre;
    Vec3 size;
};
inline TriggerVolume TriggerVolumeOf(const CoursePiece& piece) {
    if (piece.kind == PieceKind::LaunchPad)
        return {piece.at + Vec3{0.0f, 0.3f, 0.0f}, {1.2f, 0.6f, 2.0f}};
    return {piece.at + Vec3{0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 2.0f}};
}

inline bool IsSolid(PieceKind kind) {
    return kind == PieceKind::Floor || kind == PieceKind::Wall || kind == PieceKind::Hurdle;
}

// One lane: floor pieces with seams, walls at both ends with direction
// triggers before them, two hurdles with a certain jump on either side, two
// chance jumps and a launch pad.
inline void AddLanePieces(float x0, float y, std::vector<CoursePiece>& out) {
    const float z = 0.0f;
    for (float x = 0.0f; x < kLaneLength; x += kPieceLength) {
        out.push_back({PieceKind::Floor,
                       {x0 + x + kPieceLength * 0.5f, y - 0.5f, z},
                       {kPieceLength, 1.0f, 2.0f}});
    }
    out.push_back({PieceKind::Wall, {x0 - 0.25f, y + 2.0f, z}, {0.5f, 4.0f, 2.0f}});
    out.push_back({PieceKind::Wall, {x0 + kLaneLength + 0.25f, y + 2.0f, z}, {0.5f, 4.0f, 2.0f}});
    out.push_back({PieceKind::TurnRight, {x0 + 3.0f, y, z}, {}});
    out.push_back({PieceKind::TurnLeft, {x0 + kLaneLength - 3.0f, y, z}, {}});
    for (float x : {x0 + 30.0f, x0 + 75.0f}) {
        out.push_back({PieceKind::Hurdle, {x, y + 0.4f, z}, {0.3f, 0.8f, 2.0f}});
        out.push_back({PieceKind::Jump, {x - 1.5f, y, z}, {}, 100});
        out.push_back({PieceKind::Jump, {x + 1.5f, y, z}, {}, 100});
    }
    out.push_back({PieceKind::Jump, {x0 + 50.0f, y, z}, {}, 30});
    out.push_back({PieceKind::Jump, {x0 + 95.0f, y, z}, {}, 30});
    out.push_back({PieceKind::LaunchPad, {x0 + 60.0f, y, z}, {}});
}

// The lanes holding `runners` runners, in the order they are built: a lane's
// pieces, then its runners, then the next lane.
inline std::vector<CourseLane> GenerateCourse(int runners) {
    std::vector<CourseLane> lanes;
    const int laneCount = (runners + kRunnersPerLane - 1) / kRunnersPerLane;
    for (int lane = 0; lane < laneCount; ++lane) {
        const float x0 = static_cast<float>(lane % kLanesPerRow - kLanesPerRow / 2) * kLaneStride;
        const float y = static_cast<float>(lane / kLanesPerRow - 20) * kRowHeight;
        CourseLane& out = lanes.emplace_back();
        AddLanePieces(x0, y, out.pieces);
        const int here = std::min(kRunnersPerLane, runners - lane * kRunnersPerLane);
        for (int i = 0; i < here; ++i)
            out.runnerStarts.push_back(
                {x0 + 10.0f + static_cast<float>(i) * 13.0f, y + 0.501f, 0.0f});
    }
    return lanes;
}

}  // namespace lapout::bench
