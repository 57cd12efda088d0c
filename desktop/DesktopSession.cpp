#include "desktop/DesktopSession.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameRuntime.h"
#include "desktop/GameWindow.h"
#include "desktop/Screenshot.h"
#include "desktop/SoundPlayer.h"
#include "desktop/WatchBar.h"
#include "frontend/CanvasLayout.h"
#include "frontend/RaceArchive.h"
#include "menu/MenuRequests.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/ui/UIButton.h"

namespace lapout {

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

// The renderer's shaders are built by the warm-up, after the first frame or
// before the world is first drawn, whichever comes first.
bool DesktopSession::Start(std::string& /*error*/) {
    sound_ = std::make_unique<SoundPlayer>(runtime_.assets(), runtime_.world().diagnostics());
    // Every clip and both music loops are read and converted in the
    // background once the first frame is shown: a 400 KB loop converted when
    // its race starts made that race's first frame a 20 ms hitch. The menu's
    // music first.
    sound_->Preload("music");
    sound_->Preload("sounds");
    play_ = std::make_unique<PlaySession>(runtime_, *sound_, autoplay_);
    play_->EnableReplays(archive_, options_);
    play_->Start();
    const ReplayShelf* shelf = archive_ != nullptr ? archive_->Shelf() : nullptr;
    online_ = std::make_unique<DesktopOnline>(
        runtime_, *play_, shelf != nullptr ? shelf->Folder() : std::filesystem::path());
    online_->LoadForm();
    screens_ = std::make_unique<DesktopScreens>(runtime_, window_, *play_, *online_, renderer_);
    screens_->Start();
    presenter_ = std::make_unique<FramePresenter>(window_, renderer_, *play_);
    presenter_->Start();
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
            // Shown, exposed, resized: what the window holds may be gone.
            if (event.type == SDL_WINDOWEVENT) presenter_->Invalidate();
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
            presenter_->Invalidate();  // watch mode draws over the window
            play_->AdvanceWatch(real);
        } else if (online_->Racing()) {
            steps = online_->Step(real);
            stats_.NoteOnline();
            for (double jump : online_->TakeCorrectionJumps()) stats_.NoteCorrection(jump);
            play_->UpdateSound();
        } else {
            steps = play_->Advance(real);
        }
        const Uint64 logicDone = SDL_GetPerformanceCounter();
        int width = 0, height = 0;
        window_.Size(width, height);
        if (!DrawFrame(width, height, online_->Racing() ? online_->Alpha() : play_->Alpha())) break;
        if (!watching) {
            screens_->ui().ApplyClicks(
                [this](UIButton& button) { return online_->DivertedPress(button); });
            play_->AfterDraw();
            // The menu's Quit.
            if (auto* menu = runtime_.world().FindFirst<MenuRequests>()) {
                menu->Offer(true);
                if (menu->TakeQuit()) running_ = false;
            }
        }
        if (script_) {
            // Watching or stopped, the script's clock is the window's; so it
            // is past an online race's result, whose frames stop a little
            // after it while the others wait for the next race.
            const bool still = watching || play_->Stopped() || online_->RaceOver();
            script_->Update(*this, still ? real : static_cast<double>(steps) * play_->Step());
            if (script_->Failed()) {
                std::cerr << "lapout: " << script_->Error() << "\n";
                return 1;
            }
        }
        const Uint64 drawn = SDL_GetPerformanceCounter();
        Uint64 finished = drawn;
        if (presenter_->Presented()) {
            // The picture's size follows the time the drawing takes, which
            // with vsync the swap's wait for the display would hide.
            if (presenter_->GovernedScale()) window_.FinishDrawing();
            finished = SDL_GetPerformanceCounter();
            window_.Swap();
        } else {
            // Nothing to present, and no swap to wait on: keep the display's pace.
            std::this_thread::sleep_for(std::chrono::duration<double>(
                RedrawPolicy::IdleSeconds(pacer_.Cap(), window_.RefreshRate())));
        }
        const Uint64 presented = SDL_GetPerformanceCounter();
        NoteFrameShown();
        // The race's shaders are built after the first menu frames are on screen.
        if (!presenter_->WarmUp(width, height, false)) break;
        frame.logic = seconds(now, logicDone);
        frame.draw = seconds(logicDone, drawn);
        frame.present = seconds(drawn, presented);
        presenter_->Governed(frame.draw + seconds(drawn, finished), pacer_.Cap(),
                             window_.RefreshRate(), height);
        pacer_.Wait();  // watching is paced like playing
        if (watching && play_->EndWatchIfClosed()) running_ = false;
    }
    if (frameOptions_.stats) {
        std::cerr << "lapout: " << stats_.Report();
        if (const std::optional<float> scale = presenter_->GovernedScale())
            std::cerr << "lapout: world picture at the end " << *scale
                      << " of the window's width and height\n";
    }
    if (presenter_->Error().empty()) return 0;
    std::cerr << "lapout: " << presenter_->Error() << "\n";
    return 1;
}

// What waits for the first frame to be on screen starts after it.
void DesktopSession::NoteFrameShown() {
    if (firstFrameShown_) return;
    firstFrameShown_ = true;
    if (frameOptions_.stats) std::cerr << "lapout: " << FrameStats::FirstFrameReport();
    sound_->BeginLoading();
}

// The screens of the stack from the bottom up, the world under them. False
// when the renderer cannot start.
bool DesktopSession::DrawFrame(int width, int height, float alpha) {
    const ScreenStack screens = screens_->Stack();
    const bool watching = play_->Watching() != nullptr;
    // A replay opened from the command line draws the world on its first frame.
    if (watching && !presenter_->WarmUp(width, height, true)) return false;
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
    if (watching) {
        // A replay is framed above its bar along the bottom.
        const float scale =
            CanvasLayout::FitWindow(static_cast<float>(width), static_cast<float>(height)).scale;
        renderer_.SetBottomBand(WatchBar::kHeight * scale / static_cast<float>(height));
        play_->DrawWatch(renderer_, width, height);
    }
    const ImVec2 view = ImGui::GetIO().DisplaySize;
    const auto world = [&] {
        presenter_->World(width, height, alpha, screens_->ui().CoversWindow());
    };
    screens_->Draw(screens, view.x, view.y, alpha, navigate && input_.PadConnected(), world,
                   [this] {
                       if (!input_.DrawControlsRows(frameRate_)) return;
                       // The player's choice from now on, over the command line's.
                       frameRate_.Save(runtime_.preferences());
                       frameOptions_.cap.reset();
                       ApplyFrameRate();
                   });
    ImGui::Render();
    presenter_->Present(watching);
    return true;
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
    return screens_->Press(screens_->Stack(), label);
}

bool DesktopSession::TextShown(const std::string& text) const {
    return screens_->TextShown(screens_->Stack(), text);
}

void DesktopSession::PressKey(const std::string& name) {
    input_.PressKey(name, *this);
}

bool DesktopSession::SaveScreenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    window_.Size(width, height);
    // A frame left undrawn, as the one on screen shows the same, is drawn for the picture.
    if (play_->Watching() == nullptr) presenter_->PresentAnyway();
    return Screenshot::SaveFramebuffer(width, height, path, error);
}

}  // namespace lapout
