#include "desktop/GameWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "glrender/Gl.h"

namespace lapout {

namespace {

constexpr int kSamples = 4;
constexpr int kDepthBits = 24;
constexpr const char* kSoftwareThreads = "4";

// Mesa's llvmpipe and softpipe and Google's SwiftShader draw on the processor.
bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name == nullptr) return false;
    const std::string renderer(name);
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (renderer.find(soft) != std::string::npos) return true;
    }
    return false;
}

// A guess made before any window exists, which the renderer's name then
// confirms: Mesa draws on the processor where it finds no GPU to drive (no
// render node) or is told to. Guessed right, the window is made once with
// the buffers software GL wants; making it twice (with multisampling and
// depth, then again without) cost 70 ms of a 310 ms start under Xvfb.
bool SoftwareLikely() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced != nullptr && *forced != '\0' && std::string(forced) != "0") {
        return true;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
}

}  // namespace

GameWindow::~GameWindow() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    Destroy();
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Create(int width, int height, int samples, int depthBits, std::string& error) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Lapout", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (window_ == nullptr) {
        error = std::string("the window does not open: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Destroy();
        return false;
    }
    return true;
}

void GameWindow::Destroy() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool GameWindow::Open(int width, int height, bool fullscreen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return false;
    }
    // Without the controller subsystem the game still plays from the keyboard.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    fullscreen_ = fullscreen;
    // Mesa's llvmpipe starts a drawing thread per core, and on frames this
    // small the extra threads mostly spend processor time handing work
    // around. At 1280x720 on 15 cores, four threads hold 60 fps (worst frame
    // 17 ms) for 19 ms of processor time a frame; two hold it too, for about
    // 2 ms less, but with half the room for a slower processor or a heavier
    // level, and when frames cost a third more, two dropped some (58 to
    // 60 fps, worst 29 ms).
    // Read when the driver first loads, so before the first window; other
    // drivers ignore it, and a value set outside the game stands.
    setenv("LP_NUM_THREADS", kSoftwareThreads, 0);
    // Multisampled edges where the driver offers them; without, the game
    // still opens, with harder edges. Under software GL they cost two to
    // three times the rest of a frame (25 fps against 9 at 1280x720 with
    // llvmpipe), so there the game goes without unless LAPOUT_SAMPLES asks.
    const char* chosen = std::getenv("LAPOUT_SAMPLES");
    const int wanted = chosen != nullptr ? std::clamp(std::atoi(chosen), 0, 16) : kSamples;
    bool plain = false;  // made without multisampling and depth
    if (chosen == nullptr && SoftwareLikely()) {
        if (!Create(width, height, 0, 0, error)) return false;
        software_ = SoftwareRenderer();
        plain = software_;
        if (!software_) Destroy();  // a GPU after all: made again as below
    }
    if (window_ == nullptr) {
        if (!Create(width, height, wanted, kDepthBits, error) &&
            (wanted == 0 || !Create(width, height, 0, kDepthBits, error))) {
            return false;
        }
        software_ = SoftwareRenderer();
    }
    if (software_ && chosen == nullptr && !plain) {
        // The world is drawn into a picture of its own there, so the window
        // needs no depth buffer either, and without one llvmpipe clears and
        // fills the window's full-size passes 0.2 to 0.5 ms a frame sooner.
        Destroy();
        if (!Create(width, height, 0, 0, error)) return false;
    }
    int depthBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    hasDepth_ = depthBits > 0;
    error.clear();
    SDL_GL_MakeCurrent(window_, context_);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI's own state is worth a file
    // Fonts and colours come from UiTheme, sized for the window each frame.
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
    return true;
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GameWindow::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
}

int GameWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void GameWindow::Size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void GameWindow::FinishDrawing() {
    glFinish();
}

}  // namespace lapout
