#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace lapout {

// Everything the command line can say. Parsing fills it or explains what is wrong.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool checkAssets = false;
    bool listComponents = false;
    bool benchmark = false;
    bool autoplay = false;
    bool serve = false;                 // run the relay server of online races
    std::optional<std::uint16_t> port;  // its UDP port (0: any free one)
    // Its TCP port for browsers' WebSockets (default: the UDP port's number;
    // 0: any free one); webSocketOff: none.
    std::optional<std::uint16_t> webSocketPort;
    bool webSocketOff = false;
    // The server's limits, when not its defaults (RelaySettings has them).
    std::optional<double> lobbyMinutes;  // a room not full after this long closes
    std::optional<std::int32_t> maxConnections;
    std::optional<std::int32_t> maxRooms;
    std::optional<std::int32_t> maxConnectionsPerAddress;
    std::optional<std::int32_t> maxRoomsPerAddress;
    bool adCaps = true;                 // false: the ad service shows every ready ad
    std::optional<std::int32_t> scene;
    std::string sceneFile;
    std::string buildFile;  // default: <assets>/build.json
    std::string assetsDir;  // default: the assets folder the program was built with
    std::string dataDir;    // default: $XDG_DATA_HOME/lapout
    std::string traceFile;
    std::string inputFile;
    std::string replayFile;  // watch (or, headless, re-run) a recorded race
    std::string recordFile;  // also write the run's last race's replay here
    std::uint64_t seed = 1;
    // Whether --seed was given: without it the window draws a new race at
    // every launch, while a headless run keeps seed 1.
    bool seedGiven = false;
    double fps = 60.0;
    double maxSeconds = 300.0;
    bool maxSecondsGiven = false;  // a replay is bounded by its own frames otherwise
    std::int32_t races = 1;
    // The window's frame cap for this run, over the saved setting: frames
    // per second, or -1 for none at all (no vsync either).
    std::optional<std::int32_t> frameCap;
    bool frameStats = false;  // the window reports its frame times at exit
    // --get-pref / --set-pref: read or seed saved values, then exit.
    std::vector<std::string> getPrefs;
    std::vector<PreferenceWrite> setPrefs;
    // --rewarded-video: whether a headless viewer watches rewarded videos to
    // the end (the ad service's default) or closes them early.
    std::optional<bool> rewardedCompletes;
    // --join HOST:PORT --room CODE|new --players N: one machine of an online race.
    std::string joinHost;  // empty: not joining
    std::uint16_t joinPort = 0;
    std::string roomCode;  // empty with newRoom: the server picks the code
    bool newRoom = false;  // --room new: create a room and print its code
    // For a new room: how many it waits for; joining: 0, or what the room
    // must be for (a script that expects a room of N is told otherwise).
    std::int32_t players = 0;
    // --start-when N: the room's creator starts the race once N are in,
    // without waiting for all --players (0: once full).
    std::int32_t startWhen = 0;
    bool fullscreen = false;
    std::int32_t width = 1280;
    std::int32_t height = 720;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(int argc, const char* const* argv);
const char* UsageText();

}  // namespace lapout
