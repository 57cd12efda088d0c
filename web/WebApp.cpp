#include "web/WebApp.h"

#include <emscripten.h>

#include <algorithm>

#include "app/GameRuntime.h"
#include "frontend/AdClose.h"
#include "frontend/ScreenStack.h"
#include "web/WebOverlays.h"
#include "web/WebTags.h"

// clang-format off
EM_JS(void, lapout_ui_render, (const char* state), {
    if (window.LapoutUi) window.LapoutUi.render(JSON.parse(UTF8ToString(state)));
});
EM_JS(void, lapout_ui_tags, (const char* tags), {
    if (window.LapoutUi && window.LapoutUi.tags) window.LapoutUi.tags(JSON.parse(UTF8ToString(tags)));
});
// clang-format on

namespace lapout {

namespace {

// A frame that took longer than this (a tab in the background, a debugger
// stop) counts as this long: the clock pays at most a few steps anyway.
constexpr double kLongestFrame = 0.25;

}  // namespace

WebApp::WebApp(std::unique_ptr<GameRuntime> runtime, const Options& options)
    : runtime_(std::move(runtime)),
      options_(options),
      sound_(runtime_->assets(), runtime_->world().log()),
      replays_(runtime_->world().log()),
      play_(*runtime_, sound_),
      online_(*runtime_, play_) {}

WebApp::~WebApp() = default;

bool WebApp::Start(std::string& error) {
    if (!canvas_.Create(error) || !StartRenderer(error)) return false;
    drawScale_ = DrawScale(canvas_.SoftwareRendered());
    input_.Install();
    // The page has no thread to spare: each ended race is filed in the frame
    // it ends, and the best wins are kept in the page's storage.
    archive_ = std::make_unique<RaceArchive>(*runtime_, replays_.Folder(), false,
                                             RaceArchive::Writing::InFrame);
    play_.EnableReplays(archive_.get(), options_);
    play_.Start();
    return true;
}

bool WebApp::StartRenderer(std::string& error) {
    renderer_ = std::make_unique<Renderer>();
    return renderer_->Init(error);
}

void WebApp::Frame(double now) {
    const double real =
        lastNow_ < 0.0 ? 0.0 : std::clamp((now - lastNow_) / 1000.0, 0.0, kLongestFrame);
    lastNow_ = now;
    if (WatchMode* watch = play_.Watching()) {
        // Watching, the keys steer the replay: jump pauses, Esc goes back.
        if (input_.TakeJump()) watch->TogglePause();
        if (input_.TakePauseToggle()) watch->Close();
        input_.TakeHidden();
        play_.AdvanceWatch(real);
        Draw(watch->world(), false, now);
        play_.EndWatchIfClosed();
        return;
    }
    online_.Update();
    // Online the others race on: no pause, Esc offers leaving instead.
    const bool online = online_.Open() || online_.FormOpen();
    if (input_.TakeHidden() && !online) play_.SetPaused(true);
    if (input_.TakePauseToggle()) {
        if (online)
            online_.Escape();
        else
            play_.SetPaused(!play_.Paused());
    }
    if (input_.TakeJump()) {
        if (online_.Open())
            online_.PressJump(play_.AdOnScreen());
        else if (!online_.FormOpen())
            play_.PressJump();
    }
    if (!pendingChoice_.empty()) {
        const std::string choice = std::move(pendingChoice_);
        pendingChoice_.clear();
        play_.Choose(PauseChoices::FromLabel(PauseChoices::Mode::Race, choice));
    }
    if (online_.Racing()) {
        online_.Step(real);
        play_.UpdateSound();
    } else {
        play_.Advance(real);
    }
    buzz_.React(play_.EventsOfLastAdvance());
    World& world = runtime_->world();
    ScreenStack::Facts facts;
    facts.paused = play_.Paused();
    facts.adOnScreen = play_.AdOnScreen();
    facts.inRace = play_.InRace();
    const ScreenStack screens(facts);
    Draw(world, screens.TakesPresses(screens.Game()), now);
    ui_.ApplyClicks([this](UIButton& button) { return online_.DivertedPress(button); });
    play_.AfterDraw();
    replays_.Update(archive_->Queued());
}

void WebApp::Draw(World& world, bool interactive, double now) {
    if (canvas_.TakeRestored()) {
        // Every GL object died with the old context: build them all again.
        canvas_.MakeCurrent();
        std::string error;
        if (!StartRenderer(error))
            world.log().Info("drawing stopped after a lost context: " + error);
    }
    // The widgets first: where their controls sit decides the band the race
    // is framed above, and what the runners' tags keep off.
    double cssWidth = 0.0, cssHeight = 0.0;
    canvas_.CssSize(cssWidth, cssHeight);
    nlohmann::json state = ui_.Build(world, cssWidth, cssHeight, interactive);
    WatchMode* watch = play_.Watching();
    const ScreenControls controls = WebTags::Controls(ui_, runtime_->ads(), watch != nullptr);
    nlohmann::json tags = nlohmann::json::array();
    if (!canvas_.Lost() && renderer_) {
        renderer_->SetResolutionScale(drawScale_.Frame(now));
        renderer_->SetBottomBand(controls.BandShare());
        int width = 0, height = 0;
        canvas_.Fit(width, height);
        if (watch != nullptr) {
            play_.DrawWatch(*renderer_, width, height);
            tags = WebTags::Of(watch->world(), watch->motion(), renderer_->ViewProjection(),
                               watch->DrawnAlpha(), controls, ui_.Scale());
        } else {
            const float alpha = online_.Racing() ? online_.Alpha() : play_.Alpha();
            play_.DrawWorld(*renderer_, width, height, alpha);
            tags = WebTags::Of(world, play_.motion(), renderer_->ViewProjection(), alpha, controls,
                               ui_.Scale());
        }
    }
    state.update(WebOverlays::Of(play_, runtime_->ads()));
    state["friends"] = online_.State();
    // The page rebuilds its elements only when something shown changed.
    std::string text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text != lastState_) {
        lapout_ui_render(text.c_str());
        lastState_ = std::move(text);
    }
    // The tags move with their runners, nearly every frame: they go on their
    // own, without the widgets' state.
    std::string tagText = tags.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (tagText != lastTags_) {
        lapout_ui_tags(tagText.c_str());
        lastTags_ = std::move(tagText);
    }
}

