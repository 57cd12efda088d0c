#include "desktop/DesktopSession.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "desktop/AdBreakScreens.h"
#include "desktop/AdOverlay.h"
#include "desktop/GhostMarker.h"
#include "desktop/ControlsRows.h"
#include "desktop/FrameSignature.h"
#include "desktop/GameWindow.h"
#include "desktop/PlayerMarker.h"
#include "desktop/SaveNotice.h"
#include "desktop/ScreenDimmer.h"
#include "desktop/Screenshot.h"
#include "desktop/SoundPlayer.h"
#include "frontend/CanvasLayout.h"
#include "menu/MenuPrefs.h"
#include "menu/PreferenceKeys.h"
#include "platform/replay/ReplayControl.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/ui/UIButton.h"
#include "race/GameManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

// A frame that took longer than this (a debugger stop, a dragged window)
// counts as this long: the clock pays at most a few steps anyway.
constexpr double kLongestFrame = 0.25;

// Under software GL the world is drawn at this share of the window's width
// and height and scaled up: a quarter of the pixels, twice the frame rate
// (the UI stays sharp at full size).
constexpr float kSoftwareResolution = 0.5f;

// Online frames the clock owes while others' input is late are run once it
// comes, so this machine catches up with the others; a longer wait forgets
// the rest rather than racing through a burst.
constexpr int kMostOwedOnlineFrames = 12;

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
      adHold_(runtime, logic_),
      frameOptions_(frames),
      autoplay_(autoplay) {}

DesktopSession::~DesktopSession() = default;

bool DesktopSession::Start(std::string& /*error*/) {
    // The renderer's shaders are built by the warm-up, after the first frame
    // or before the world is first drawn, whichever comes first.
    renderer_.SetResolutionScale(ResolutionScale(window_.SoftwareRendered()));
    // Under software GL the picture's size then follows the frames' cost; a
    // scale chosen for the run stands.
    if (window_.SoftwareRendered() && std::getenv("LAPOUT_RESOLUTION_SCALE") == nullptr)
        scaleGovernor_.emplace(kSoftwareResolution);
    renderer_.SetWindowHasDepth(window_.HasDepth());
    ui_.SetTheme(theme_);
    saveNotice_ = runtime_.SaveNotice();
    sound_ = std::make_unique<SoundPlayer>(runtime_.assets(), runtime_.world().diagnostics());
    // Every clip and both music loops are read and converted in the
    // background once the first frame is shown: a 400 KB loop converted when
    // its race starts made that race's first frame a 20 ms hitch. The menu's
    // music first.
    sound_->Preload("music");
    sound_->Preload("sounds");
    levels_ = VolumeSettings::Load(runtime_.preferences());
    looks_ = LookSettings::Load(runtime_.preferences());
    renderer_.SetShakeEnabled(looks_.screenShake);
    sound_->SetLevels(levels_);
    keys_ = KeyBindings::Load(runtime_.preferences());
    frameRate_ = FrameRateSetting::Load(runtime_.preferences());
    ApplyFrameRate();
    motion_.Capture(runtime_.world());
    friends_.SetForm(FriendsForm::Load(runtime_.preferences()));
    return true;
}

void DesktopSession::ApplyFrameRate() {
    FrameRateSetting chosen = frameRate_;
    if (frameOptions_.cap) chosen.value = *frameOptions_.cap;
    const bool vsync = window_.SetVsync(chosen.WantsVsync());
    pacer_.SetCap(chosen.Cap(window_.RefreshRate(), vsync));
}

