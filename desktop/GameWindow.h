#pragma once

#include <string>

struct SDL_Window;

namespace lapout {

// The SDL window with its OpenGL 3.3 core context and Dear ImGui bound to
// both. Open() says what failed; the destructor takes everything down.
class GameWindow {
  public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    bool Open(int width, int height, bool fullscreen, std::string& error);
    void ToggleFullscreen();
    // Asks the display to pace buffer swaps (vsync) or not. False when the
    // driver refuses; a driver may also accept and not pace at all.
    bool SetVsync(bool on);
    // The refresh rate of the display the window is on, 0 when unknown.
    int RefreshRate() const;
    // Drawable size in pixels.
    void Size(int& width, int& height) const;
    void Swap();
    // Waits until the frame's drawing is done (before Swap, which may then
    // also wait for the display).
    void FinishDrawing();
    SDL_Window* Handle() const { return window_; }
    bool Fullscreen() const { return fullscreen_; }
    // Whether GL draws on the processor (llvmpipe, softpipe, SwiftShader).
    bool SoftwareRendered() const { return software_; }
    // Whether the window's framebuffer has a depth buffer (under software GL
    // it goes without unless LAPOUT_SAMPLES chooses the window).
    bool HasDepth() const { return hasDepth_; }

  private:
    // The window and its context with these buffers; false, with `error`,
    // and nothing left open when either fails.
    bool Create(int width, int height, int samples, int depthBits, std::string& error);
    void Destroy();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    bool fullscreen_ = false;
    bool gamepads_ = false;
    bool software_ = false;
    bool hasDepth_ = true;
};

}  // namespace lapout
