#include "desktop/DesktopApp.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

#include "app/GameRuntime.h"
#include "frontend/LaunchSeed.h"
#include "app/Options.h"
#include "app/ReplayCommand.h"
#include "app/TraceFile.h"
#include "desktop/DesktopSession.h"
#include "desktop/GameWindow.h"
#include "frontend/RaceArchive.h"

namespace lapout {

namespace {

// Opens the window and plays a session in it until it is closed. `prepare`
// readies the session (what it records, or the replay it shows) and may
// refuse with a message.
int PlayInWindow(GameRuntime& runtime, const Options& options, std::optional<ScriptPlayer> script,
                 bool autoplay, const std::function<bool(DesktopSession&, std::string&)>& prepare) {
    GameWindow window;
    std::string error;
    if (!window.Open(options.width, options.height, options.fullscreen, error)) {
        std::cerr << "lapout: " << error << "\n";
        return 1;
    }
    DesktopSession::FrameOptions frames;
    frames.cap = options.frameCap;
    frames.stats = options.frameStats;
    DesktopSession session(runtime, window, std::move(script), frames, autoplay);
    if (!prepare(session, error)) {
        std::cerr << "lapout: " << error << "\n";
        return 1;
    }
    return session.Loop();
}

// --join HOST:PORT --room CODE, or --room new --players N [--scene K]: the window opens on
// the menu with that room's lobby over it.
bool JoinFromCommandLine(DesktopSession& session, const Options& options, std::string& error) {
    FriendsForm::Request request;
    request.action = FriendsForm::Action::Join;
    request.host = options.joinHost;
    request.port = options.joinPort;
    request.roomCode = options.roomCode;
    request.players = static_cast<std::uint8_t>(options.players);
    request.sceneIndex = options.scene.value_or(-1);
    if (!session.JoinOnline(request, error)) {
        error =
            "--join " + options.joinHost + ":" + std::to_string(options.joinPort) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

bool DesktopApp::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool named = (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
    if (!named) return false;
    // Left started for the window that follows (GameWindow starts it again,
    // which only counts): stopping and starting it cost 56 M instructions,
    // a tenth of the main thread's work to the first menu frame.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

int DesktopApp::Run(const Options& options) {
    // Hands back the video that DisplayAvailable left started, once the
    // window is closed (SDL counts starts; with none left this does nothing).
    struct VideoStarted {
        ~VideoStarted() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    std::optional<ScriptPlayer> script;
    if (const char* text = std::getenv("LAPOUT_SCRIPT"); text != nullptr && *text != '\0') {
        SmokeScript parsed;
        std::string error;
        if (!SmokeScript::Parse(text, parsed, error)) {
            std::cerr << "lapout: LAPOUT_SCRIPT: " << error << "\n";
            return 2;
        }
        script.emplace(std::move(parsed));
    }

    if (!options.replayFile.empty()) return Watch(options, std::move(script));

    GameRuntime::Config config = GameRuntime::ConfigFor(options, GameRuntime::Run::Window);
    // Without --seed every launch races differently.
    if (!options.seedGiven) config.seed = LaunchSeed::FromClock();
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<RaceArchive> archive;
    // The window's events too, when asked: an online race's machines compare them.
    TraceFile trace;
    try {
        runtime = std::make_unique<GameRuntime>(config);
        if (!options.traceFile.empty()) {
            std::string error;
            if (!trace.Open(options.traceFile, error)) {
                std::cerr << "lapout: " << error << "\n";
                return 1;
            }
            trace.AttachWithLog(runtime->world());
        }
        // Before the first load, so that a race started from the command line is recorded too.
        // Only the copy that holds the data folder keeps replays in it.
        archive = std::make_unique<RaceArchive>(
            *runtime, runtime->ReplayFolder().empty() ? std::filesystem::path() : config.dataDir,
            options.autoplay);
        if (!options.sceneFile.empty()) {
            runtime->world().LoadSceneFileNow(options.sceneFile);
        } else {
            // Online, --scene names the room's level; the window waits on the menu.
            const std::int32_t start = options.joinHost.empty() ? options.scene.value_or(0) : 0;
            if (!runtime->build().Has(start)) {
                std::cerr << "lapout: build index " << start << " is not in the build ("
                          << runtime->build().Count() << " scenes)\n";
                return 1;
            }
            runtime->world().LoadSceneNow(start);
        }
    } catch (const std::exception& e) {
        std::cerr << "lapout: " << e.what() << "\n";
        return 1;
    }

    const int status =
        PlayInWindow(*runtime, options, std::move(script), options.autoplay,
                     [&](DesktopSession& session, std::string& error) {
                         session.EnableReplays(archive.get(), options);
                         if (!session.Start(error)) return false;
                         if (options.joinHost.empty()) return true;
                         return JoinFromCommandLine(session, options, error);
                     });
    std::string error;
    if (!trace.Finish(error)) {
        std::cerr << "lapout: " << error << "\n";
        return 1;
    }
    return status;
}

// `lapout --replay FILE` in a window: watch mode alone, over a runtime that
// keeps its saved values in memory and loads nothing itself.
int DesktopApp::Watch(const Options& options, std::optional<ScriptPlayer> script) {
    std::unique_ptr<GameRuntime> runtime;
    Replay replay;
    std::string error;
    try {
        runtime = ReplayCommand::MakeRuntime(options, true);
    } catch (const std::exception& e) {
        std::cerr << "lapout: " << e.what() << "\n";
        return 1;
    }
    if (!ReplayCommand::Open(options.replayFile, *runtime, replay, error)) {
        std::cerr << "lapout: " << error << "\n";
        return 1;
    }
    return PlayInWindow(*runtime, options, std::move(script), false,
                        [&](DesktopSession& session, std::string& failure) {
                            session.EnableReplays(nullptr, options);
                            return session.Start(failure) &&
                                   session.Watch(std::move(replay), options.replayFile, true,
                                                 failure);
                        });
}

}  // namespace lapout