int DesktopSession::Loop() {
    World& world = runtime_.world();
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
            HandleEvent(event);
            // Shown, exposed, resized: what the window holds may be gone.
            if (event.type == SDL_WINDOWEVENT) redraw_.Invalidate();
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

        if (pendingChoice_) {
            Choose(*pendingChoice_);
            pendingChoice_.reset();
        }
        if (pendingFriends_) {
            ChooseFriends(*pendingFriends_);
            pendingFriends_.reset();
        }
        if (pendingLeave_) {
            pendingLeave_ = false;
            LeaveOnline();
        }
        if (watch_) {
            redraw_.Invalidate();  // watch mode draws over the window
            if (!WatchFrame(real)) return 1;
            continue;
        }
        if (online_) online_->Poll();
        int steps = 0;
        if (online_ && online_->RaceLoaded()) {
            steps = StepOnline(real);
        } else {
            // Under a full-screen ad the game stands still and only the ad's clock runs.
            adHold_.Update(real);
            const bool wasHeld = logic_.Held();
            steps = logic_.Advance(
                world, real,
                [this] {
                    AttachAutoplay();
                    OfferJump();
                },
                [this, &world] { AfterStep(world); });
            if (logic_.Held() != wasHeld) {
                sound_->Pause(logic_.Held() || logic_.Paused());
                if (logic_.Held()) jump_.Clear();
            }
        }
        sound_->Update(world);
        const Uint64 logicDone = SDL_GetPerformanceCounter();

        int width = 0, height = 0;
        window_.Size(width, height);
        const bool onlineFrames = online_ && online_->RaceLoaded();
        // Behind the others, the newest frame is the one to show.
        const float alpha = !onlineFrames     ? logic_.Alpha()
                            : onlineOwed_ > 0 ? 1.0f
                                              : static_cast<float>(onlineClock_.Alpha());
        DrawFrame(width, height, alpha);
        ui_.ApplyClicks([this](UIButton& button) { return DivertedPress(button); });
        // An online race is kept by its session, with every player's presses.
        if (archive_ != nullptr && !online_) archive_->Update();
        // "Watch replay" on the game-over panel.
        if (auto* control = world.FindFirst<ReplayControl>();
            control != nullptr && control->TakeRequest()) {
            WatchRaceJustRun();
        }
        if (script_) {
            const bool stopped = logic_.Paused() || logic_.Held();
            script_->Update(*this, stopped ? real : static_cast<double>(steps) * logic_.Step());
            if (script_->Failed()) {
                std::cerr << "lapout: " << script_->Error() << "\n";
                return 1;
            }
        }
        const Uint64 drawn = SDL_GetPerformanceCounter();
        Uint64 finished = drawn;
        if (framePresented_) {
            // The picture's size follows the time the drawing takes, which
            // with vsync the swap's wait for the display would hide.
            if (scaleGovernor_) window_.FinishDrawing();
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
        WarmUp(width, height, false);
        frame.logic = seconds(now, logicDone);
        frame.draw = seconds(logicDone, drawn);
        frame.present = seconds(drawn, presented);
        if (scaleGovernor_ && framePresented_ && worldShown_) {
            renderer_.SetResolutionScale(scaleGovernor_->Update(
                frame.draw + seconds(drawn, finished), pacer_.Cap(), window_.RefreshRate(), height));
        }
        pacer_.Wait();
    }
    if (frameOptions_.stats) {
        std::cerr << "lapout: " << stats_.Report();
        if (scaleGovernor_) {
            std::cerr << "lapout: world picture at the end " << scaleGovernor_->Scale()
                      << " of the window's width and height\n";
        }
    }
    return exitCode_;
}

void DesktopSession::EnableReplays(RaceArchive* archive, const Options& options) {
    archive_ = archive;
    options_ = options;
    ghost_.emplace(options);
}

bool DesktopSession::Watch(Replay replay, const std::string& name, bool standalone,
                           std::string& error) {
    watch_ = WatchMode::Open(options_, std::move(replay), name,
                             standalone ? "Close" : "Back to the race", error);
    if (!watch_) return false;
    watchStandalone_ = standalone;
    sound_->Pause(true);
    jump_.Clear();
    return true;
}

void DesktopSession::WatchRaceJustRun() {
    if (onlineReplay_) {
        std::optional<Replay> online = std::move(onlineReplay_);
        onlineReplay_.reset();
        std::string error;
        if (!Watch(std::move(*online), "the online race just run", false, error))
            std::cerr << "lapout: " << error << "\n";
        return;
    }
    if (archive_ == nullptr) return;
    std::optional<Replay> race = archive_->CurrentRace();
    if (!race) return;
    std::string error;
    if (!Watch(std::move(*race), "the race just run", false, error))
        std::cerr << "lapout: " << error << "\n";
}

