#include <gtest/gtest.h>

#include <cmath>

#include "glrender/BandFraming.h"
#include "glrender/PortraitFraming.h"
#include "glrender/Renderer.h"

namespace lapout {
namespace {

// The rig's race view of a runner at the origin running to +x, as the
// upright framing's test has it.
CameraView BandRaceView() {
    CameraView view;
    view.target = {1.8f, 0.0f, 0.0f};
    view.eye = view.target + Vec3{0.0f, 3.0f, -14.0f};
    view.fovYDegrees = 34.0f;
    return view;
}

struct Pixel {
    float x, y;  // from the top-left corner, y down
};

// Where `p` lands on a `width` x `height` screen whose bottom `band` pixels
// hold the controls, through the renderer's whole chain.
Pixel OnScreen(const CameraView& view, float width, float height, float band, Vec3 p) {
    const float aspect = width / height;
    const Mat4 m = BandFraming::Apply(
        Renderer::ViewProjection(PortraitFraming::Apply(view, aspect), aspect),
        BandFraming::Share(band, height));
    const float x = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    const float y = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
    const float w = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    return {(0.5f + 0.5f * x / w) * width, (0.5f - 0.5f * y / w) * height};
}

// The screens the game is played on, each with the band its controls take
// there (the Jump button's top on the desktop at 16:9 and 21:9, the page's
// Jump button and banner on a phone held sideways, and upright the hint
// lifted over the Jump button).
struct BandScreen {
    float width, height, band;
};
constexpr BandScreen kBandScreens[] = {
    {1280.0f, 720.0f, 144.0f},
    {2560.0f, 1080.0f, 216.0f},
    {844.0f, 390.0f, 78.0f},
    {390.0f, 844.0f, 115.0f},
};

// What the camera looks at sits at the centre of what shows above the band,
// on every screen, the upright one pulled back included; across, and in
// size, nothing changes.
TEST(BandFraming, LooksAtTheCentreAboveTheBand) {
    const CameraView view = BandRaceView();
    const Vec3 runner{0.0f, 0.0f, 0.0f};
    const Vec3 below{0.0f, -2.0f, 0.0f};
    for (const BandScreen& s : kBandScreens) {
        const Pixel target = OnScreen(view, s.width, s.height, s.band, view.target);
        EXPECT_NEAR(target.y, 0.5f * (s.height - s.band), 0.05f) << s.width << "x" << s.height;
        EXPECT_NEAR(target.x, 0.5f * s.width, 0.05f) << s.width << "x" << s.height;

        const Pixel was = OnScreen(view, s.width, s.height, 0.0f, runner);
        const Pixel is = OnScreen(view, s.width, s.height, s.band, runner);
        EXPECT_NEAR(is.x, was.x, 0.05f) << s.width << "x" << s.height;
        EXPECT_NEAR(was.y - is.y, 0.5f * s.band, 0.05f) << s.width << "x" << s.height;
        // Two units of height take as many pixels as before: nothing shrinks.
        EXPECT_NEAR(OnScreen(view, s.width, s.height, s.band, below).y - is.y,
                    OnScreen(view, s.width, s.height, 0.0f, below).y - was.y, 0.05f);
    }
    // Upright, the runner keeps its landscape place across (PortraitFraming).
    const float across = OnScreen(view, 390.0f, 844.0f, 115.0f, runner).x / 390.0f;
    EXPECT_GT(across, 0.3f);
    EXPECT_LT(across, 0.42f);
}

TEST(BandFraming, ShareStaysWithinTheScreen) {
    struct Case {
        float band, height, share;
    };
    const Case cases[] = {
        {144.0f, 720.0f, 0.2f},  {0.0f, 720.0f, 0.0f},   {-10.0f, 720.0f, 0.0f},
        {500.0f, 720.0f, 0.5f},  // a panel's height, not a row of controls
        {80.0f, 0.0f, 0.0f},     // a window with no size yet
        {std::nanf(""), 720.0f, 0.0f}, {80.0f, std::nanf(""), 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(BandFraming::Share(c.band, c.height), c.share);
    // No band: the renderer's matrix as it was, to the bit.
    const Mat4 m = Renderer::ViewProjection(BandRaceView(), 16.0f / 9.0f);
    const Mat4 same = BandFraming::Apply(m, 0.0f);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(same.m[i], m.m[i]);
}

// A band that changes is followed over a moment of game time; a new scene
// and the first frame take it at once; a paused game holds still.
TEST(BandFraming, FollowsAChangedBand) {
    BandFraming band;
    band.SetBand(0.2f);
    band.Update(0.016f, false);
    EXPECT_FLOAT_EQ(band.Current(), 0.2f);

    band.SetBand(0.1f);
    band.Update(0.0f, false);
    EXPECT_FLOAT_EQ(band.Current(), 0.2f);
    float last = band.Current();
    for (int frame = 0; frame < 6; ++frame) {
        band.Update(1.0f / 60.0f, false);
        EXPECT_LT(band.Current(), last);
        EXPECT_GT(band.Current(), 0.1f);
        last = band.Current();
    }
    for (int frame = 0; frame < 120; ++frame) band.Update(1.0f / 60.0f, false);
    EXPECT_FLOAT_EQ(band.Current(), 0.1f);

    band.SetBand(0.3f);
    band.Update(1.0f / 60.0f, true);
    EXPECT_FLOAT_EQ(band.Current(), 0.3f);
    band.SetBand(9.0f);
    band.Update(0.0f, true);
    EXPECT_FLOAT_EQ(band.Current(), BandFraming::kMostShare);
}

}  // namespace
}  // namespace lapout