void WebApp::TogglePause() {
    if (online_.Open() || online_.FormOpen())
        online_.Escape();
    else
        play_.SetPaused(!play_.Paused());
}

void WebApp::CloseAd() {
    if (!play_.Paused()) AdClose::Press(runtime_->ads());
}

void WebApp::AnswerIntro(bool watch) {
    if (!play_.Paused()) runtime_->ads().AnswerIntro(watch);
}

void WebApp::ChoosePause(const std::string& choice) {
    if (!play_.Paused()) return;
    if (choice == "Resume")
        play_.SetPaused(false);
    else
        pendingChoice_ = choice;
}

void WebApp::SetLevels(float master, float effects, float ambience, float music) {
    VolumeSettings levels = play_.Levels();
    levels.master = std::clamp(master, 0.0f, 1.0f);
    levels.effects = std::clamp(effects, 0.0f, 1.0f);
    levels.ambience = std::clamp(ambience, 0.0f, 1.0f);
    levels.music = std::clamp(music, 0.0f, 1.0f);
    play_.SetLevels(levels);
}

void WebApp::SetScreenShake(bool on) {
    LookSettings looks = play_.Looks();
    looks.screenShake = on;
    play_.SetLooks(looks);
}

void WebApp::PressWatch(const std::string& label) {
    if (WatchMode* watch = play_.Watching()) watch->Press(label);
}

void WebApp::SeekWatch(double frame) {
    WatchMode* watch = play_.Watching();
    if (watch == nullptr || !(frame >= 0.0)) return;
    WatchControls::Choice choice;
    choice.seek = static_cast<std::uint64_t>(frame);
    watch->Apply(choice);
}

}  // namespace lapout