// One rendered frame of watch mode; the game it was opened from stands still.
bool DesktopSession::WatchFrame(double real) {
    watch_->Advance(real);
    int width = 0, height = 0;
    window_.Size(width, height);
    if (!WarmUp(width, height, true)) return false;  // a replay opened from the command line
    ImGui_ImplOpenGL3_NewFrame();
    // The fonts follow the window's size, as in play.
    theme_.Prepare(
        CanvasLayout::FitWindow(static_cast<float>(width), static_cast<float>(height)).scale);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    watch_->DrawScene(renderer_, width, height);
    const ImVec2 view = ImGui::GetIO().DisplaySize;
    const float scale = CanvasLayout::FitWindow(view.x, view.y).scale;
    ui_.Build(watch_->world(), view.x, view.y, false, true);
    watch_->DrawMarker(renderer_.ViewProjection(), view.x, view.y, scale);
    watch_->DrawBar(view.x, view.y, scale);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (script_) {
        script_->Update(*this, real);
        if (script_->Failed()) {
            std::cerr << "lapout: " << script_->Error() << "\n";
            return false;
        }
    }
    window_.Swap();
    NoteFrameShown();
    pacer_.Wait();  // watching is paced like playing
    if (watch_ && watch_->Closed()) {
        watch_.reset();
        if (watchStandalone_) running_ = false;
        sound_->Pause(logic_.Paused() || logic_.Held());
    }
    return true;
}

void DesktopSession::HandleWatchKey(int key) {
    if (key == SDLK_ESCAPE) {
        watch_->Close();
    } else if (key == SDLK_SPACE || key == SDLK_p) {
        watch_->TogglePause();
    } else if (key == SDLK_LEFT || key == SDLK_MINUS) {
        watch_->Slower();
    } else if (key == SDLK_RIGHT || key == SDLK_PLUS || key == SDLK_EQUALS) {
        watch_->Faster();
    }
}

void DesktopSession::HandleEvent(const SDL_Event& event) {
    const ImGuiIO& io = ImGui::GetIO();
    // Watching a replay, keys steer the replay and nothing reaches the game.
    if (watch_ && event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        event.key.keysym.sym != SDLK_F11) {
        HandleWatchKey(event.key.keysym.sym);
        return;
    }
    if (watch_ && event.type != SDL_QUIT && event.type != SDL_KEYDOWN) return;
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            // An unattended run has nobody at the window to lose or regain it.
            // Online the others race on: there is no pausing.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !script_ && InRace() &&
                !online_) {
                SetPaused(true);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;
            if (event.key.keysym.sym == SDLK_F11) {
                window_.ToggleFullscreen();
            } else if (!io.WantTextInput) {  // typing a name is not playing
                OnKey(event.key.keysym.sym);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that goes away mid-race leaves its player without controls.
            if (gamepads_.Handle(event) && Racing()) SetPaused(true);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            OnGamepadButton(event.cbutton.button);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; their copies as clicks are skipped.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !PointerOverControl()) {
                PressJump();
            }
            break;
        case SDL_FINGERDOWN:
            if (!PointerOverControl()) PressJump();
            break;
        default:
            break;
    }
}

// After each logic frame: what moved, and what a player would notice happen.
void DesktopSession::AfterStep(World& world) {
    motion_.Capture(world);
    const std::vector<RaceEvent>& events = raceEvents_.Capture(world);
    cues_.React(world, events, *sound_);
    adapter_.Take(events);
    if (archive_ != nullptr && !online_) {
        archive_->recorder().AfterFrame();
        if (ghost_) ghost_->Update(world, archive_->recorder(), archive_->Shelf(), looks_.ghost);
    }
}

void DesktopSession::OnKey(int key) {
    if (capturing_ != KeyBindings::Action::None) {
        if (key != SDLK_ESCAPE && keys_.Bind(capturing_, key)) keys_.Save(runtime_.preferences());
        capturing_ = KeyBindings::Action::None;
        return;
    }
    switch (keys_.For(key)) {
        case KeyBindings::Action::Pause:
            SetPaused(!logic_.Paused());
            break;
        case KeyBindings::Action::Jump:
            PressJump();
            break;
        case KeyBindings::Action::None:
            break;
    }
}

void DesktopSession::OnGamepadButton(int button) {
    switch (Gamepads::ActionFor(button)) {
        case KeyBindings::Action::Pause:
            SetPaused(!logic_.Paused());
            break;
        case KeyBindings::Action::Jump:
            // Elsewhere A presses the control the D-pad chose (ImGui's navigation).
            if (Racing()) PressJump();
            break;
        case KeyBindings::Action::None:
            break;
    }
}

bool DesktopSession::Racing() const {
    if (!JumpAllowed()) return false;
    const GameObject* human = runtime_.world().FindWithTag("Player");
    const auto* movement = human->GetComponent<CharacterMovement>();
    return movement != nullptr && !movement->IsFrozen();
}

