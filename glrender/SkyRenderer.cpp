#include "glrender/SkyRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glrender/Gl.h"
#include "glrender/ShaderLibrary.h"
#include "view/Shapes.h"

namespace lapout {

namespace {

// Depths of the layers behind the track (the course lies about z = 0).
constexpr float kMountainDepth = 140.0f;
constexpr float kHillDepth = 60.0f;
constexpr float kCloudDepth = 90.0f;
constexpr float kTreeDepth = 12.0f;
constexpr float kCloudDrift = 0.6f;  // units per second

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}
Color Opaque(Vec3 v) {
    return {v.x, v.y, v.z, 1.0f};
}
Vec3 Mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// A fixed pseudo-random number in [0, 1) for a layer element: the backdrop of
// a level is the same every time it is drawn.
float Hash(int i, int channel) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 747796405u +
                      static_cast<std::uint32_t>(channel) * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65536.0f;
}

void Vertex(std::vector<float>& out, Vec3 p, Vec3 n) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 0.0f});
}

// A silhouette facing the camera: ground up to height(x), from x0 to x1, in
// sections of `perSection` strips. Below its lowest point a section is one
// rectangle; only the band above is cut into strips. Software GL shades
// every 4x4 block an edge crosses once for each triangle on it, so hundreds
// of slivers the height of the screen had the whole silhouette shaded two
// or three times over.
template <typename Height>
std::vector<std::vector<float>> Ridge(float x0, float x1, float step, int perSection, float bottom,
                                      float z, Height height) {
    std::vector<std::vector<float>> sections;
    const Vec3 n{0.0f, 0.0f, -1.0f};
    const float sectionWidth = step * static_cast<float>(perSection);
    for (int i = 0; x0 + sectionWidth * static_cast<float>(i) < x1; ++i) {
        std::vector<float>& out = sections.emplace_back();
        // From xa to xb, bottom at ya, top from ta to tb.
        auto quad = [&](float xa, float xb, float ya, float ta, float tb) {
            Vertex(out, {xa, ya, z}, n);
            Vertex(out, {xb, ya, z}, n);
            Vertex(out, {xb, tb, z}, n);
            Vertex(out, {xa, ya, z}, n);
            Vertex(out, {xb, tb, z}, n);
            Vertex(out, {xa, ta, z}, n);
        };
        // Strip edges counted from x0, so that neighbours meet exactly.
        const int firstStrip = i * perSection;
        const auto edge = [&](int strip) { return x0 + step * static_cast<float>(strip); };
        float lowest = height(edge(firstStrip));
        int last = firstStrip;
        for (int k = firstStrip; k < firstStrip + perSection && edge(k) < x1; ++k) {
            lowest = std::min(lowest, height(edge(k + 1)));
            last = k + 1;
        }
        for (int k = firstStrip; k < last; ++k) {
            quad(edge(k), edge(k + 1), lowest, height(edge(k)), height(edge(k + 1)));
        }
        quad(edge(firstStrip), edge(last), bottom, lowest, lowest);
    }
    return sections;
}

// Vertex lists for sections `width` wide from `start`: an element goes into
// the one its x falls in.
class Sections {
  public:
    Sections(float start, float end, float width)
        : start_(start),
          width_(width),
          lists_(static_cast<std::size_t>(std::max(1.0f, std::ceil((end - start) / width)))) {}
    std::vector<float>& At(float x) {
        const float index = std::floor((x - start_) / width_);
        return lists_[static_cast<std::size_t>(
            std::clamp(index, 0.0f, static_cast<float>(lists_.size() - 1)))];
    }
    const std::vector<std::vector<float>>& Lists() const { return lists_; }

  private:
    float start_;
    float width_;
    std::vector<std::vector<float>> lists_;
};

// Copies of the unit sphere scaled and placed, baked into one mesh.
void AddBlob(std::vector<float>& out, const std::vector<float>& sphere, Vec3 at, Vec3 radius) {
    for (std::size_t i = 0; i + Shapes::kFloatsPerVertex <= sphere.size();
         i += Shapes::kFloatsPerVertex) {
        const Vec3 p{sphere[i] * radius.x + at.x, sphere[i + 1] * radius.y + at.y,
                     sphere[i + 2] * radius.z + at.z};
        Vertex(out, p, {sphere[i + 3], sphere[i + 4], sphere[i + 5]});
    }
}

