#include "desktop/DesktopSession.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "app/Autoplay.h"
#include "app/GameRuntime.h"
#include "desktop/AdBreakScreens.h"
#include "desktop/AdOverlay.h"
#include "desktop/GhostMarker.h"
#include "desktop/ControlsRows.h"
#include "desktop/GameWindow.h"
#include "desktop/PlayerMarker.h"
#include "desktop/SaveNotice.h"
#include "desktop/ScreenDimmer.h"
#include "desktop/Screenshot.h"
#include "desktop/SoundPlayer.h"
#include "desktop/WatchBar.h"
#include "frontend/CanvasLayout.h"
#include "glrender/RendererWarmUp.h"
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
      frameOptions_(frames),
      autoplay_(autoplay) {}

DesktopSession::~DesktopSession() = default;

bool DesktopSession::Start(std::string& error) {
    if (!renderer_.Init(error)) return false;
    renderer_.SetResolutionScale(ResolutionScale(window_.SoftwareRendered()));
    renderer_.SetWindowHasDepth(window_.HasDepth());
    int width = 0, height = 0;
    window_.Size(width, height);
    RendererWarmUp::Run(renderer_, width, height);
    ui_.SetTheme(theme_);
    saveNotice_ = runtime_.SaveNotice();
    sound_ = std::make_unique<SoundPlayer>(runtime_.assets(), runtime_.world().diagnostics());
    // Every clip and both music loops are read and converted now: a 400 KB
    // loop converted when its race starts made that race's first frame a
    // 20 ms hitch.
    sound_->Preload("sounds");
    sound_->Preload("music");
    play_ = std::make_unique<PlaySession>(runtime_, *sound_, autoplay_);
    play_->EnableReplays(archive_, options_);
    play_->Start();
    keys_ = KeyBindings::Load(runtime_.preferences());
    frameRate_ = FrameRateSetting::Load(runtime_.preferences());
    ApplyFrameRate();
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
        if (play_->Watching() != nullptr) {
            if (!WatchFrame(real)) return 1;
            continue;
        }
        if (online_) online_->Poll();
        int steps = 0;
        if (online_ && online_->RaceLoaded()) {
            steps = StepOnline(real);
            play_->UpdateSound();
        } else {
            steps = play_->Advance(real);
        }
        const Uint64 logicDone = SDL_GetPerformanceCounter();

        int width = 0, height = 0;
        window_.Size(width, height);
        const bool onlineFrames = online_ && online_->RaceLoaded();
        // Behind the others, the newest frame is the one to show.
        const float alpha = !onlineFrames     ? play_->Alpha()
                            : onlineOwed_ > 0 ? 1.0f
                                              : static_cast<float>(onlineClock_.Alpha());
        DrawFrame(width, height, alpha);
        ui_.ApplyClicks([this](UIButton& button) { return DivertedPress(button); });
        play_->AfterDraw();
        if (script_) {
            script_->Update(*this, play_->Stopped() ? real : static_cast<double>(steps) * play_->Step());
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
        pacer_.Wait();
    }
    if (frameOptions_.stats) std::cerr << "lapout: " << stats_.Report();
    return 0;
}

void DesktopSession::EnableReplays(RaceArchive* archive, const Options& options) {
    archive_ = archive;
    options_ = options;
}

bool DesktopSession::Watch(Replay replay, const std::string& name, bool standalone,
                           std::string& error) {
    return play_->Watch(std::move(replay), name, standalone, error);
}

// One rendered frame of watch mode; the game it was opened from stands still.
bool DesktopSession::WatchFrame(double real) {
    WatchMode& watch = *play_->Watching();
    play_->AdvanceWatch(real);
    int width = 0, height = 0;
    window_.Size(width, height);
    ImGui_ImplOpenGL3_NewFrame();
    // The fonts follow the window's size, as in play.
    theme_.Prepare(
        CanvasLayout::FitWindow(static_cast<float>(width), static_cast<float>(height)).scale);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    play_->DrawWatch(renderer_, width, height);
    const ImVec2 view = ImGui::GetIO().DisplaySize;
    const float scale = CanvasLayout::FitWindow(view.x, view.y).scale;
    ui_.Build(watch.world(), view.x, view.y, false, true);
    PlayerMarker::Draw(*ImGui::GetBackgroundDrawList(), watch.world(), watch.motion(),
                       renderer_.ViewProjection(), watch.DrawnAlpha(), view.x, view.y, scale);
    watch.Apply(WatchBar::Draw(watch.Controls(), view.x, view.y, scale));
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
    pacer_.Wait();  // watching is paced like playing
    if (play_->EndWatchIfClosed()) running_ = false;
    return true;
}