// A race scene has a match controller; the menu has none and Esc opens its
// settings rather than a pause.
bool DesktopSession::InRace() const {
    return runtime_.world().FindFirst<GameManager>() != nullptr;
}

PausePanel::Mode DesktopSession::PanelMode() const {
    return InRace() ? PausePanel::Mode::Race : PausePanel::Mode::Menu;
}

// With --autoplay the human runner of every scene jumps at jump triggers, as
// in a headless run: a demonstration, and scripted pictures of a whole race.
void DesktopSession::AttachAutoplay() {
    World& world = runtime_.world();
    if (!autoplay_ || world.SceneLoadCount() == autoplayLoads_) return;
    autoplayLoads_ = world.SceneLoadCount();
    Autoplay::AttachToHumanRunner(world);
}

bool DesktopSession::JumpAllowed() const {
    return !logic_.Paused() && !adOnScreen_ && runtime_.world().FindWithTag("Player") != nullptr;
}

void DesktopSession::PressJump() {
    if (online_) {
        // Every machine applies the press at the same later frame.
        if (online_->RaceLoaded() && !adOnScreen_) online_->PressJump();
        return;
    }
    if (JumpAllowed()) jump_.Press(runtime_.world().Time());
}

// Before each logic frame: the held press goes to the human runner, and the
// recorder notes whether it reached the runner.
void DesktopSession::OfferJump() {
    jump_.OfferTo(runtime_.world());
    if (archive_ != nullptr) archive_->recorder().BeforeFrame();
}

void DesktopSession::DrawFrame(int width, int height, float alpha) {
    World& world = runtime_.world();
    // The D-pad and A move through the on-screen controls only when they are
    // not the runner's: in menus, on the result panel, paused, under an ad.
    ImGuiIO& io = ImGui::GetIO();
    const bool navigate = !Racing();
    if (navigate) {
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    } else {
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    }
    ImGui_ImplOpenGL3_NewFrame();
    // The fonts follow the window's size. After the backend's frame start, which
    // makes its font texture the first time, so a rebuild replaces that texture.
    theme_.Prepare(
        CanvasLayout::FitWindow(static_cast<float>(width), static_cast<float>(height)).scale);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const float time = world.Time() + alpha * static_cast<float>(logic_.Step());
    adapter_.Fill(world, motion_, alpha, time, frame_);
    moment_ = {width, height, alpha, time};

    const ImVec2 view = ImGui::GetIO().DisplaySize;
    const float scale = CanvasLayout::FitWindow(view.x, view.y).scale;
    // Under the friends panel and the lobby the menu waits, greyed.
    const bool covered = friendsOpen_ || (online_ && !online_->RaceLoaded());
    ui_.Build(world, view.x, view.y, !logic_.Paused() && !adOnScreen_ && !covered);
    // The world is drawn only where it shows and when it has moved; the UI
    // is built first to tell.
    worldShown_ = !ui_.CoversWindow();
    worldDrawn_ = redraw_.WorldChanged(
        worldShown_, FrameSignature::World(frame_, width, height, ghost_.has_value()),
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    if (worldDrawn_ && worldShown_) {
        DrawWorld();
    } else if (!worldShown_) {
        renderer_.Skip(frame_);
    }
    PlayerMarker::Draw(*ImGui::GetBackgroundDrawList(), world, motion_, renderer_.ViewProjection(),
                       alpha, view.x, view.y, scale);
    if (ghost_)
        GhostMarker::Draw(*ImGui::GetBackgroundDrawList(), *ghost_, renderer_.ViewProjection(),
                          view.x, view.y, scale);
    adOnScreen_ = AdOverlay::Draw(runtime_.ads(), view.x, view.y, scale);
    SaveNotice::Draw(saveNotice_, theme_, view.x);
    // A pad's D-pad needs a window to move in; the canvas holds the controls.
    if (navigate && gamepads_.Connected() && !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow))
        ImGui::SetWindowFocus(adOnScreen_ ? "##fullscreen-ad" : "##canvas");
    panelButtonHovered_ = false;
    if (!logic_.Paused() && !adOnScreen_ && !covered && !ui_.ModalShown() && !online_ &&
        PanelButtonWanted()) {
        DrawPanelButton(view.x, scale);
        if (FriendsButtonWanted()) DrawFriendsButton(view.x, scale);
    }
    if (friendsOpen_) {
        ScreenDimmer::Draw(view.x, view.y);
        const FriendsPanel::Choice choice = friends_.Draw(view.x, view.y, scale, RoomLevel());
        if (choice != FriendsPanel::Choice::None) pendingFriends_ = choice;
    }
    if (online_ && online_->Draw(theme_, view.x, view.y, scale) == OnlineRace::Choice::Leave)
        pendingLeave_ = true;
    if (logic_.Paused()) {
        ScreenDimmer::Draw(view.x, view.y);
        SettingsPanel::Rows changes;
        const PausePanel::Choice choice =
            PausePanel::Draw(PanelMode(), view.x, view.y, scale, levels_, looks_,
                             window_.Fullscreen(), changes, [this] {
                                 const ControlsRows::Changes picked = ControlsRows::Draw(
                                     frameRate_, keys_, capturing_, gamepads_.Name());
                                 if (picked.capture != KeyBindings::Action::None)
                                     capturing_ = picked.capture;
                                 if (picked.frameRate) {
                                     // The player's choice from now on, over the command line's.
                                     frameRate_.Save(runtime_.preferences());
                                     frameOptions_.cap.reset();
                                     ApplyFrameRate();
                                 }
                             });
        const bool changed = changes.levelsChanged;
        const bool looksChanged = changes.looksChanged;
        if (changed) {
            levels_.Save(runtime_.preferences());
            sound_->SetLevels(levels_);
        }
        if (looksChanged) {
            looks_.Save(runtime_.preferences());
            renderer_.SetShakeEnabled(looks_.screenShake);
        }
        if (choice != PausePanel::Choice::None) pendingChoice_ = choice;
    }
    ImGui::Render();
    framePresented_ = redraw_.Present(FrameSignature::Ui(*ImGui::GetDrawData()));
    if (framePresented_) PresentFrame();
}

