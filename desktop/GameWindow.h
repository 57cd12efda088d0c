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
    SDL_Window* Handle() const { return window_; }
    bool Fullscreen() const { return fullscreen_; }
    // Whether GL draws on the processor (llvmpipe, softpipe, SwiftShader).
    bool SoftwareRendered() const { return software_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    bool fullscreen_ = false;
    bool gamepads_ = false;
    bool software_ = false;
};

}  // namespace lapout
