#pragma once

#include <string>

namespace lapout {

class Renderer;

// Software OpenGL (Mesa's llvmpipe, which is what a machine without a GPU
// driver and the virtual displays of CI run) compiles code for each shader
// and combination of drawing state the first time it draws with them. The
// menu draws no course and no figures, so without this the first frame of
// the first race paid for all of them at once: a hitch of 15 to 20 ms on top
// of the scene load.
//
// The work is cut into steps, one after each of the first frames, so that
// the menu shows before any of it is done: done at once before the first
// frame it was 2.7 G of the 5.6 G instructions to the first menu frame
// (callgrind), about half of the start. The first step builds the
// renderer's shaders (Renderer::Init); each later one draws one kind of
// thing a race shows into the world's picture and waits for the driver.
// What a step leaves in the window's back buffer is drawn over by the next
// frame before anything is presented.
class RendererWarmUp {
  public:
    // Runs the next step for a window of `width` x `height`. False, with
    // `error`, when the renderer cannot start; nothing is left to run then.
    bool Step(Renderer& renderer, int width, int height, std::string& error);
    // Runs every step not yet run: before the world is first drawn.
    bool Finish(Renderer& renderer, int width, int height, std::string& error);
    bool Done() const;

  private:
    int next_ = 0;
};

}  // namespace lapout