void DesktopSession::DrawWorld() {
    if (!WarmUp(moment_.width, moment_.height, true)) return;
    renderer_.Draw(frame_, moment_.width, moment_.height);
    if (ghost_) ghost_->Draw(renderer_, runtime_.world(), moment_.alpha, moment_.time);
}

// The frame's GL work once it is known to be presented: the world's picture
// (drawn by DrawFrame when it moved, or the kept one), then the UI over it.
void DesktopSession::PresentFrame() {
    if (worldShown_) {
        if (!worldDrawn_) {
            // Unmoved since it was drawn (so no game time passed and no
            // events came), the world needs nothing taken in either.
            if (renderer_.KeepsPicture(moment_.width, moment_.height)) {
                renderer_.ShowLastPicture();
            } else {
                DrawWorld();
            }
        }
        renderer_.EndFrame();
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// What waits for the first frame to be on screen starts after it.
void DesktopSession::NoteFrameShown() {
    if (firstFrameShown_) return;
    firstFrameShown_ = true;
    if (frameOptions_.stats) std::cerr << "lapout: " << FrameStats::FirstFrameReport();
    sound_->BeginLoading();
}

bool DesktopSession::WarmUp(int width, int height, bool all) {
    if (warmUp_.Done()) return true;
    std::string error;
    const bool ready = all ? warmUp_.Finish(renderer_, width, height, error)
                           : warmUp_.Step(renderer_, width, height, error);
    // A step draws into the world's picture and the window.
    redraw_.Invalidate();
    if (ready) return true;
    std::cerr << "lapout: " << error << "\n";
    running_ = false;
    exitCode_ = 1;
    return false;
}

// A pointer or a finger has no Esc key: the same panel from a corner control.
void DesktopSession::DrawPanelButton(float windowWidth, float scale) {
    if (CornerButton("##panel-button", PanelButtonLabel(), 150.0f, 12.0f, windowWidth, scale))
        SetPaused(true);
}

bool DesktopSession::CornerButton(const char* id, const char* label, float width, float top,
                                  float windowWidth, float scale) {
    const float w = width * scale;
    const float h = 48.0f * scale;
    ImGui::SetNextWindowPos(ImVec2(windowWidth - w - 12.0f * scale, top * scale));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    const bool pressed = ImGui::Button(label, ImVec2(w, h));
    panelButtonHovered_ = panelButtonHovered_ || ImGui::IsItemHovered();
    ImGui::End();
    ImGui::PopStyleVar();
    return pressed;
}

// Once the player's race is decided the result panel holds the corner; Esc
// still pauses.
bool DesktopSession::PanelButtonWanted() const {
    const GameManager* match = GameManager::instance.Get();
    if (match == nullptr) return true;
    const RaceResult& result = match->Result();
    return !result.humanOut && result.phase != RacePhase::Won && result.phase != RacePhase::Over;
}

const char* DesktopSession::PanelButtonLabel() const {
    return PanelMode() == PausePanel::Mode::Race ? "Pause" : "Settings";
}

void DesktopSession::Choose(PausePanel::Choice choice) {
    World& world = runtime_.world();
    switch (choice) {
        case PausePanel::Choice::Quit:
            running_ = false;
            return;
        case PausePanel::Choice::ToggleFullscreen:
            window_.ToggleFullscreen();
            return;  // the panel stays open
        case PausePanel::Choice::Restart:
            if (world.CurrentSceneIndex() >= 0)
                world.LoadScene(world.CurrentSceneIndex());
            else
                world.LoadSceneFileNow(world.CurrentScenePath());
            break;
        case PausePanel::Choice::Menu:
            world.LoadScene(0);
            break;
        case PausePanel::Choice::Resume:
        case PausePanel::Choice::None:
            break;
    }
    SetPaused(false);
}

void DesktopSession::SetPaused(bool paused) {
    if (paused && friendsOpen_) {
        friendsOpen_ = false;  // Esc closes the panel
        return;
    }
    if (online_) {
        // Online the others race on: Esc asks about leaving instead.
        if (paused) {
            if (online_->RaceLoaded()) {
                online_->ToggleLeaveOffer();
            } else {
                pendingLeave_ = true;  // the lobby has nothing to lose
            }
        }
        return;
    }
    if (!paused) capturing_ = KeyBindings::Action::None;
    logic_.SetPaused(paused);
    sound_->Pause(paused || logic_.Held());
    if (paused) jump_.Clear();
}

bool DesktopSession::PressButton(const std::string& label) {
    if (watch_) return watch_->Press(label);
    if (friendsOpen_) {
        const FriendsPanel::Choice choice = FriendsPanel::FromLabel(label);
        if (choice == FriendsPanel::Choice::None) return false;
        pendingFriends_ = choice;
        return true;
    }
    if (online_ && online_->TextShown(label)) {
        if (online_->Press(label) == OnlineRace::Choice::Leave) pendingLeave_ = true;
        return true;
    }
    if (label == FriendsPanel::kTitle && FriendsButtonWanted() && !logic_.Paused() &&
        !adOnScreen_) {
        friendsOpen_ = true;
        return true;
    }
    if (logic_.Paused()) {
        const PausePanel::Choice choice = PausePanel::FromLabel(PanelMode(), label);
        if (choice == PausePanel::Choice::None) return false;
        pendingChoice_ = choice;
        return true;
    }
    if (adOnScreen_) return AdOverlay::Press(runtime_.ads(), label);
    if (label == PanelButtonLabel()) {
        SetPaused(true);
        return true;
    }
    if (UIButton* button = ui_.ShownButton(label)) {
        if (!DivertedPress(*button)) button->Press();
        return true;
    }
    return false;
}

bool DesktopSession::TextShown(const std::string& text) const {
    if (friendsOpen_ && friends_.TextShown(text)) return true;
    if (online_ && online_->TextShown(text)) return true;
    if (logic_.Paused()) {
        const PausePanel::Mode mode = PanelMode();
        if (text == PausePanel::Title(mode) ||
            PausePanel::FromLabel(mode, text) != PausePanel::Choice::None) {
            return true;
        }
    }
    if (!saveNotice_.empty() && text == saveNotice_) return true;
    if (AdBreakScreens::TextShown(runtime_.ads(), text)) return true;
    return ui_.TextShown(text);
}

void DesktopSession::PressKey(const std::string& name) {
    if (watch_ && name != "f11") {
        HandleWatchKey(name == "esc" ? SDLK_ESCAPE : SDLK_p);
        return;
    }
    if (name == "f11") {
        window_.ToggleFullscreen();
    } else if (name == "esc" || name == "p") {
        SetPaused(!logic_.Paused());
    }
}

bool DesktopSession::SaveScreenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    window_.Size(width, height);
    if (!framePresented_ && !watch_) {
        // The frame was left undrawn, as the one on screen shows the same: draw it for the picture.
        PresentFrame();
        framePresented_ = true;
    }
    return Screenshot::SaveFramebuffer(width, height, path, error);
}

}  // namespace lapout