struct Palette {
    Vec3 horizon, zenith, mountains, hills, clouds, trunks, canopies;
};

Palette PaletteFor(const Backdrop& b) {
    const Vec3 tint = Rgb(b.tint);
    const Vec3 deep{tint.x * 0.45f + 0.05f, tint.y * 0.5f + 0.12f, tint.z * 0.6f + 0.3f};
    Palette p;
    p.horizon = Mix(tint, {1.0f, 1.0f, 1.0f}, 0.45f);
    p.zenith = Mix(tint, deep, 0.6f);
    p.mountains = Mix(tint * 0.72f, deep, 0.35f);
    p.hills = Mix(tint * 0.62f, {0.25f, 0.42f, 0.3f}, 0.3f);
    p.clouds = Mix(tint, {1.0f, 1.0f, 1.0f}, 0.85f);
    p.trunks = tint * 0.45f;
    p.canopies = Mix(tint * 0.75f, {0.3f, 0.55f, 0.32f}, 0.35f);
    return p;
}

}  // namespace

SkyRenderer::~SkyRenderer() {
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
}

bool SkyRenderer::Init(std::string& error) {
    if (!ShaderLibrary::Build(ShaderLibrary::Sky(), sky_, error)) return false;
    horizon_ = sky_.Uniform("uHorizon");
    zenith_ = sky_.Uniform("uZenith");
    sun_ = sky_.Uniform("uSun");
    aspect_ = sky_.Uniform("uAspect");
    alpha_ = sky_.Uniform("uAlpha");
    // A draw needs a vertex array bound even when the shader makes its own corners.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

Lighting SkyRenderer::LightFor(const Backdrop& backdrop) {
    const Palette p = PaletteFor(backdrop);
    Lighting light;
    light.skyAmbient = Mix({0.48f, 0.5f, 0.58f}, p.zenith, 0.2f);
    light.fogColor = p.horizon;
    return light;
}

void SkyRenderer::DrawGradient(Vec3 horizon, Vec3 zenith, Vec3 sun, float aspect,
                               float alpha) const {
    sky_.Use();
    glUniform3f(horizon_, horizon.x, horizon.y, horizon.z);
    glUniform3f(zenith_, zenith.x, zenith.y, zenith.z);
    glUniform3f(sun_, sun.x, sun.y, sun.z);
    glUniform1f(aspect_, aspect);
    glUniform1f(alpha_, alpha);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SkyRenderer::DrawSky(const Backdrop& backdrop, float aspect) const {
    const Palette p = PaletteFor(backdrop);
    // After everything solid: only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawGradient(p.horizon, p.zenith, {0.78f, 0.82f, 0.35f}, aspect, 1.0f);
    glDepthMask(GL_TRUE);
}

void SkyRenderer::DrawFlash(Color color, float alpha) const {
    if (alpha <= 0.0f) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawGradient(Rgb(color), Rgb(color), {0.0f, 0.0f, 0.0f}, 1.0f, alpha);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void SkyRenderer::Build(const Backdrop& b) {
    const float width = std::max(b.courseMax.x - b.courseMin.x, 10.0f);
    const float mid = 0.5f * (b.courseMin.x + b.courseMax.x);
    const float floor = b.courseMin.y;

    // Far mountains: wide enough for the camera's view at their depth.
    const float farHalf = 0.5f * width + kMountainDepth * 1.2f;
    mountains_.Upload(
        Ridge(mid - farHalf, mid + farHalf, 3.0f, 16, floor - 300.0f, kMountainDepth, [&](float x) {
            return floor + 14.0f + 9.0f * std::sin(x * 0.045f + 1.3f) +
                   5.0f * std::sin(x * 0.11f + 0.4f) + 2.5f * std::fabs(std::sin(x * 0.31f));
        }));
    const float hillHalf = 0.5f * width + kHillDepth * 1.2f;
    hills_.Upload(
        Ridge(mid - hillHalf, mid + hillHalf, 1.5f, 16, floor - 200.0f, kHillDepth, [&](float x) {
            return floor + 2.0f + 3.5f * std::sin(x * 0.08f + 2.0f) + 1.5f * std::sin(x * 0.23f);
        }));

    // Far and soft-edged: few facets do.
    const std::vector<float> sphere = Shapes::Sphere(9, 4);
    const float cloudHalf = 0.5f * width + kCloudDepth * 1.2f;
    Sections clouds(mid - cloudHalf, mid + cloudHalf, 30.0f);
    cloudSpan_ = 2.0f * cloudHalf;
    const int cloudCount = std::clamp(static_cast<int>(cloudSpan_ / 22.0f), 6, 24);
    for (int i = 0; i < cloudCount; ++i) {
        const float x =
            mid - cloudHalf +
            cloudSpan_ * (static_cast<float>(i) + Hash(i, 0)) / static_cast<float>(cloudCount);
        const float y = b.courseMax.y + 8.0f + 18.0f * Hash(i, 1);
        const float z = kCloudDepth + 20.0f * Hash(i, 2);
        const float size = 3.0f + 3.0f * Hash(i, 3);
        for (int puff = 0; puff < 4; ++puff) {
            const float dx = (static_cast<float>(puff) - 1.5f) * size * 0.9f;
            const float r = size * (0.7f + 0.5f * Hash(i * 4 + puff, 4));
            AddBlob(clouds.At(x), sphere, {x + dx, y + r * 0.2f, z},
                    {r * 1.2f, r * 0.6f, r * 0.5f});
        }
    }
    clouds_.Upload(clouds.Lists());

    const std::vector<float> cube = Shapes::Cube();
    const float treeHalf = 0.5f * width + 18.0f;
    Sections trunks(mid - treeHalf, mid + treeHalf, 12.0f);
    Sections canopies(mid - treeHalf, mid + treeHalf, 12.0f);
    for (float x = mid - treeHalf; x < mid + treeHalf; x += 5.5f) {
        const int i = static_cast<int>(std::floor(x * 7.0f));
        if (Hash(i, 5) < 0.3f) continue;  // gaps between the trees
        const float tx = x + 2.0f * Hash(i, 6);
        const float tz = kTreeDepth + 6.0f * Hash(i, 7);
        const float h = 2.0f + 2.5f * Hash(i, 8);
        const float base = floor - 1.0f;
        AddBlob(trunks.At(tx), cube, {tx, base + 0.5f * h, tz}, {0.35f, h, 0.35f});
        const float r = 1.0f + 0.8f * Hash(i, 9);
        AddBlob(canopies.At(tx), sphere, {tx, base + h + r * 0.6f, tz}, {r, r * 1.1f, r});
        if (Hash(i, 10) > 0.5f) {
            AddBlob(canopies.At(tx), sphere, {tx + r * 0.6f, base + h + r * 0.1f, tz - 0.3f},
                    {r * 0.7f, r * 0.7f, r * 0.7f});
        }
    }
    trunks_.Upload(trunks.Lists());
    canopies_.Upload(canopies.Lists());
    builtMin_ = b.courseMin;
    builtMax_ = b.courseMax;
    built_ = true;
}

void SkyRenderer::DrawLayers(const LitShader& shader, const Backdrop& backdrop, float time,
                             const Frustum& view) {
    if (!built_ || !(builtMin_ == backdrop.courseMin) || !(builtMax_ == backdrop.courseMax)) {
        Build(backdrop);
    }
    const Palette p = PaletteFor(backdrop);
    // Nearest first, so the depth test spares the far layers' hidden pixels.
    const Mat4 still = Mat4::Identity();
    shader.Set(still, Opaque(p.trunks), {{}, 1.0f, 0.0f, 0.0f});
    trunks_.Draw(view);
    shader.Set(still, Opaque(p.canopies), {{}, 1.0f, 0.15f, 0.0f});
    canopies_.Draw(view);
    // Silhouettes face the camera whichever way they were wound.
    glDisable(GL_CULL_FACE);
    // The far layers are flat colour: they fill most of the frame, and
    // software GL pays for every pixel of lighting.
    shader.Set(still, Opaque(p.hills), {{}, 0.0f, 0.0f, 0.0f});
    hills_.Draw(view);
    const float drift = std::fmod(time * kCloudDrift, cloudSpan_);
    const Surface cloudy{{}, 0.35f, 0.0f, 0.15f};
    for (const float shift : {drift, drift - cloudSpan_}) {
        shader.Set(Mat4::Translation({shift, 0.0f, 0.0f}), Opaque(p.clouds), cloudy);
        clouds_.Draw(view, {shift, 0.0f, 0.0f});
    }
    shader.Set(still, Opaque(p.mountains), {{}, 0.0f, 0.0f, 0.0f});
    mountains_.Draw(view);
    glEnable(GL_CULL_FACE);
}

}  // namespace lapout
