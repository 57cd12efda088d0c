#pragma once

namespace lapout {

class Renderer;

// Software OpenGL (Mesa's llvmpipe, which is what a machine without a GPU
// driver and the virtual displays of CI run) compiles code for each shader
// and combination of drawing state the first time it draws with them. The
// menu draws no course and no figures, so without this the first frame of
// the first race paid for all of them at once: a hitch of 15 to 20 ms on top
// of the scene load. Run() draws one frame with every kind of thing a race
// shows, then an empty one that drops what it left behind, and waits for
// the driver; the picture is cleared again before anything is shown.
class RendererWarmUp {
  public:
    static void Run(Renderer& renderer, int width, int height);
};

}  // namespace lapout
