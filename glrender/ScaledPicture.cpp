#include "glrender/ScaledPicture.h"

#include "glrender/Gl.h"
#include "glrender/ShaderLibrary.h"

namespace lapout {

ScaledPicture::~ScaledPicture() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteTextures(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool ScaledPicture::Init(std::string& error) {
    if (!ShaderLibrary::Build(ShaderLibrary::Stretch(), stretch_, error)) return false;
    pictureUniform_ = stretch_.Uniform("uPicture");
    // A draw needs a vertex array bound even when the shader makes its own corners.
    glGenVertexArrays(1, &vao_);
    return true;
}

void ScaledPicture::Bind(int width, int height) {
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    if (width != width_ || height != height_) {
        glBindTexture(GL_TEXTURE_2D, color_);
#ifdef GL_BGRA
        // In the window's byte order, so that the stretch need not swizzle.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
#else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
#endif
        // Nearest, not linear: under llvmpipe the filtered stretch costs
        // twice as much, and at the default half size each picture pixel
        // simply becomes four.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
    }
    Rebind();
}

void ScaledPicture::Rebind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void ScaledPicture::Present(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // Every window pixel is covered: nothing to test, blend or clear first.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    stretch_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(pictureUniform_, 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace lapout