void DesktopSession::HandleWatchKey(int key) {
    WatchMode& watch = *play_->Watching();
    if (key == SDLK_ESCAPE) {
        watch.Close();
    } else if (key == SDLK_SPACE || key == SDLK_p) {
        watch.TogglePause();
    } else if (key == SDLK_LEFT || key == SDLK_MINUS) {
        watch.Slower();
    } else if (key == SDLK_RIGHT || key == SDLK_PLUS || key == SDLK_EQUALS) {
        watch.Faster();
    }
}

void DesktopSession::HandleEvent(const SDL_Event& event) {
    const ImGuiIO& io = ImGui::GetIO();
    // Watching a replay, keys steer the replay and nothing reaches the game.
    const bool watching = play_->Watching() != nullptr;
    if (watching && event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        event.key.keysym.sym != SDLK_F11) {
        HandleWatchKey(event.key.keysym.sym);
        return;
    }
    if (watching && event.type != SDL_QUIT && event.type != SDL_KEYDOWN) return;
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            // An unattended run has nobody at the window to lose or regain it.
            // Online the others race on: there is no pausing.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !script_ && play_->InRace() &&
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
            if (gamepads_.Handle(event) && play_->Racing()) SetPaused(true);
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

void DesktopSession::OnKey(int key) {
    if (capturing_ != KeyBindings::Action::None) {
        if (key != SDLK_ESCAPE && keys_.Bind(capturing_, key)) keys_.Save(runtime_.preferences());
        capturing_ = KeyBindings::Action::None;
        return;
    }
    switch (keys_.For(key)) {
        case KeyBindings::Action::Pause:
            SetPaused(!play_->Paused());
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
            SetPaused(!play_->Paused());
            break;
        case KeyBindings::Action::Jump:
            // Elsewhere A presses the control the D-pad chose (ImGui's navigation).
            if (play_->Racing()) PressJump();
            break;
        case KeyBindings::Action::None:
            break;
    }
}

void DesktopSession::PressJump() {
    if (online_) {
        // Every machine applies the press at the same later frame.
        if (online_->RaceLoaded() && !play_->AdOnScreen()) online_->PressJump();
        return;
    }
    play_->PressJump();
}

void DesktopSession::DrawFrame(int width, int height, float alpha) {
    World& world = runtime_.world();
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
    theme_.Prepare(
        CanvasLayout::FitWindow(static_cast<float>(width), static_cast<float>(height)).scale);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    play_->DrawWorld(renderer_, width, height, alpha);

    const ImVec2 view = ImGui::GetIO().DisplaySize;
    const float scale = CanvasLayout::FitWindow(view.x, view.y).scale;
    // Under the friends panel and the lobby the menu waits, greyed.
    const bool covered = friendsOpen_ || (online_ && !online_->RaceLoaded());
    ui_.Build(world, view.x, view.y, !play_->Paused() && !play_->AdOnScreen() && !covered);
    PlayerMarker::Draw(*ImGui::GetBackgroundDrawList(), world, play_->motion(),
                       renderer_.ViewProjection(), alpha, view.x, view.y, scale);
    if (const GhostRace* ghost = play_->Ghost())
        GhostMarker::Draw(*ImGui::GetBackgroundDrawList(), *ghost, renderer_.ViewProjection(),
                          view.x, view.y, scale);
    const bool adOnScreen = AdOverlay::Draw(runtime_.ads(), view.x, view.y, scale);
    SaveNotice::Draw(saveNotice_, theme_, view.x);
    // A pad's D-pad needs a window to move in; the canvas holds the controls.
    if (navigate && gamepads_.Connected() && !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow))
        ImGui::SetWindowFocus(adOnScreen ? "##fullscreen-ad" : "##canvas");
    panelButtonHovered_ = false;
    // A pointer or a finger has no Esc key: the same panel from a corner
    // control, and online races from the menu, below it.
    if (!play_->Paused() && !adOnScreen && !covered && !online_ && play_->CornerControlWanted()) {
        if (CornerButton("##panel-button", play_->CornerControlLabel(), 150.0f, 12.0f, view.x,
                         scale))
            SetPaused(true);
        if (FriendsButtonWanted() &&
            CornerButton("##friends-button", FriendsPanel::kTitle, 220.0f, 72.0f, view.x, scale))
            friendsOpen_ = true;
    }
    if (friendsOpen_) {
        ScreenDimmer::Draw(view.x, view.y);
        const FriendsPanel::Choice choice = friends_.Draw(view.x, view.y, scale, RoomLevel());
        if (choice != FriendsPanel::Choice::None) pendingFriends_ = choice;
    }
    if (online_ && online_->Draw(theme_, view.x, view.y, scale) == OnlineRace::Choice::Leave)
        pendingLeave_ = true;
    if (play_->Paused()) DrawPausePanel(view.x, view.y, scale);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopSession::DrawPausePanel(float width, float height, float scale) {
    ScreenDimmer::Draw(width, height);
    VolumeSettings levels = play_->Levels();
    LookSettings looks = play_->Looks();
    SettingsPanel::Rows changes;
    const PausePanel::Choice choice = PausePanel::Draw(
        play_->PanelMode(), width, height, scale, levels, looks, window_.Fullscreen(), changes,
        [this] {
            const ControlsRows::Changes picked =
                ControlsRows::Draw(frameRate_, keys_, capturing_, gamepads_.Name());
            if (picked.capture != KeyBindings::Action::None) capturing_ = picked.capture;
            if (picked.frameRate) {
                // The player's choice from now on, over the command line's.
                frameRate_.Save(runtime_.preferences());
                frameOptions_.cap.reset();
                ApplyFrameRate();
            }
        });
    if (changes.levelsChanged) play_->SetLevels(levels);
    if (changes.looksChanged) play_->SetLooks(looks);
    if (choice != PausePanel::Choice::None) pendingChoice_ = choice;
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

void DesktopSession::Choose(PausePanel::Choice choice) {
    if (choice == PausePanel::Choice::Quit) running_ = false;
    if (choice == PausePanel::Choice::ToggleFullscreen) window_.ToggleFullscreen();
    if (choice != PausePanel::Choice::Resume && choice != PausePanel::Choice::Restart &&
        choice != PausePanel::Choice::Menu)
        return;  // the panel stays open
    capturing_ = KeyBindings::Action::None;
    play_->Choose(choice);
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
    play_->SetPaused(paused);
}

bool DesktopSession::PressButton(const std::string& label) {
    if (WatchMode* watch = play_->Watching()) return watch->Press(label);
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
    if (label == FriendsPanel::kTitle && FriendsButtonWanted() && !play_->Paused() &&
        !play_->AdOnScreen()) {
        friendsOpen_ = true;
        return true;
    }
    if (play_->Paused()) {
        const PausePanel::Choice choice = PausePanel::FromLabel(play_->PanelMode(), label);
        if (choice == PausePanel::Choice::None) return false;
        pendingChoice_ = choice;
        return true;
    }
    if (play_->AdOnScreen()) return AdOverlay::Press(runtime_.ads(), label);
    if (label == play_->CornerControlLabel()) {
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
    if (play_->Paused()) {
        const PausePanel::Mode mode = play_->PanelMode();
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
    if (play_->Watching() != nullptr && name != "f11") {
        HandleWatchKey(name == "esc" ? SDLK_ESCAPE : SDLK_p);
        return;
    }
    if (name == "f11") {
        window_.ToggleFullscreen();
    } else if (name == "esc" || name == "p") {
        SetPaused(!play_->Paused());
    }
}

bool DesktopSession::SaveScreenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    window_.Size(width, height);
    return Screenshot::SaveFramebuffer(width, height, path, error);
}

bool DesktopSession::JoinOnline(const FriendsForm::Request& request, std::string& error) {
    const ReplayShelf* shelf = archive_ != nullptr ? archive_->Shelf() : nullptr;
    FriendsForm::Request asked = request;
    if (asked.sceneIndex < 0) asked.sceneIndex = RoomLevel();
    online_ = OnlineRace::Open(runtime_, asked,
                               shelf != nullptr ? shelf->Folder() : std::filesystem::path(), error);
    if (!online_) return false;
    play_->SetOnline(true);
    play_->KeepOnlineReplay(std::nullopt);
    onlineRaceLoad_.reset();
    onlineOwed_ = 0;
    onlineClock_.Reset();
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
    const int ran = online_->Step(onlineOwed_, [this] { play_->AfterFrameRunElsewhere(); });
    onlineOwed_ -= ran;
    // The result panel's own controls load another scene: the online race
    // is over on this machine.
    if (world.SceneLoadCount() != *onlineRaceLoad_) EndOnline();
    return ran;
}

void DesktopSession::EndOnline() {
    online_.reset();
    play_->SetOnline(false);
}

void DesktopSession::LeaveOnline() {
    EndOnline();
    if (play_->InRace()) runtime_.world().LoadScene(0);
}

std::int32_t DesktopSession::RoomLevel() const {
    const std::int32_t level =
        ReadPrefInt(runtime_.world(), prefs::kCurrentLevel, prefs::kCurrentLevelDefault);
    return runtime_.build().Has(level) ? level : prefs::kCurrentLevelDefault;
}

// Online races start from the menu, below its settings control.
bool DesktopSession::FriendsButtonWanted() const {
    return !online_ && !friendsOpen_ && play_->PanelMode() == PausePanel::Mode::Menu;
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
    play_->KeepOnlineReplay(online_->RaceReplay());
    EndOnline();
    return false;
}

}  // namespace lapout
