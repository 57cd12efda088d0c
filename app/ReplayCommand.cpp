/*
 * Runs a recorded race again from start to end and turns what happened into text and an exit code.
 * A runtime is built first, since the file is checked against that runtime's scenes and assets.
 * Then the recorded state is restored, the optional trace attached, the scene loaded and the
 * frames stepped. The outcome the player noted is compared with the one in the file only if every
 * recorded frame ran.
 */
#include "app/ReplayCommand.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/GameRuntime.h"
#include "app/Options.h"
#include "app/ReplayPlayer.h"
#include "app/TraceFile.h"
#include "platform/core/World.h"
#include "platform/replay/ReplayFile.h"

namespace lapout {

std::unique_ptr<GameRuntime> ReplayCommand::MakeRuntime(const Options& options, bool shared) {
    GameRuntime::Config config = GameRuntime::ConfigFor(options, GameRuntime::Run::Replay);
    config.sharedAds = shared;
    return std::make_unique<GameRuntime>(config);
}

bool ReplayCommand::Open(const std::string& path, GameRuntime& runtime, Replay& out,
                         std::string& error) {
    // A file that fails to load stops here, so the check below only sees a replay that was read.
    if (!ReplayFile::Load(path, out, error)) return false;
    // Mismatch answers with an empty text when the race fits, so the message is also the verdict
    // and is left empty on success.
    error = ReplayPlayer::Mismatch(out, path, runtime);
    return error.empty();
}

std::string ReplayCommand::SceneName(const Replay& replay) {
    // A negative index marks a scene loaded from a file, which has no level number:
    // "scenes/test.json" gives "test.json".
    if (replay.sceneIndex > 0) return "level " + std::to_string(replay.sceneIndex);
    if (replay.sceneIndex == 0) return "the menu";
    return std::filesystem::path(replay.sceneFile).filename().string();
}

namespace {

std::string OutcomeText(const std::optional<Replay::Result>& outcome) {
    if (!outcome) return "no winner";
    std::ostringstream text;
    text << outcome->winner << (outcome->humanWon ? " (the player)" : "") << " won after "
         << outcome->seconds << " s";
    return text.str();
}

}  // namespace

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
    // --max-seconds, when given, bounds the replay as it bounds a race.
    const std::uint64_t limit =
        options.maxSecondsGiven
            ? static_cast<std::uint64_t>(std::min(std::floor(options.maxSeconds * replay.fps),
                                                  static_cast<double>(replay.frames)))
            : replay.frames;
    // At 60 frames per second, 2.5 seconds give a limit of 150 frames, or fewer if the recording
    // is shorter.
    try {
        player.LoadScene();
        // The limit is tested before the step, so a limit of 0 runs no frame.
        while (player.Frame() < limit && player.Step()) {
        }
    } catch (const std::exception& e) {
        err << "lapout: " << options.replayFile << ": " << e.what() << "\n";
        return 1;
    }
    // Checked before anything is reported, so a trace cut short gives exit code 1 and no summary.
    // Without a trace file this succeeds at once.
    if (!trace.Finish(error)) {
        err << "lapout: " << error << "\n";
        return 1;
    }
    const std::optional<Replay::Result>& outcome = player.Outcome();
    out << "Replay of " << SceneName(replay) << ": " << player.Frame() << " frames at "
        << replay.fps << " frames per second\n";
    if (outcome) {
        out << "Winner: " << outcome->winner << (outcome->humanWon ? " (the player)" : "")
            << " after " << outcome->seconds << " s\n";
    } else {
        out << "The replayed race had no winner by its last frame\n";
    }
    out << "Saved progress was not touched\n";
    // Returns before the comparison below: the recorded winner may belong to a frame that was not
    // run.
    if (player.Frame() < replay.frames) {
        err << "lapout: " << options.replayFile << ": stopped by --max-seconds after "
            << options.maxSeconds << " s of game time, at frame " << player.Frame() << " of "
            << replay.frames << "\n";
        return kStoppedByTimeLimit;
    }
    // The result counts only if the race finished. As an empty optional, a race left without a
    // winner matches a replay that also had none.
    const std::optional<Replay::Result> recorded =
        replay.finished ? std::optional<Replay::Result>(replay.result) : std::nullopt;
    if (outcome != recorded) {
        // The same build and scene ran another race: a bug report in itself.
        err << "lapout: " << options.replayFile
            << ": the replay does not reproduce the recorded race: the file says "
            << OutcomeText(recorded) << ", the replayed race ended with " << OutcomeText(outcome)
            << "\n";
        return 1;
    }
    return 0;
}

}  // namespace lapout
