#pragma once

#include <emscripten/html5.h>

#include <string>

namespace lapout {

// The page's <canvas id="canvas"> with its WebGL2 context. Keeps the drawing
// buffer at the element's CSS size times the device pixel ratio, up to twice
// the CSS pixels (a 3x phone would pay more than twice the pixels of 2x for
// a picture the eye barely tells apart; the HTML widgets are drawn apart at
// full resolution), and survives a context loss: the browser may
// drop the GPU context at any time (a driver reset, too many tabs); once it
// gives a new one, Restored() says so and the frontend rebuilds its GL objects.
class WebCanvas {
  public:
    static constexpr const char* kSelector = "#canvas";

    // False, with `error`, when the browser gives no WebGL2 context.
    bool Create(std::string& error);
    // Resizes the drawing buffer to the element; its size in device pixels.
    void Fit(int& width, int& height);
    // The element's size in CSS pixels, the unit of the HTML widget layer.
    void CssSize(double& width, double& height) const;

    // Whether the browser draws with a software renderer (SwiftShader,
    // llvmpipe), where every pixel costs processor time.
    bool SoftwareRendered() const;

    bool Lost() const { return lost_; }
    // True once after a lost context came back; make it current and rebuild.
    bool TakeRestored();
    void MakeCurrent() const { emscripten_webgl_make_context_current(context_); }

  private:
    static EM_BOOL OnLost(int type, const void* reserved, void* self);
    static EM_BOOL OnRestored(int type, const void* reserved, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    bool lost_ = false;
    bool restored_ = false;
};

}  // namespace lapout
