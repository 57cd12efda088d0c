#include "desktop/DesktopSession.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <iostream>

#include "app/GameRuntime.h"
#include "desktop/AdOverlay.h"
#include "desktop/GameWindow.h"
#include "desktop/Screenshot.h"
#include "desktop/SoundPlayer.h"
#include "platform/ui/UIButton.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

// A frame that took longer than this (a debugger stop, a dragged window)
// counts as this long: the clock pays at most a few steps anyway.
constexpr double kLongestFrame = 0.25;

}  // namespace

DesktopSession::DesktopSession(GameRuntime& runtime, GameWindow& window, std::optional<ScriptPlayer> script)
    : runtime_(runtime), window_(window), script_(std::move(script)), adHold_(runtime, logic_) {}

DesktopSession::~DesktopSession() = default;

bool DesktopSession::Start(std::string& error) {
    if (!renderer_.Init(error)) return false;
    ui_.SetFont(window_.Font(), window_.FontPixels());
    sound_ = std::make_unique<SoundPlayer>(runtime_.assets(), runtime_.world().log());
    levels_ = VolumeSettings::Load(runtime_.preferences());
    looks_ = LookSettings::Load(runtime_.preferences());
    renderer_.SetShakeEnabled(looks_.screenShake);
    sound_->SetLevels(levels_);
    motion_.Capture(runtime_.world());
    return true;
}

int DesktopSession::Loop() {
    World& world = runtime_.world();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (running_) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            HandleEvent(event);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = std::min(static_cast<double>(now - last) / frequency, kLongestFrame);
        last = now;

        if (pendingChoice_) {
            Choose(*pendingChoice_);
            pendingChoice_.reset();
        }
        // Under a full-screen ad the game stands still and only the ad's clock runs.
        adHold_.Update(real);
        const bool wasHeld = logic_.Held();
        const int steps = logic_.Advance(world, real, [this] { OfferJump(); }, [this, &world] { AfterStep(world); });
        if (logic_.Held() != wasHeld) {
            sound_->Pause(logic_.Held() || logic_.Paused());
            if (logic_.Held()) jump_.Clear();
        }
        sound_->Update(world);

        int width = 0, height = 0;
        window_.Size(width, height);
        DrawFrame(width, height, logic_.Alpha());
        ui_.ApplyClicks();
        if (script_) {
            const bool stopped = logic_.Paused() || logic_.Held();
            script_->Update(*this, stopped ? real : static_cast<double>(steps) * logic_.Step());
            if (script_->Failed()) {
                std::cerr << "lapout: " << script_->Error() << "\n";
                return 1;
            }
        }
        window_.Swap();
    }
    return 0;
}

void DesktopSession::HandleEvent(const SDL_Event& event) {
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            // An unattended run has nobody at the window to lose or regain it.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !script_) SetPaused(true);
            break;
        case SDL_KEYDOWN: {
            if (event.key.repeat != 0) break;
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11) {
                window_.ToggleFullscreen();
                break;
            }
            if (io.WantTextInput) break;  // typing a name, not playing
            if (key == SDLK_ESCAPE || key == SDLK_p) {
                SetPaused(!logic_.Paused());
            } else if (key == SDLK_SPACE || key == SDLK_UP || key == SDLK_w) {
                PressJump();
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events too; their copies as clicks are skipped.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !ui_.PointerOverControl()) {
                PressJump();
            }
            break;
        case SDL_FINGERDOWN:
            if (!ui_.PointerOverControl()) PressJump();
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
}

bool DesktopSession::JumpAllowed() const {
    return !logic_.Paused() && !adOnScreen_ && runtime_.world().FindWithTag("Player") != nullptr;
}

void DesktopSession::PressJump() {
    if (JumpAllowed()) jump_.Press(runtime_.world().Time());
}

// Before each logic frame: a held press is offered to the human runner until
// the runner takes it (a jump is then requested) or the hold runs out.
void DesktopSession::OfferJump() {
    if (!jump_.Held()) return;
    World& world = runtime_.world();
    GameObject* human = world.FindWithTag("Player");
    auto* movement = human != nullptr ? human->GetComponent<CharacterMovement>() : nullptr;
    if (movement == nullptr || !jump_.Due(world.Time())) {
        jump_.Clear();
        return;
    }
    movement->Jump();
    if (movement->JumpRequested()) jump_.Taken();
}

void DesktopSession::DrawFrame(int width, int height, float alpha) {
    World& world = runtime_.world();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const float time = world.Time() + alpha * static_cast<float>(logic_.Step());
    adapter_.Fill(world, motion_, alpha, time, frame_);
    renderer_.Draw(frame_, width, height);
    renderer_.EndFrame();

    const ImVec2 view = ImGui::GetIO().DisplaySize;
    const float scale = UiPresenter::FitCanvas(view.x, view.y).scale;
    ui_.Build(world, view.x, view.y, !logic_.Paused() && !adOnScreen_);
    adOnScreen_ = AdOverlay::Draw(runtime_.ads(), view.x, view.y, scale);
    if (logic_.Paused()) {
        bool changed = false;
        bool looksChanged = false;
        const PausePanel::Choice choice =
            PausePanel::Draw(view.x, view.y, scale, levels_, changed, looks_, looksChanged);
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
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopSession::Choose(PausePanel::Choice choice) {
    World& world = runtime_.world();
    switch (choice) {
        case PausePanel::Choice::Restart:
            if (world.CurrentSceneIndex() >= 0) world.LoadScene(world.CurrentSceneIndex());
            else world.LoadSceneFileNow(world.CurrentScenePath());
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
    logic_.SetPaused(paused);
    sound_->Pause(paused || logic_.Held());
    if (paused) jump_.Clear();
}

bool DesktopSession::PressButton(const std::string& label) {
    if (logic_.Paused()) {
        const PausePanel::Choice choice = PausePanel::FromLabel(label);
        if (choice == PausePanel::Choice::None) return false;
        pendingChoice_ = choice;
        return true;
    }
    if (adOnScreen_) return AdOverlay::Press(runtime_.ads(), label);
    if (UIButton* button = ui_.ShownButton(label)) {
        button->Press();
        return true;
    }
    return false;
}

bool DesktopSession::TextShown(const std::string& text) const {
    if (logic_.Paused() && PausePanel::FromLabel(text) != PausePanel::Choice::None) return true;
    return ui_.TextShown(text);
}

void DesktopSession::PressKey(const std::string& name) {
    if (name == "f11") {
        window_.ToggleFullscreen();
    } else if (name == "esc" || name == "p") {
        SetPaused(!logic_.Paused());
    }
}

bool DesktopSession::SaveScreenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    window_.Size(width, height);
    return Screenshot::SaveFramebuffer(width, height, path, error);
}

}  // namespace lapout
