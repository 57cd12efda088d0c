#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "frontend/DrawScale.h"
#include "frontend/PlaySession.h"
#include "frontend/RaceArchive.h"
#include "glrender/Renderer.h"
#include "web/HtmlUi.h"
#include "web/OutBuzz.h"
#include "web/WebCanvas.h"
#include "web/WebInput.h"
#include "web/WebOnline.h"
#include "web/WebReplayStore.h"
#include "web/WebSound.h"

namespace lapout {

class GameRuntime;

// The game on the web page: one animation frame at a time it hands the
// browser's input to the play session that every frontend shares (or, in
// an online room's race, to the room), draws through the shared GL renderer
// and gives the widgets, the pause panel, watch mode's controls, the ads and
// Race friends to the page's HTML layer.
class WebApp {
  public:
    // `options`: where watch mode and the ghost find the assets and build.
    WebApp(std::unique_ptr<GameRuntime> runtime, const Options& options);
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
    void TogglePause();
    // Race friends: the form, the room and its link (see WebOnline).
    WebOnline& Online() { return online_; }
    // A press on watch mode's controls (a label) or its scrub bar (a frame).
    void PressWatch(const std::string& label);
    void SeekWatch(double frame);

  private:
    bool StartRenderer(std::string& error);
    // `now`: the page's clock in ms, by which the drawing scale follows the frame rate.
    void Draw(World& world, bool interactive, double now);

    std::unique_ptr<GameRuntime> runtime_;
    Options options_;
    WebCanvas canvas_;
    WebInput input_;
    std::unique_ptr<Renderer> renderer_;
    WebSound sound_;
    WebReplayStore replays_;  // before the archive, which files into it
    std::unique_ptr<RaceArchive> archive_;
    PlaySession play_;
    WebOnline online_;
    OutBuzz buzz_;
    DrawScale drawScale_{false};
    HtmlUi ui_;
    double lastNow_ = -1.0;
    std::string lastState_;
    std::string lastTags_;
    std::string pendingChoice_;
};

}  // namespace lapout
