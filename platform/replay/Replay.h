#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdServiceState.h"
#include "platform/replay/FrameInputs.h"
#include "platform/store/PreferenceValue.h"

namespace lapout {

// Everything that makes one race, so that it can be run again frame for
// frame: which build and scene, the state the run was in when the race's
// scene began to load, and the human runner's presses. The file format is
// described in docs/replay-format.md.
struct Replay {
    // Version 2 adds the seats of an online race; a race of one human is
    // still written as version 1, which every reader of replays knows.
    static constexpr std::int32_t kFormatVersion = 2;
    static constexpr std::int32_t kSinglePlayerVersion = 1;

    // The longest a recording can run, in seconds of game time from the
    // race's load: a race is decided within minutes, and a window left on
    // the result panel stops recording here. A file that claims more frames
    // is damaged; running it would hold the game for hours.
    static constexpr double kMaxSeconds = 3600.0;
    // The most frames a race can have at `fps` frames per second.
    static std::uint64_t MaxFrames(double fps) {
        return static_cast<std::uint64_t>(kMaxSeconds * fps);
    }

    struct Preference {
        std::string key;
        PreferenceValue value;
        friend bool operator==(const Preference&, const Preference&) = default;
    };

    // Where the run stood when the race's scene began to load.
    struct Start {
        std::uint64_t seed = 1;
        std::uint64_t draws = 0;  // raw random draws taken since seeding
        std::uint64_t frame = 0;  // the last frame run before the load
        float time = 0.0f;        // that frame's game time, seconds
        double next = 0.0;        // the game time the next frame will have, seconds
        // The saved values the race reads (name, progress, consent); a key
        // that was never written is absent.
        std::vector<Preference> preferences;
        // Whether the run carried the ad facade into the race (it came
        // through the menu) and had started the ad service.
        bool adFacade = false;
        // Whether the recorded run's store kept its writes on disk (its
        // pref_write events say so).
        bool storeSaved = false;
        bool adsInitialised = false;
        // The started ad service's own state (its loads, pacing, an ad of the
        // race before still on screen). Files of older builds lack it.
        std::optional<AdServiceState> ads;
        friend bool operator==(const Start&, const Start&) = default;
    };

    // How the race ended, for lists of replays and the best win per level.
    struct Result {
        std::string winner;
        bool humanWon = false;
        double seconds = 0.0;  // game time from the load to the result
        friend bool operator==(const Result&, const Result&) = default;
    };

    std::string build;             // the build identity of the program that recorded it
    double fps = 60.0;             // logic frames per second of game time
    std::int32_t sceneIndex = -1;  // build index, or -1 for a scene file outside the build
    std::string sceneFile;         // the scene's file as the build or the command line named it
    std::uint64_t sceneHash = 0;   // of the scene file and the assets it pulls in
    Start start;
    std::uint64_t frames = 0;  // logic frames the race ran, counted from its load
    FrameInputs inputs;        // the human runner's presses by race frame
    // The human runner was played by the headless autoplay (which draws from
    // the random sequence at jump triggers) rather than by presses.
    bool autoplay = false;
    bool finished = false;  // the race reached its result
    Result result;

    // One player of an online race: the name it raced under and the frames
    // at which its presses were applied (the same on every machine).
    struct Seat {
        std::string name;
        FrameInputs inputs;
        friend bool operator==(const Seat&, const Seat&) = default;
    };
    // An online race's players by slot, empty for a race of one human
    // (whose presses are `inputs`). Replaying seats them as the race did.
    std::vector<Seat> seats;
    // The slot the recording machine played: its runner was the one tagged
    // "Player" there, and is in the replay.
    std::int32_t localSlot = 0;

    friend bool operator==(const Replay&, const Replay&) = default;
};

}  // namespace lapout
