#include "app/ReplayCommand.h"

#include <filesystem>
#include <iostream>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "app/ReplayPlayer.h"
#include "app/TraceFile.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayFile.h"

namespace lapout {

std::unique_ptr<GameRuntime> ReplayCommand::MakeRuntime(const Options& options, bool shared) {
    GameRuntime::Config config;
    config.assetsDir = GameRuntime::ResolveAssetsDir(options.assetsDir);
    config.buildFile = options.buildFile;
    config.openUrls = false;
    config.sharedAds = shared;
    // No data folder: the replayed race's win writes to memory only.
    return std::make_unique<GameRuntime>(config);
}

bool ReplayCommand::Open(const std::string& path, GameRuntime& runtime, Replay& out,
                         std::string& error) {
    if (!ReplayFile::Load(path, out, error)) return false;
    error = ReplayPlayer::Mismatch(out, path, runtime);
    return error.empty();
}

std::string ReplayCommand::SceneName(const Replay& replay) {
    if (replay.sceneIndex > 0) return "level " + std::to_string(replay.sceneIndex);
    if (replay.sceneIndex == 0) return "the menu";
    return std::filesystem::path(replay.sceneFile).filename().string();
}

int ReplayCommand::RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<GameRuntime> runtime;
    try {
        runtime = MakeRuntime(options, true);
    } catch (const std::exception& e) {
        err << "lapout: " << e.what() << "\n";
        return 1;
    }
    Replay replay;
    std::string error;
    if (!Open(options.replayFile, *runtime, replay, error)) {
        err << "lapout: " << error << "\n";
        return 1;
    }
    ReplayPlayer player(*runtime, replay);
    player.Prepare();
    TraceFile trace;
    if (!options.traceFile.empty()) {
        if (!trace.Open(options.traceFile, error)) {
            err << "lapout: " << error << "\n";
            return 1;
        }
        trace.AttachWithLog(runtime->world());
    }
    try {
        player.LoadScene();
        while (player.Step()) {
        }
    } catch (const std::exception& e) {
        err << "lapout: " << options.replayFile << ": " << e.what() << "\n";
        return 1;
    }
    const Replay::Result& result = replay.result;
    out << "Replay of " << SceneName(replay) << ": " << replay.frames << " frames at " << replay.fps
        << " frames per second\n";
    if (replay.finished) {
        out << "Winner: " << result.winner << (result.humanWon ? " (the player)" : "") << " after "
            << result.seconds << " s\n";
    } else {
        out << "The recording stops before the race had a winner\n";
    }
    out << "Saved progress was not touched\n";
    return 0;
}

}  // namespace lapout