namespace lapout {

bool DesktopSession::JoinOnline(const FriendsForm::Request& request, std::string& error) {
    const ReplayShelf* shelf = archive_ != nullptr ? archive_->Shelf() : nullptr;
    FriendsForm::Request asked = request;
    if (asked.sceneIndex < 0) asked.sceneIndex = RoomLevel();
    online_ = OnlineRace::Open(runtime_, asked,
                               shelf != nullptr ? shelf->Folder() : std::filesystem::path(), error);
    if (!online_) return false;
    onlineReplay_.reset();
    onlineRaceLoad_.reset();
    onlineOwed_ = 0;
    onlineClock_.Reset();
    jump_.Clear();
    return true;
}

int DesktopSession::StepOnline(double real) {
    World& world = runtime_.world();
    if (!onlineRaceLoad_) {
        onlineRaceLoad_ = world.SceneLoadCount();
        onlineOwed_ = 0;
        onlineClock_.Reset();
    }
    onlineOwed_ = std::min(onlineOwed_ + onlineClock_.Advance(real), kMostOwedOnlineFrames);
    const int ran = online_->Step(onlineOwed_, [this, &world] { AfterStep(world); });
    onlineOwed_ -= ran;
    // The result panel's own controls load another scene: the online race
    // is over on this machine.
    if (world.SceneLoadCount() != *onlineRaceLoad_) online_.reset();
    return ran;
}

void DesktopSession::LeaveOnline() {
    online_.reset();
    if (InRace()) runtime_.world().LoadScene(0);
}

std::int32_t DesktopSession::RoomLevel() const {
    const std::int32_t level =
        ReadPrefInt(runtime_.world(), prefs::kCurrentLevel, prefs::kCurrentLevelDefault);
    return runtime_.build().Has(level) ? level : prefs::kCurrentLevelDefault;
}

// Online races start from the menu, below its settings control.
bool DesktopSession::FriendsButtonWanted() const {
    return !online_ && !friendsOpen_ && PanelMode() == PausePanel::Mode::Menu;
}

void DesktopSession::DrawFriendsButton(float windowWidth, float scale) {
    if (CornerButton("##friends-button", FriendsPanel::kTitle, 220.0f, 72.0f, windowWidth, scale))
        friendsOpen_ = true;
}

void DesktopSession::ChooseFriends(FriendsPanel::Choice choice) {
    FriendsForm::Action action = FriendsForm::Action::Create;
    switch (choice) {
        case FriendsPanel::Choice::None:
            return;
        case FriendsPanel::Choice::Close:
            friendsOpen_ = false;
            friends_.SetError({});
            return;
        case FriendsPanel::Choice::Create:
            action = FriendsForm::Action::Create;
            break;
        case FriendsPanel::Choice::Join:
            action = FriendsForm::Action::Join;
            break;
        case FriendsPanel::Choice::Host:
            action = FriendsForm::Action::Host;
            break;
    }
    std::string error;
    const std::optional<FriendsForm::Request> request =
        friends_.form().Make(action, RoomLevel(), error);
    if (!request) {
        friends_.SetError(error);
        return;
    }
    friends_.form().SaveServer(runtime_.preferences());
    if (!JoinOnline(*request, error)) {
        friends_.SetError(error);
        return;
    }
    friends_.SetError({});
    friendsOpen_ = false;
}

}  // namespace lapout

namespace lapout {

bool DesktopSession::DivertedPress(UIButton& button) {
    if (!online_ || !online_->RaceLoaded()) return false;
    // The on-screen jump control makes the runner jump at once; online the
    // press must go through the session, to land on the same frame on every
    // machine.
    if (button.onClick.component == "CharacterMovement" && button.onClick.operation == "Jump") {
        PressJump();
        return true;
    }
    // Any other control is the result panel's (the menu, the next race, the
    // replay, once this player is out or the race is over): it ends the
    // online race here. From then on the window runs the game on its own, so
    // a server that has gone cannot hold the panel's scene change up, and
    // nothing done here can put this machine out of step with the others.
    onlineReplay_ = online_->RaceReplay();
    online_.reset();
    return false;
}

}  // namespace lapout
