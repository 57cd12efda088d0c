#include "web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off
EM_JS(int, lapout_software_gl, (), {
    const gl = document.getElementById("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = gl ? String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)) : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// clang-format on

namespace lapout {

namespace {

// The most drawing-buffer pixels per CSS pixel (see WebCanvas).
constexpr double kMostPixelRatio = 2.0;

}  // namespace

bool WebCanvas::SoftwareRendered() const {
    return lapout_software_gl() != 0;
}

bool WebCanvas::Create(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.antialias = true;
    attributes.depth = true;
    // Keeps the last frame in the buffer, so that a screenshot of the page
    // shows the game rather than a cleared canvas.
    attributes.preserveDrawingBuffer = true;
    context_ = emscripten_webgl_create_context(kSelector, &attributes);
    if (context_ <= 0) {
        error = "this browser gives no WebGL2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    emscripten_set_webglcontextlost_callback(kSelector, this, false, &WebCanvas::OnLost);
    emscripten_set_webglcontextrestored_callback(kSelector, this, false, &WebCanvas::OnRestored);
    return true;
}

void WebCanvas::CssSize(double& width, double& height) const {
    emscripten_get_element_css_size(kSelector, &width, &height);
}

void WebCanvas::Fit(int& width, int& height) {
    double cssWidth = 0.0, cssHeight = 0.0;
    CssSize(cssWidth, cssHeight);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostPixelRatio);
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(kSelector, &current, &currentHeight);
    if (current != width || currentHeight != height) {
        emscripten_set_canvas_element_size(kSelector, width, height);
    }
}

bool WebCanvas::TakeRestored() {
    const bool restored = restored_;
    restored_ = false;
    return restored;
}

EM_BOOL WebCanvas::OnLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->lost_ = true;
    // Returning true prevents the default, which tells the browser that the
    // page wants its context back.
    return EM_TRUE;
}

EM_BOOL WebCanvas::OnRestored(int, const void*, void* self) {
    auto* canvas = static_cast<WebCanvas*>(self);
    canvas->lost_ = false;
    canvas->restored_ = true;
    return EM_TRUE;
}

}  // namespace lapout
