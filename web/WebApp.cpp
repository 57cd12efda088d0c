#include "web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "app/GameRuntime.h"
#include "frontend/AdBreakText.h"
#include "frontend/AdClose.h"
#include "platform/ads/AdMediationService.h"

// clang-format off
EM_JS(void, lapout_ui_render, (const char* state), {
    if (window.LapoutUi) window.LapoutUi.render(JSON.parse(UTF8ToString(state)));
});
// clang-format on

namespace lapout {

namespace {

// A frame that took longer than this (a tab in the background, a debugger
// stop) counts as this long: the clock pays at most a few steps anyway.
constexpr double kLongestFrame = 0.25;

}  // namespace

WebApp::WebApp(std::unique_ptr<GameRuntime> runtime)
    : runtime_(std::move(runtime)),
      adHold_(*runtime_, logic_),
      sound_(runtime_->assets(), runtime_->world().log()) {}

WebApp::~WebApp() = default;

bool WebApp::Start(std::string& error) {
    if (!canvas_.Create(error) || !StartRenderer(error)) return false;
    drawScale_ = DrawScale(canvas_.SoftwareRendered());
    input_.Install();
    levels_ = VolumeSettings::Load(runtime_->preferences());
    sound_.SetLevels(levels_);
    looks_ = LookSettings::Load(runtime_->preferences());
    renderer_->SetShakeEnabled(looks_.screenShake);
    motion_.Capture(runtime_->world());
    return true;
}

bool WebApp::StartRenderer(std::string& error) {
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init(error)) return false;
    renderer_->SetShakeEnabled(looks_.screenShake);
    return true;
}

void WebApp::Frame(double now) {
    const double real =
        lastNow_ < 0.0 ? 0.0 : std::clamp((now - lastNow_) / 1000.0, 0.0, kLongestFrame);
    lastNow_ = now;
    World& world = runtime_->world();

    if (input_.TakeHidden()) SetPaused(true);
    if (input_.TakePauseToggle()) SetPaused(!logic_.Paused());
    if (input_.TakeJump()) PressJump();
    if (!pendingChoice_.empty()) {
        const std::string choice = std::move(pendingChoice_);
        pendingChoice_.clear();
        if (choice == "Restart") {
            if (world.CurrentSceneIndex() >= 0) world.LoadScene(world.CurrentSceneIndex());
        } else if (choice == "Menu") {
            world.LoadScene(0);
        }
        SetPaused(false);
    }

    // Under a full-screen ad the game stands still and only the ad's clock runs.
    adHold_.Update(real);
    const bool wasHeld = logic_.Held();
    logic_.Advance(
        world, real, [this] { OfferJump(); }, [this, &world] { AfterStep(world); });
    if (logic_.Held() != wasHeld) {
        sound_.Pause(logic_.Held() || logic_.Paused());
        if (logic_.Held()) jump_.Clear();
    }
    sound_.Update(world);

    if (canvas_.TakeRestored()) {
        // Every GL object died with the old context: build them all again.
        canvas_.MakeCurrent();
        std::string error;
        if (!StartRenderer(error))
            world.log().Info("drawing stopped after a lost context: " + error);
    }
    if (!canvas_.Lost() && renderer_) {
        renderer_->SetResolutionScale(drawScale_.Frame(now));
        int width = 0, height = 0;
        canvas_.Fit(width, height);
        const float time = world.Time() + logic_.Alpha() * static_cast<float>(logic_.Step());
        adapter_.Fill(world, motion_, logic_.Alpha(), time, frame_);
        renderer_->Draw(frame_, width, height);
        renderer_->EndFrame();
    }

    adOnScreen_ = runtime_->ads().CoversGame();
    double cssWidth = 0.0, cssHeight = 0.0;
    canvas_.CssSize(cssWidth, cssHeight);
    nlohmann::json state = ui_.Build(world, cssWidth, cssHeight, !logic_.Paused() && !adOnScreen_);
    state.update(Overlays());
    // The page rebuilds its elements only when something shown changed.
    std::string text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text != lastState_) {
        lapout_ui_render(text.c_str());
        lastState_ = std::move(text);
    }
    ui_.ApplyClicks();
}

