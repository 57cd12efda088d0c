#pragma once

#include <string>

#include "glrender/ShaderProgram.h"

namespace lapout {

// A picture the world is drawn into and then stretched over the window, when
// the world is drawn smaller than the window (under software GL the pixels
// are most of a frame's cost) or the window has no depth buffer. The stretch
// is a full-window pass, so it is a textured rectangle with the plainest
// shader there is (one unfiltered texture read per pixel) rather than a
// filtered framebuffer blit: under Mesa's llvmpipe, stretching 640x360 over
// 1280x720 costs 7.3 ms of processor time a frame above an empty frame as a
// blit and 2.8 ms as this rectangle.
class ScaledPicture {
  public:
    ScaledPicture() = default;
    ScaledPicture(const ScaledPicture&) = delete;
    ScaledPicture& operator=(const ScaledPicture&) = delete;
    ~ScaledPicture();

    // False, with `error`, when its shader does not build.
    bool Init(std::string& error);
    // Makes (or resizes) the picture to `width` x `height` pixels and binds
    // it for drawing, with its viewport.
    void Bind(int width, int height);
    // Binds it again at the size it has, after something else was drawn.
    void Rebind();
    // Stretches it over the window's framebuffer of `width` x `height`,
    // leaving that bound with its viewport.
    void Present(int windowWidth, int windowHeight) const;

  private:
    ShaderProgram stretch_;
    int pictureUniform_ = -1;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace lapout
