#pragma once

#include <string>

#include "glrender/LitShader.h"
#include "glrender/SectionedMesh.h"
#include "glrender/ShaderProgram.h"
#include "view/FrameScene.h"
#include "view/Frustum.h"

namespace lapout {

// The world behind the course: a sky gradient with a soft sun, then layers at
// growing depth that the perspective camera moves at different speeds: far
// mountains, rolling hills, drifting clouds and near trees. All of it is
// tinted by the level's background material; the fog it gives the lit
// shader fades the far layers into the horizon.
class SkyRenderer {
  public:
    SkyRenderer() = default;
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;
    ~SkyRenderer();

    bool Init(std::string& error);
    // The light and fog that go with this backdrop.
    static Lighting LightFor(const Backdrop& backdrop);
    // The gradient, behind everything solid drawn before it; depth untouched.
    void DrawSky(const Backdrop& backdrop, float aspect) const;
    // A full-frame wash of `color` at `alpha` (the win's flash).
    void DrawFlash(Color color, float alpha) const;
    // The layers, with the lit shader begun, as far as they may show in
    // `view`. Rebuilds them when the course's extent changes (a new level).
    void DrawLayers(const LitShader& shader, const Backdrop& backdrop, float time,
                    const Frustum& view);

  private:
    void Build(const Backdrop& backdrop);
    void DrawGradient(Vec3 horizon, Vec3 zenith, Vec3 sun, float aspect, float alpha) const;

    ShaderProgram sky_;
    int horizon_ = -1, zenith_ = -1, sun_ = -1, aspect_ = -1, alpha_ = -1;
    unsigned emptyVao_ = 0;
    SectionedMesh mountains_;
    SectionedMesh hills_;
    SectionedMesh clouds_;
    SectionedMesh trunks_;
    SectionedMesh canopies_;
    Vec3 builtMin_;
    Vec3 builtMax_;
    bool built_ = false;
    float cloudSpan_ = 1.0f;
};

}  // namespace lapout
