#include <gtest/gtest.h>

#include <cmath>

#include "glrender/PortraitFraming.h"
#include "glrender/Renderer.h"

namespace lapout {
namespace {

// The rig's race view of a runner at the origin running to +x: it looks
// 1.8 units ahead of the runner from the scene's offset, at 34 degrees.
CameraView RaceView() {
    CameraView view;
    view.target = {1.8f, 0.0f, 0.0f};
    view.eye = view.target + Vec3{0.0f, 3.0f, -14.0f};
    view.fovYDegrees = 34.0f;
    return view;
}

// Where a point on the course's plane (z = 0) lands across the screen, 0 at
// the left edge and 1 at the right.
float Across(const CameraView& view, float aspect, Vec3 p) {
    const Mat4 m = Renderer::ViewProjection(PortraitFraming::Apply(view, aspect), aspect);
    const float x = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    const float w = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    return 0.5f + 0.5f * x / w;
}

// World units of course across the screen at the runner's depth.
float CourseInView(const CameraView& view, float aspect) {
    return 1.0f / (Across(view, aspect, {1.0f, 0.0f, 0.0f}) - Across(view, aspect, {0.0f, 0.0f, 0.0f}));
}

TEST(PortraitFraming, PullsBackOnlyUpright) {
    struct Case {
        float aspect;
        float scale;
    };
    const Case cases[] = {
        {1280.0f / 720.0f, 1.0f}, {800.0f / 600.0f, 1.0f},      {1.0f, 1.0f},
        {0.5f, 4.0f},             {390.0f / 844.0f, 4.683f},    {820.0f / 1180.0f, 2.071f},
        {0.1f, 11.111f},  // a sliver pulls back no further than 0.3 wide
        {0.0f, 11.111f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PortraitFraming::DistanceScale(c.aspect), c.scale, 0.001f) << c.aspect;
    }
    EXPECT_EQ(PortraitFraming::DistanceScale(std::nanf("")), 1.0f);
}

TEST(PortraitFraming, LandscapeViewsStayExactly) {
    const CameraView view = RaceView();
    for (float aspect : {1.0f, 4.0f / 3.0f, 16.0f / 9.0f, 844.0f / 390.0f, 21.0f / 9.0f}) {
        const CameraView same = PortraitFraming::Apply(view, aspect);
        EXPECT_EQ(same.eye.x, view.eye.x);
        EXPECT_EQ(same.eye.y, view.eye.y);
        EXPECT_EQ(same.eye.z, view.eye.z);
        EXPECT_EQ(PortraitFraming::PullBack(view, aspect), 0.0f);
    }
}

// Upright, the runner stays where landscape puts it (about a third across,
// the course ahead in view) and as much course shows across as on the same
// screen held sideways.
TEST(PortraitFraming, UprightShowsAsMuchCourseAsSideways) {
    const CameraView view = RaceView();
    const Vec3 runner{0.0f, 0.0f, 0.0f};
    for (float sideways : {844.0f / 390.0f, 1180.0f / 820.0f, 16.0f / 9.0f}) {
        const float upright = 1.0f / sideways;
        EXPECT_NEAR(CourseInView(view, upright), CourseInView(view, sideways), 0.01f) << sideways;
        const float at = Across(view, upright, runner);
        EXPECT_NEAR(at, Across(view, sideways, runner), 0.001f) << sideways;
        EXPECT_GT(at, 0.3f);
        EXPECT_LT(at, 0.42f);
    }
    // What the rig's own view would show upright: the runner at the edge.
    const Mat4 cropped = Renderer::ViewProjection(view, 390.0f / 844.0f);
    const float x = cropped.m[12] + cropped.m[8] * 0.0f;
    const float w = cropped.m[15];
    EXPECT_LT(0.5f + 0.5f * x / w, 0.1f);
    // The pull-back moves the fog by as much as the eye moved.
    EXPECT_NEAR(PortraitFraming::PullBack(view, 0.5f), 3.0f * std::sqrt(9.0f + 196.0f), 0.01f);
}

}  // namespace
}  // namespace lapout
