#include <gtest/gtest.h>

#include "glrender/Renderer.h"
#include "view/Frustum.h"

namespace lapout {
namespace {

// The game's side view: behind the course at negative z, looking at +z, the
// picture 16:9. The view-projection mirrors z, so a plane taken the wrong
// way round would show up as a side that keeps what it should leave out.
TEST(Frustum, LeavesOutOnlyBoxesWhollyOutsideTheView) {
    CameraView camera;
    camera.eye = {10.0f, 3.0f, -14.0f};
    camera.target = {10.0f, 2.0f, 0.0f};
    camera.fovYDegrees = 45.0f;
    const Frustum view(Renderer::ViewProjection(camera, 16.0f / 9.0f));
    struct Case {
        const char* what;
        Vec3 min, max;
        bool shows;
    };
    // At z = 0 the view is about 12 units high and 21 wide around x = 10.
    const Case cases[] = {
        {"around what the camera looks at", {9.0f, 1.0f, -1.0f}, {11.0f, 3.0f, 1.0f}, true},
        {"reaching in from the left", {-40.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, true},
        {"reaching in from the right", {19.5f, 0.0f, 0.0f}, {60.0f, 1.0f, 1.0f}, true},
        {"wider than the view on every side",
         {-500.0f, -500.0f, -13.0f},
         {500.0f, 500.0f, 500.0f},
         true},
        {"far behind the course, in the wider view there",
         {60.0f, 0.0f, 140.0f},
         {80.0f, 10.0f, 141.0f},
         true},
        {"left of the view", {-20.0f, 0.0f, 0.0f}, {-2.0f, 1.0f, 1.0f}, false},
        {"right of the view", {22.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 1.0f}, false},
        {"above the view", {9.0f, 12.0f, 0.0f}, {11.0f, 20.0f, 1.0f}, false},
        {"below the view", {9.0f, -20.0f, 0.0f}, {11.0f, -6.0f, 1.0f}, false},
        {"behind the camera", {9.0f, 1.0f, -40.0f}, {11.0f, 3.0f, -15.0f}, false},
        {"beyond the far plane", {9.0f, 1.0f, 700.0f}, {11.0f, 3.0f, 720.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.MayShow(c.min, c.max), c.shows) << c.what;
    }
}

}  // namespace
}  // namespace lapout
