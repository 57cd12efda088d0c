/*
 * Builds everything on the course out of one uploaded cube, stretched and placed anew for each box
 * and drawn through the lit shader. Platforms and trims take a single draw, while a launch pad or
 * a finish is put together from many. Init has to upload the cube before the first Draw, and the
 * shader's Begin must have set the frame's camera and light. Nothing is remembered between frames:
 * movement comes from the time passed in and from how long ago a pad was used.
 */
#include "glrender/CourseRenderer.h"

#include <algorithm>
#include <cmath>

#include "glrender/LitShader.h"
#include "view/Shapes.h"

namespace lapout {

namespace {

constexpr float kPadBounceSeconds = 0.35f;
const Color kChequerDark{0.08f, 0.08f, 0.1f, 1.0f};
const Color kChequerLight{0.97f, 0.97f, 0.95f, 1.0f};
const Color kArrow{1.0f, 0.95f, 0.55f, 1.0f};

// The matrices apply from right to left: the box is stretched along its own axes, then turned,
// then moved. Scaling after the turn would skew a yawed box.
Mat4 Place(Vec3 at, Vec3 size, float yaw = 0.0f) {
    return Mat4::Translation(at) * Mat4::RotationY(yaw) * Mat4::Scale(size);
}

}  // namespace

bool CourseRenderer::Init(std::string&) {
    cube_.Upload(Shapes::Cube());
    return true;
}

void CourseRenderer::Draw(const LitShader& shader, const std::vector<CoursePiece>& course,
                          float time) const {
    for (const CoursePiece& piece : course) {
        switch (piece.kind) {
            case CoursePiece::Kind::Platform:
                // Passing the size picks the shader program with box edges. It must match the size
                // in the model matrix, or the edges would be worked out for another box.
                shader.Draw(cube_, Place(piece.position, piece.size, piece.yawDegrees), piece.color,
                            {piece.size, 1.0f, 0.12f, 0.0f});
                break;
            case CoursePiece::Kind::Trim:
                // With an empty box size a trim gets plain shading without bevels, and a little
                // glow instead.
                shader.Draw(cube_, Place(piece.position, piece.size, piece.yawDegrees), piece.color,
                            {{}, 1.0f, 0.2f, 0.12f});
                break;
            case CoursePiece::Kind::LaunchPad:
                DrawLaunchPad(shader, piece, time);
                break;
            case CoursePiece::Kind::Finish:
                DrawFinish(shader, piece);
                break;
        }
    }
}

void CourseRenderer::DrawLaunchPad(const LitShader& shader, const CoursePiece& pad,
                                   float time) const {
    // A pad that just threw a runner springs up and flares.
    const float since = pad.sinceUsed;
    // Half a sine wave: 0 at the throw, 1 after 0.175 s and back to 0 at 0.35 s, so the pad
    // settles without a jump. A negative `sinceUsed` gives no kick.
    const float kick = since >= 0.0f && since < kPadBounceSeconds
                           ? std::sin(3.14159f * since / kPadBounceSeconds)
                           : 0.0f;
    const float pulse = 0.5f + 0.5f * std::sin(time * 5.0f);
    const Vec3 s = pad.size;
    const Vec3 base = pad.position;
    const Color rim{pad.color.r * 0.45f, pad.color.g * 0.45f, pad.color.b * 0.45f, 1.0f};
    // The rim sticks out around the pad and sits 0.02 lower. With the pad itself raised by at
    // least 0.01, their top faces stay 0.03 apart and do not flicker against each other.
    shader.Draw(cube_, Place(base - Vec3{0.0f, 0.02f, 0.0f}, {s.x + 0.16f, s.y, s.z + 0.1f}), rim,
                {{s.x + 0.16f, s.y, s.z + 0.1f}, 1.0f, 0.1f, 0.0f});
    const Vec3 lift{0.0f, 0.01f + 0.08f * kick, 0.0f};
    shader.Draw(cube_, Place(base + lift, s), pad.color,
                {s, 1.0f, 0.2f, 0.12f + 0.15f * pulse + 0.3f * kick});

    // Three chevrons rising over the pad, in front of the track, say "up".
    const float top = base.y + 0.5f * s.y;
    const float front = base.z - 0.5f * s.z - 0.06f;
    const float arm = std::min(0.42f, s.x * 0.35f);
    for (int i = 0; i < 3; ++i) {
        // The chevrons run a third of a cycle apart: at time 0 they stand at 0, 1/3 and 2/3, which
        // is 0.25, 0.65 and 1.05 above the pad. Each starts over about every 1.1 s.
        const float cycle = std::fmod(time * 0.9f + static_cast<float>(i) / 3.0f, 1.0f);
        const float y = top + 0.25f + cycle * 1.2f + kick * 0.4f;
        // Zero at both ends of the climb, so the jump from top to bottom happens while the chevron
        // is shortest and has no glow.
        const float fade = std::sin(3.14159f * cycle);
        const Color c{kArrow.r, kArrow.g * (0.8f + 0.2f * fade), kArrow.b, 1.0f};
        const float len = arm * (0.6f + 0.4f * fade);
        for (const float side : {-1.0f, 1.0f}) {
            // Each stroke's centre is 0.35 of its length off the middle, but tilted by 40 degrees
            // it reaches about 0.38 inward, so the two overlap slightly at the tip.
            const Mat4 stroke = Mat4::Translation({base.x + side * len * 0.35f, y, front}) *
                                Mat4::RotationZ(-side * 40.0f) * Mat4::Scale({len, 0.07f, 0.04f});
            shader.Draw(cube_, stroke, c, {{}, 0.0f, 0.0f, 0.4f * fade});
        }
    }
}

void CourseRenderer::DrawFinish(const LitShader& shader, const CoursePiece& finish) const {
    const Vec3 c = finish.position;
    const Vec3 s = finish.size;
    const float ground = c.y - 0.5f * s.y;
    // The least height and half width keep the gate readable when the finish piece itself is small
    // or flat.
    const float height = std::max(s.y, 2.5f);
    const float back = c.z + 0.5f * s.z + 0.15f;
    const float halfWidth = std::max(0.5f * s.x, 0.6f);

    // Posts either side of the line, behind the track so no runner hides.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 size{0.16f, height, 0.16f};
        shader.Draw(cube_, Place({c.x + side * halfWidth, ground + 0.5f * height, back}, size),
                    kChequerLight, {size, 1.0f, 0.2f, 0.0f});
    }
    // The banner across the top: two rows of chequers.
    constexpr int kColumns = 8;
    const float cell = 2.0f * halfWidth / kColumns;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const Color color = (row + col) % 2 == 0 ? kChequerDark : kChequerLight;
            // The banner's front face ends up at `back` - 0.06, just behind the posts' at `back` -
            // 0.08, so the two never share a plane.
            const Vec3 at{c.x - halfWidth + (static_cast<float>(col) + 0.5f) * cell,
                          ground + height - (static_cast<float>(row) + 0.5f) * cell, back - 0.02f};
            shader.Draw(cube_, Place(at, {cell, cell, 0.08f}), color, {{}, 1.0f, 0.05f, 0.1f});
        }
    }
    // A chequered band on the front edge of the ground where the line is.
    constexpr int kBand = 4;
    // Four tiles centred on the line, at most 1.2 wide together: a piece 2 wide gets tiles of 0.3,
    // the first centred 0.45 left of the middle.
    const float tile = std::min(s.x, 1.2f) / kBand;
    const float front = c.z - 0.5f * s.z - 0.03f;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < kBand; ++col) {
            const Color color = (row + col) % 2 == 0 ? kChequerDark : kChequerLight;
            const Vec3 at{c.x - 0.5f * tile * kBand + (static_cast<float>(col) + 0.5f) * tile,
                          ground - (static_cast<float>(row) + 0.5f) * tile, front};
            shader.Draw(cube_, Place(at, {tile, tile, 0.04f}), color, {{}, 1.0f, 0.0f, 0.1f});
        }
    }
}

}  // namespace lapout
