#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/LoadContext.h"

namespace lapout {

// The values a number tunable may take (for a vector: each axis). A scene
// value outside them is a load error naming the file and the JSON path, not
// a runner that turns non-finite a few frames into the race.
struct FieldRange {
    float min = 0.0f;
    float max = 0.0f;
    bool aboveMin = false;  // min itself is refused

    // From -limit to limit.
    static FieldRange Magnitude(float limit) { return {-limit, limit, false}; }
    // From 0 to max.
    static FieldRange NonNegative(float max) { return {0.0f, max, false}; }
    // Above 0, up to max.
    static FieldRange Positive(float max) { return {0.0f, max, true}; }

    // What is wrong with `v`, or nothing.
    std::optional<std::string> Problem(float v) const;

    void Check(float v, const LoadContext& ctx, const std::string& path) const {
        if (auto problem = Problem(v)) ctx.Fail(path, *problem);
    }
    void Check(const Vec3& v, const LoadContext& ctx, const std::string& path) const {
        Check(v.x, ctx, path + "/0");
        Check(v.y, ctx, path + "/1");
        Check(v.z, ctx, path + "/2");
    }
};

}  // namespace lapout
