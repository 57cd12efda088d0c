#include "desktop/DesktopSession.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "app/GameRuntime.h"
#include "desktop/GameWindow.h"
#include "desktop/Screenshot.h"
#include "desktop/SoundPlayer.h"
#include "frontend/CanvasLayout.h"
#include "frontend/RaceArchive.h"
#include "glrender/RendererWarmUp.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/ui/UIButton.h"

namespace lapout {

namespace {

// A frame that took longer than this (a debugger stop, a dragged window)
// counts as this long: the clock pays at most a few steps anyway.
constexpr double kLongestFrame = 0.25;

// Under software GL the world is drawn at this share of the window's width
// and height and scaled up: a quarter of the pixels, twice the frame rate
// (the UI stays sharp at full size).
constexpr float kSoftwareResolution = 0.5f;

// LAPOUT_RESOLUTION_SCALE (0.25 to 1) chooses for any run.
float ResolutionScale(bool software) {
    if (const char* chosen = std::getenv("LAPOUT_RESOLUTION_SCALE"); chosen != nullptr) {
        char* end = nullptr;
        const float scale = std::strtof(chosen, &end);
        if (end != chosen && std::isfinite(scale)) return std::clamp(scale, 0.25f, 1.0f);
    }
    return software ? kSoftwareResolution : 1.0f;
}

}  // namespace

DesktopSession::DesktopSession(GameRuntime& runtime, GameWindow& window,
                               std::optional<ScriptPlayer> script, FrameOptions frames,
                               bool autoplay)
    : runtime_(runtime),
      window_(window),
      script_(std::move(script)),
      frameOptions_(frames),
      autoplay_(autoplay) {}

DesktopSession::~DesktopSession() = default;

void DesktopSession::EnableReplays(RaceArchive* archive, const Options& options) {
    archive_ = archive;
    options_ = options;
}

bool DesktopSession::Start(std::string& error) {
    if (!renderer_.Init(error)) return false;
    renderer_.SetResolutionScale(ResolutionScale(window_.SoftwareRendered()));
    renderer_.SetWindowHasDepth(window_.HasDepth());
    int width = 0, height = 0;
    window_.Size(width, height);
    RendererWarmUp::Run(renderer_, width, height);
    sound_ = std::make_unique<SoundPlayer>(runtime_.assets(), runtime_.world().diagnostics());
    // Every clip and both music loops are read and converted now: a 400 KB
    // loop converted when its race starts made that race's first frame a
    // 20 ms hitch.
    sound_->Preload("sounds");
    sound_->Preload("music");
    play_ = std::make_unique<PlaySession>(runtime_, *sound_, autoplay_);
    play_->EnableReplays(archive_, options_);
    play_->Start();
    const ReplayShelf* shelf = archive_ != nullptr ? archive_->Shelf() : nullptr;
    online_ = std::make_unique<DesktopOnline>(
        runtime_, *play_, shelf != nullptr ? shelf->Folder() : std::filesystem::path());
    online_->LoadForm();
    screens_ = std::make_unique<DesktopScreens>(runtime_, window_, *play_, *online_, renderer_);
    screens_->Start();
    input_.Load(runtime_.preferences());
    frameRate_ = FrameRateSetting::Load(runtime_.preferences());
    ApplyFrameRate();
    return true;
}

bool DesktopSession::Watch(Replay replay, const std::string& name, bool standalone,
                           std::string& error) {
    return play_->Watch(std::move(replay), name, standalone, error);
}

bool DesktopSession::JoinOnline(const FriendsForm::Request& request, std::string& error) {
    return online_->Join(request, error);
}

void DesktopSession::ApplyFrameRate() {
    FrameRateSetting chosen = frameRate_;
    if (frameOptions_.cap) chosen.value = *frameOptions_.cap;
    const bool vsync = window_.SetVsync(chosen.WantsVsync());
    pacer_.SetCap(chosen.Cap(window_.RefreshRate(), vsync));
}

ScreenStack DesktopSession::Screens() const {
    ScreenStack::Facts facts;
    facts.watching = play_->Watching() != nullptr;
    facts.paused = play_->Paused();
    facts.friendsOpen = online_->FriendsOpen();
    facts.online = online_->Open();
    facts.onlineRacing = online_->Racing();
    facts.adOnScreen = play_->AdOnScreen();
    facts.inRace = play_->InRace();
    facts.raceDecided = !play_->CornerControlWanted();
    return ScreenStack(facts);
}

int DesktopSession::Loop() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [frequency](Uint64 from, Uint64 to) {
        return static_cast<double>(to - from) / frequency;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    double processorLast = FrameStats::ProcessorSeconds();
    double gameThreadLast = FrameStats::ThreadProcessorSeconds();
    FrameStats::Frame frame;
    while (running_) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            input_.Handle(event, *this);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        frame.total = seconds(last, now);
        if (frameOptions_.stats) {
            const double processorNow = FrameStats::ProcessorSeconds();
            frame.processor = processorNow - processorLast;
            processorLast = processorNow;
            const double gameThreadNow = FrameStats::ThreadProcessorSeconds();
            frame.gameThread = gameThreadNow - gameThreadLast;
            gameThreadLast = gameThreadNow;
            stats_.Record(frame);
        }
        const double real = std::min(frame.total, kLongestFrame);
        last = now;

        if (const std::optional<PauseChoices::Choice> choice = screens_->TakeChoice())
            Choose(*choice);
        if (screens_->TakePauseAsked()) SetPaused(true);
        online_->Update();
        const bool watching = play_->Watching() != nullptr;
        int steps = 0;
        if (watching) {
            play_->AdvanceWatch(real);
        } else if (online_->Racing()) {
            steps = online_->Step(real);
            play_->UpdateSound();
        } else {
            steps = play_->Advance(real);
        }
        const Uint64 logicDone = SDL_GetPerformanceCounter();
        DrawFrame(online_->Racing() ? online_->Alpha() : play_->Alpha());
        if (!watching) {
            screens_->ui().ApplyClicks(
                [this](UIButton& button) { return online_->DivertedPress(button); });
            play_->AfterDraw();
        }
        if (script_) {
            // Watching or stopped, the script's clock is the window's.
            const bool still = watching || play_->Stopped();
            script_->Update(*this, still ? real : static_cast<double>(steps) * play_->Step());
            if (script_->Failed()) {
                std::cerr << "lapout: " << script_->Error() << "\n";
                return 1;
            }
        }
        const Uint64 drawn = SDL_GetPerformanceCounter();
        window_.Swap();
        const Uint64 presented = SDL_GetPerformanceCounter();
        frame.logic = seconds(now, logicDone);
        frame.draw = seconds(logicDone, drawn);
        frame.present = seconds(drawn, presented);
        pacer_.Wait();  // watching is paced like playing
        if (watching && play_->EndWatchIfClosed()) running_ = false;
    }
    if (frameOptions_.stats) std::cerr << "lapout: " << stats_.Report();
    return 0;
}