// What the desktop draws over the widgets: the ad service's banner and
// full-screen ads, and the pause panel with the sound levels.
nlohmann::json WebApp::Overlays() const {
    nlohmann::json overlays = {{"paused", logic_.Paused()},
                               {"playing", runtime_->world().FindWithTag("Player") != nullptr},
                               {"levels",
                                {{"master", levels_.master},
                                 {"effects", levels_.effects},
                                 {"ambience", levels_.ambience},
                                 {"music", levels_.music}}},
                               {"screenShake", looks_.screenShake}};
    AdMediationService& ads = runtime_->ads();
    if (const auto banner = ads.CurrentBanner()) {
        overlays["banner"] = {{"top", banner->position == BannerPosition::Top},
                              {"test", banner->test},
                              {"advertiser", banner->advertiser}};
    }
    if (const auto ad = ads.CurrentFullScreenAd()) {
        const float progress = AdClose::Progress(*ad);
        overlays["ad"] = {{"rewarded", ad->kind == AdKind::Rewarded},
                          {"test", ad->test},
                          {"advertiser", ad->advertiser},
                          {"progress", std::round(progress * 100.0f) / 100.0f},
                          {"finished", ad->Finished()},
                          {"closable", ad->Closable()},
                          {"close", AdClose::Label(*ad)},
                          {"note", ad->kind == AdKind::Rewarded
                                       ? AdBreakText::RewardLine(*ad, ads.OfferedReward())
                                       : ""}};
    }
    if (const auto notice = ads.CurrentNotice())
        overlays["notice"] = {{"text", AdBreakText::Notice(*notice)}, {"test", notice->test}};
    if (const auto intro = ads.CurrentIntro()) {
        overlays["intro"] = {{"title", AdBreakText::IntroTitle(*intro)},
                             {"detail", AdBreakText::IntroDetail(*intro)},
                             {"watch", RewardIntro::kWatch},
                             {"decline", RewardIntro::kDecline}};
    }
    return overlays;
}

void WebApp::CloseAd() {
    if (!logic_.Paused()) AdClose::Press(runtime_->ads());
}

void WebApp::AnswerIntro(bool watch) {
    if (!logic_.Paused()) runtime_->ads().AnswerIntro(watch);
}

void WebApp::ChoosePause(const std::string& choice) {
    if (!logic_.Paused()) return;
    if (choice == "Resume")
        SetPaused(false);
    else
        pendingChoice_ = choice;
}

void WebApp::SetLevels(float master, float effects, float ambience, float music) {
    levels_.master = std::clamp(master, 0.0f, 1.0f);
    levels_.effects = std::clamp(effects, 0.0f, 1.0f);
    levels_.ambience = std::clamp(ambience, 0.0f, 1.0f);
    levels_.music = std::clamp(music, 0.0f, 1.0f);
    levels_.Save(runtime_->preferences());
    sound_.SetLevels(levels_);
}

// After each logic frame: what moved, and what a player would notice happen.
void WebApp::AfterStep(World& world) {
    motion_.Capture(world);
    const std::vector<RaceEvent>& events = raceEvents_.Capture(world);
    cues_.React(world, events, sound_);
    buzz_.React(events);
    adapter_.Take(events);
}

bool WebApp::JumpAllowed() const {
    return !logic_.Paused() && !adOnScreen_ && runtime_->world().FindWithTag("Player") != nullptr;
}

void WebApp::PressJump() {
    if (JumpAllowed()) jump_.Press(runtime_->world().Time());
}

// Before each logic frame: a held press is offered to the human runner.
void WebApp::OfferJump() {
    jump_.OfferTo(runtime_->world());
}

void WebApp::SetScreenShake(bool on) {
    looks_.screenShake = on;
    looks_.Save(runtime_->preferences());
    if (renderer_) renderer_->SetShakeEnabled(on);
}

void WebApp::SetPaused(bool paused) {
    logic_.SetPaused(paused);
    sound_.Pause(paused || logic_.Held());
    if (paused) jump_.Clear();
}

}  // namespace lapout
