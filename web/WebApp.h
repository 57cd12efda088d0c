#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/AdHold.h"
#include "frontend/DrawScale.h"
#include "frontend/JumpBuffer.h"
#include "frontend/LogicDriver.h"
#include "frontend/LookSettings.h"
#include "frontend/SoundCues.h"
#include "frontend/VolumeSettings.h"
#include "glrender/FrameScene.h"
#include "glrender/MotionHistory.h"
#include "glrender/RaceEvents.h"
#include "glrender/Renderer.h"
#include "glrender/SceneAdapter.h"
#include "web/HtmlUi.h"
#include "web/OutBuzz.h"
#include "web/WebCanvas.h"
#include "web/WebInput.h"
#include "web/WebSound.h"

namespace lapout {

class GameRuntime;

// The game on the web page: one animation frame at a time, it takes the
// player's input, steps the logic at the fixed 60 frames per second of game
// time (the same LogicDriver, jump buffer and ad hold as the desktop), draws
// the scene with the shared GL renderer and hands the widgets, the pause
// panel and the ads to the page's HTML layer.
class WebApp {
  public:
    explicit WebApp(std::unique_ptr<GameRuntime> runtime);
    ~WebApp();

    // False, with `error`, when the page cannot show the game (no WebGL2).
    bool Start(std::string& error);
    // One animation frame; `now` in milliseconds of the page's clock.
    void Frame(double now);

    // From the page's HTML layer.
    HtmlUi& Ui() { return ui_; }
    void ChoosePause(const std::string& choice);
    void SetLevels(float master, float effects, float ambience, float music);
    void SetScreenShake(bool on);
    void CloseAd();
    void AnswerIntro(bool watch);
    void TogglePause() { SetPaused(!logic_.Paused()); }

  private:
    bool StartRenderer(std::string& error);
    void AfterStep(World& world);
    bool JumpAllowed() const;
    void OfferJump();
    void PressJump();
    void SetPaused(bool paused);
    nlohmann::json Overlays() const;

    std::unique_ptr<GameRuntime> runtime_;
    WebCanvas canvas_;
    WebInput input_;
    std::unique_ptr<Renderer> renderer_;
    SceneAdapter adapter_;
    FrameScene frame_;
    MotionHistory motion_;
    LogicDriver logic_;
    AdHold adHold_;
    JumpBuffer jump_;
    VolumeSettings levels_;
    LookSettings looks_;
    WebSound sound_;
    RaceEvents raceEvents_;
    SoundCues cues_;
    OutBuzz buzz_;
    DrawScale drawScale_{false};
    HtmlUi ui_;
    double lastNow_ = -1.0;
    bool adOnScreen_ = false;
    std::string lastState_;
    std::string pendingChoice_;
};

}  // namespace lapout