// The world, then the screens of the stack from the bottom up.
void DesktopSession::DrawFrame(float alpha) {
    int width = 0, height = 0;
    window_.Size(width, height);
    const ScreenStack screens = Screens();
    // The D-pad and A move through the on-screen controls only when they are
    // not the runner's: in menus, on the result panel, paused, under an ad.
    ImGuiIO& io = ImGui::GetIO();
    const bool navigate = !play_->Racing();
    if (navigate) {
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    } else {
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    }
    ImGui_ImplOpenGL3_NewFrame();
    // The fonts follow the window's size. After the backend's frame start, which
    // makes its font texture the first time, so a rebuild replaces that texture.
    screens_->theme().Prepare(
        CanvasLayout::FitWindow(static_cast<float>(width), static_cast<float>(height)).scale);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (play_->Watching() != nullptr)
        play_->DrawWatch(renderer_, width, height);
    else
        play_->DrawWorld(renderer_, width, height, alpha);
    const ImVec2 view = ImGui::GetIO().DisplaySize;
    screens_->Draw(screens, view.x, view.y, alpha, navigate && input_.PadConnected(), [this] {
        if (!input_.DrawControlsRows(frameRate_)) return;
        // The player's choice from now on, over the command line's.
        frameRate_.Save(runtime_.preferences());
        frameOptions_.cap.reset();
        ApplyFrameRate();
    });
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopSession::ToggleFullscreen() {
    window_.ToggleFullscreen();
}

// An unattended run has nobody at the window to lose or regain it; online
// the others race on, so a lost focus pauses nothing there.
void DesktopSession::PauseForAbsence(bool padLeft) {
    if (padLeft ? play_->Racing() : !script_ && play_->InRace() && !online_->Open())
        SetPaused(true);
}

void DesktopSession::Choose(PauseChoices::Choice choice) {
    if (choice == PauseChoices::Choice::Quit) running_ = false;
    if (choice == PauseChoices::Choice::ToggleFullscreen) window_.ToggleFullscreen();
    if (choice != PauseChoices::Choice::Resume && choice != PauseChoices::Choice::Restart &&
        choice != PauseChoices::Choice::Menu)
        return;  // the panel stays open
    input_.StopCapturing();
    play_->Choose(choice);
}

void DesktopSession::SetPaused(bool paused) {
    if (paused && online_->FriendsOpen()) {
        online_->CloseFriends();  // Esc closes the panel
        return;
    }
    if (online_->Open()) {
        // Online the others race on: Esc asks about leaving instead.
        if (paused) online_->Escape();
        return;
    }
    if (!paused) input_.StopCapturing();
    play_->SetPaused(paused);
}

void DesktopSession::PressJump() {
    if (online_->Open())
        online_->PressJump(play_->AdOnScreen());
    else
        play_->PressJump();
}

bool DesktopSession::PressButton(const std::string& label) {
    return screens_->Press(Screens(), label);
}

bool DesktopSession::TextShown(const std::string& text) const {
    return screens_->TextShown(Screens(), text);
}

void DesktopSession::PressKey(const std::string& name) {
    input_.PressKey(name, *this);
}

bool DesktopSession::SaveScreenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    window_.Size(width, height);
    return Screenshot::SaveFramebuffer(width, height, path, error);
}

}  // namespace lapout
