#include "desktop/FramePresenter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "desktop/FrameSignature.h"
#include "desktop/GameWindow.h"
#include "frontend/PlaySession.h"
#include "glrender/Renderer.h"

namespace lapout {

namespace {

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

FramePresenter::FramePresenter(GameWindow& window, Renderer& renderer, PlaySession& play)
    : window_(window), renderer_(renderer), play_(play) {}

void FramePresenter::Start() {
    renderer_.SetResolutionScale(ResolutionScale(window_.SoftwareRendered()));
    // Under software GL the picture's size then follows the frames' cost; a
    // scale chosen for the run stands.
    if (window_.SoftwareRendered() && std::getenv("LAPOUT_RESOLUTION_SCALE") == nullptr)
        scaleGovernor_.emplace(kSoftwareResolution);
    renderer_.SetWindowHasDepth(window_.HasDepth());
}

bool FramePresenter::WarmUp(int width, int height, bool all) {
    if (warmUp_.Done()) return true;
    const bool ready = all ? warmUp_.Finish(renderer_, width, height, error_)
                           : warmUp_.Step(renderer_, width, height, error_);
    // A step draws into the world's picture and the window.
    redraw_.Invalidate();
    return ready;
}

void FramePresenter::World(int width, int height, float alpha, bool uiCoversWindow) {
    width_ = width;
    height_ = height;
    const FrameScene& frame = play_.FillScene(alpha);
    worldShown_ = !uiCoversWindow;
    worldDrawn_ = redraw_.WorldChanged(
        worldShown_, FrameSignature::World(frame, width, height, play_.Ghost() != nullptr),
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    if (worldDrawn_ && worldShown_) {
        DrawWorld();
    } else if (!worldShown_) {
        renderer_.Skip(frame);
    }
}

void FramePresenter::DrawWorld() {
    if (!WarmUp(width_, height_, true)) return;
    play_.DrawScene(renderer_, width_, height_);
}

void FramePresenter::Present(bool watching) {
    presented_ = watching || redraw_.Present(FrameSignature::Ui(*ImGui::GetDrawData()));
    if (!presented_) return;
    if (watching) {
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        return;
    }
    PresentNow();
}

void FramePresenter::PresentAnyway() {
    if (presented_) return;
    PresentNow();
    presented_ = true;
}

// The frame's GL work once it is known to be presented: the world's picture
// (drawn by World when it moved, or the kept one), then the UI over it.
void FramePresenter::PresentNow() {
    if (worldShown_) {
        if (!worldDrawn_) {
            // Unmoved since it was drawn (so no game time passed and no
            // events came), the world needs nothing taken in either.
            if (renderer_.KeepsPicture(width_, height_)) {
                renderer_.ShowLastPicture();
            } else {
                DrawWorld();
            }
        }
        renderer_.EndFrame();
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void FramePresenter::Governed(double drawSeconds, double cap, int refreshRate, int windowHeight) {
    if (scaleGovernor_ && presented_ && worldShown_)
        renderer_.SetResolutionScale(
            scaleGovernor_->Update(drawSeconds, cap, refreshRate, windowHeight));
}

std::optional<float> FramePresenter::GovernedScale() const {
    if (!scaleGovernor_) return std::nullopt;
    return scaleGovernor_->Scale();
}

}  // namespace lapout
