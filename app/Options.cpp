/*
 * Turns the command line into an Options value or an error text, and holds the help text.
 * ParseOptions works in two stages: a loop that converts and range-checks each option by itself,
 * then checks on combinations, which wait until the loop is over so that the order of the options
 * does not matter. The first problem ends the parse with its message in ParseResult::error. The
 * options then hold only what was read up to that point, so a caller has to look at error before
 * using them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/PrefCommand.h"
#include "platform/lockstep/RoomCode.h"
#include "platform/lockstep/RoomLimits.h"
#include "platform/net/HostPort.h"
#include "platform/port/ParseDouble.h"

namespace lapout {

namespace {

// from_chars takes no leading space or plus sign, and a minus sign only for a signed T, so "-1"
// fails for a port or a seed. A number too big for T comes back as an error code, which makes the
// type itself an upper bound: 65536 does not fit a std::uint16_t. The ptr == end test refuses
// trailing text such as "12x". By then out already holds 12, so callers may use out only after a
// true result.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The range checks of the callers need the isfinite test: a NaN compares false with both `< 1.0`
// and `> 1000.0` and would pass for a good --fps, and infinity would pass for --max-seconds, which
// has no upper bound.
bool ParseNumber(const std::string& text, double& out) {
    return ParseDouble(text, out) && std::isfinite(out);
}

// "HOST:PORT", or "[ADDRESS]:PORT" for an IPv6 address.
bool ParseHostPort(const std::string& text, std::string& host, std::uint16_t& port) {
    // The parser's own error text is dropped, because ParseOptions answers any bad --join value
    // with one message that shows the expected form. host and port are written only on success.
    std::string error;
    const std::optional<HostPort> parsed = HostPort::Parse(text, std::nullopt, error);
    if (!parsed) return false;
    host = parsed->host;
    port = parsed->port;
    return true;
}

}  // namespace

// The text is a string literal, so the pointer stays valid for the whole run and must not be
// freed. Its defaults and ranges are typed by hand: a change to an initialiser in Options or to a
// check in ParseOptions needs the same change here, for example the 300 of --max-seconds or the 2
// to 6 players, which the parser takes from RoomLimits.
const char* UsageText() {
    return "usage: lapout [options]\n"
           "  (no options)          open a window on the menu\n"
           "  --headless            play without a window, as fast as the machine allows\n"
           "  --scene N             start on the scene of build index N (default: level 1)\n"
           "  --scene-file FILE     start on a scene file outside the build\n"
           "  --build FILE          another build manifest\n"
           "  --assets DIR          another assets folder\n"
           "  --seed S              random seed (headless default 1; the window draws one\n"
           "                        from the clock at each launch, and every replay keeps it)\n"
           "  --fps F               logic frames per second of game time (default 60)\n"
           "  --max-seconds T       each race, from its scene's load, may last T seconds of game "
           "time\n"
           "                        (default 300); one that runs longer stops the run\n"
           "  --races K             play K races in a row through the game-over controls\n"
           "  --input FILE          what the player does, by frame: jumps, text typed into a "
           "field\n"
           "  --autoplay            the human runner jumps at jump triggers\n"
           "  --trace FILE          write every event as a JSON line\n"
           "  --replay FILE         watch a recorded race in a window; with --headless, run it "
           "again\n"
           "                        (its trace is the one the race wrote; exit 1 when it ends\n"
           "                        otherwise than recorded, 3 when --max-seconds stops it); "
           "saved\n"
           "                        progress is untouched\n"
           "  --record FILE         also write the replay of the run's last race to FILE\n"
           "  --data-dir DIR        where saved progress lives (headless runs without it save\n"
           "                        nothing: their progress is kept in memory)\n"
           "  --join HOST:PORT --room new --players N\n"
           "                        with --headless: create a room for N players (2 to 6) on\n"
           "                        --scene K (default: level 1) on the relay server at\n"
           "                        HOST:PORT, print \"Room CODE created\" on stdout and race\n"
           "                        there once N have joined (--start-when M: once M have)\n"
           "  --join HOST:PORT --room CODE [--players N]\n"
           "                        join room CODE (refused when no such room is open, or, with\n"
           "                        --players, when it is for another number of players). Runs\n"
           "                        in real time at --fps; --input or --autoplay plays this\n"
           "                        machine's runner. Without --headless the window opens into\n"
           "                        the room's lobby. With --races N the room races N times:\n"
           "                        its creator starts each next race after the result\n"
           "  --get-pref KEY        print the saved value of KEY (int:N, float:X or string:TEXT)\n"
           "  --set-pref KEY=TYPE:VALUE\n"
           "                        save a value, TYPE int, float or string; may be repeated\n"
           "  --rewarded-video watched|closed-early\n"
           "                        how a headless viewer ends rewarded videos (default watched)\n"
           "  --no-ad-caps          show every full-screen ad the game asks for, without the ad\n"
           "                        service's frequency caps (for checking ads)\n"
           "  --serve [--port P]    run the relay server of online races on UDP port P\n"
           "                        (default 47800; 0: any free port) until SIGINT or SIGTERM\n"
           "    [--websocket-port P|off]  also accept browsers' WebSocket connections on TCP\n"
           "                        port P (default: the same number as the UDP port)\n"
           "    [--lobby-minutes M] a room not full after M minutes closes (default 5)\n"
           "    [--max-connections N] [--max-rooms N]   at once (defaults 2048 and 512)\n"
           "    [--max-connections-per-address N] [--max-rooms-per-address N]\n"
           "                        from one IP address (defaults 16 and 4)\n"
           "  --benchmark           time whole races and report\n"
           "  --check-assets        load every scene and template of the build and report errors\n"
           "  --list-components     print every component type with its fields and operations\n"
           "  --fullscreen | --windowed, --width W, --height H   window settings\n"
           "  --frame-cap FPS|off   the window draws at most FPS frames a second (default: the\n"
           "                        display's rate with vsync, or the saved setting); off: as "
           "fast\n"
           "                        as it can, without vsync\n"
           "  --frame-stats         the window prints its frame times and processor use at exit\n"
           "  --help, --version\n"
           "exit status: 0 done, 1 a bad file or a failure in the game (also a trace that could\n"
           "not be written in full), 2 a bad option, 3 stopped by --max-seconds before the\n"
           "races asked for were finished\n";
}

// A repeated option such as `--fps 30 --fps 50` ends with the later value, 50, while --get-pref
// and --set-pref append to their lists.
ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    // These remember that an option was typed, which its value cannot show: `--seed 1` and `--fps
    // 60` equal the defaults and still clash with --replay in the last check.
    bool seedGiven = false, fpsGiven = false, racesGiven = false;
    // The capture is by reference but the lambda returns a ParseResult by value, so `return
    // fail(...)` leaves ParseOptions at once with the message and a copy of the options read so
    // far.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // argv[0] is the program's name, so the options start at 1.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value of the current option. It advances the loop's own
        // i, so that the value is not read as an option afterwards: in `--fps 30 --headless` i
        // goes from 1 to 2 here, and the loop's ++i moves on to 3. At the end of the command line
        // it returns false and leaves both out and i alone. Each call consumes an argument, so a
        // branch may call it only once.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // Empty again for each argument. The branches that accept "off" rely on this: when the
        // value is missing, v is still empty and fails to parse as a number.
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // The loop goes on after this flag, so a bad option later in the line still produces
            // an error, with help already set in the options returned beside it.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--serve") {
            o.serve = true;
        } else if (arg == "--port") {
            // Parsed into a local, so the optional o.port gets a value only from a good number. 0
            // is a value of its own here, distinct from no --port at all.
            std::uint16_t port = 0;
            if (!value(v) || !ParseInteger(v, port))
                return fail("--port needs a UDP port number from 0 to 65535 (0: any free one)");
            o.port = port;
        } else if (arg == "--websocket-port") {
            std::uint16_t port = 0;
            // A missing value and a text other than "off" both fall through to ParseInteger, so
            // one message serves for both.
            if (value(v) && v == "off") {
                o.webSocketOff = true;
            } else if (!ParseInteger(v, port)) {
                return fail("--websocket-port needs a TCP port number from 0 to 65535 (0: any free "
                            "one) or off");
            } else {
                o.webSocketPort = port;
            }
        } else if (arg == "--benchmark") {
            o.benchmark = true;
        } else if (arg == "--check-assets") {
            o.checkAssets = true;
        } else if (arg == "--list-components") {
            o.listComponents = true;
        } else if (arg == "--no-ad-caps") {
            o.adCaps = false;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if (arg == "--frame-cap") {
            std::int32_t n = 0;
            if (value(v) && v == "off") {
                // -1 cannot collide with a typed cap, since only 1 to 1000 are accepted below:
                // `--frame-cap -1` and `--frame-cap 0` are refused, and no cap has to be spelled
                // "off".
                o.frameCap = -1;
            } else if (!v.empty() && ParseInteger(v, n) && n >= 1 && n <= 1000) {
                o.frameCap = n;
            } else {
                return fail(
                    "--frame-cap needs a number of frames per second from 1 to 1000, or off");
            }
        } else if (arg == "--fullscreen") {
            // --fullscreen and --windowed write the same flag, so the last one typed wins.
            o.fullscreen = true;
        } else if (arg == "--windowed") {
            o.fullscreen = false;
        } else if (arg == "--scene") {
            std::int32_t n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 0)
                return fail("--scene needs a build index (0 or more)");
            o.scene = n;
        } else if (arg == "--seed") {
            // The seed is an unsigned 64-bit number: one above 2^64 - 1 is refused, not wrapped
            // round.
            if (!value(v) || !ParseInteger(v, o.seed))
                return fail("--seed needs a whole number of 0 or more");
            seedGiven = o.seedGiven = true;
        } else if (arg == "--fps") {
            // Both ends are allowed, and fractions such as 59.94 are too.
            if (!value(v) || !ParseNumber(v, o.fps) || o.fps < 1.0 || o.fps > 1000.0) {
                return fail("--fps needs a number from 1 to 1000");
            }
            fpsGiven = true;
        } else if (arg == "--max-seconds") {
            if (!value(v) || !ParseNumber(v, o.maxSeconds) || o.maxSeconds <= 0.0) {
                return fail("--max-seconds needs a number above 0");
            }
            o.maxSecondsGiven = true;
        } else if (arg == "--races") {
            if (!value(v) || !ParseInteger(v, o.races) || o.races < 1)
                return fail("--races needs a number of 1 or more");
            racesGiven = true;
        } else if (arg == "--get-pref") {
            if (!value(v) || v.empty()) return fail("--get-pref needs a key");
            // Appended in the order typed, which is also the order PrefCommand::Run prints them
            // in.
            o.getPrefs.push_back(v);
        } else if (arg == "--set-pref") {
            if (!value(v)) return fail("--set-pref needs KEY=TYPE:VALUE");
            std::string error;
            // ParseAssignment words the whole message, option name included, so it is passed on
            // unchanged.
            std::optional<PreferenceWrite> write = PrefCommand::ParseAssignment(v, error);
            if (!write) return fail(error);
            o.setPrefs.push_back(std::move(*write));
        } else if (arg == "--join") {
            // An empty joinHost is how the checks after the loop tell that --join was not given.
            if (!value(v) || !ParseHostPort(v, o.joinHost, o.joinPort))
                return fail(
                    "--join needs HOST:PORT, a port from 1 to 65535 (an IPv6 address in "
                    "brackets: [::1]:PORT)");
        } else if (arg == "--room") {
            std::optional<std::string> code;
            const bool given = value(v);
            // "new" is tested before Normalize, so the word is never judged as a code. The
            // `continue` is needed because code is still empty here and the check below would
            // refuse it.
            if (given && v == "new") {
                o.newRoom = true;
                continue;
            }
            if (given) code = RoomCode::Normalize(v);
            // code is empty both when the argument is missing and when Normalize finds no room
            // code in it. What gets stored is the normalized form, not the text as typed.
            if (!code)
                return fail("--room needs new or a room code: " +
                            std::to_string(RoomCode::kLength) + " characters from " +
                            std::string(RoomCode::kAlphabet));
            o.roomCode = *code;
        } else if (arg == "--players") {
            // The message is built from the same RoomLimits constants as the test, so the two
            // cannot drift apart. 0 lies below the range, which leaves it free to mean that
            // --players was not given.
            if (!value(v) || !ParseInteger(v, o.players) || o.players < RoomLimits::kMinPlayers ||
                o.players > RoomLimits::kMaxPlayers)
                return fail("--players needs a number of players from " +
                            std::to_string(RoomLimits::kMinPlayers) + " to " +
                            std::to_string(RoomLimits::kMaxPlayers));
        } else if (arg == "--start-when") {
            if (!value(v) || !ParseInteger(v, o.startWhen) ||
                o.startWhen < RoomLimits::kMinPlayers || o.startWhen > RoomLimits::kMaxPlayers)
                return fail("--start-when needs a number of players from " +
                            std::to_string(RoomLimits::kMinPlayers) + " to " +
                            std::to_string(RoomLimits::kMaxPlayers));
        } else if (arg == "--lobby-minutes") {
            double minutes = 0;
            // 24 * 60 is the 1440 that the message spells out. Fractions count, so 0.5 is half a
            // minute.
            if (!value(v) || !ParseNumber(v, minutes) || minutes <= 0.0 || minutes > 24 * 60)
                return fail("--lobby-minutes needs a number of minutes above 0, at most 1440");
            o.lobbyMinutes = minutes;
        } else if (arg == "--max-connections" || arg == "--max-rooms" ||
                   arg == "--max-connections-per-address" || arg == "--max-rooms-per-address") {
            // ENet takes at most 4095 peers on one host.
            std::int32_t n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 1 || n > 4095)
                return fail(arg + " needs a number from 1 to 4095");
            // arg is compared whole, so exactly one of these four lines matches:
            // "--max-rooms-per-address" does not also set maxRooms.
            if (arg == "--max-connections") o.maxConnections = n;
            if (arg == "--max-rooms") o.maxRooms = n;
            if (arg == "--max-connections-per-address") o.maxConnectionsPerAddress = n;
            if (arg == "--max-rooms-per-address") o.maxRoomsPerAddress = n;
        } else if (arg == "--rewarded-video") {
            if (!value(v) || (v != "watched" && v != "closed-early"))
                return fail("--rewarded-video needs watched or closed-early");
            // The option is an optional bool: "watched" gives true, "closed-early" gives false,
            // and without the option it holds nothing.
            o.rewardedCompletes = v == "watched";
        } else if (arg == "--width" || arg == "--height") {
            std::int32_t n = 0;
            if (!value(v) || !ParseInteger(v, n) || n < 160 || n > 16384)
                return fail(arg + " needs pixels from 160 to 16384");
            (arg == "--width" ? o.width : o.height) = n;
        } else if (arg == "--scene-file" || arg == "--build" || arg == "--assets" ||
                   arg == "--data-dir" || arg == "--trace" || arg == "--input" ||
                   arg == "--replay" || arg == "--record") {
            // An empty path is refused because an empty string in Options stands for an option not
            // given: `--replay ""` would otherwise pass the checks below as if --replay had not
            // been typed.
            if (!value(v) || v.empty()) return fail(arg + " needs a path");
            if (arg == "--scene-file") o.sceneFile = v;
            if (arg == "--build") o.buildFile = v;
            if (arg == "--assets") o.assetsDir = v;
            if (arg == "--data-dir") o.dataDir = v;
            if (arg == "--trace") o.traceFile = v;
            if (arg == "--input") o.inputFile = v;
            if (arg == "--replay") o.replayFile = v;
            if (arg == "--record") o.recordFile = v;
        } else {
            // Bare words end here too, as the program takes no positional arguments.
            return fail("unknown option " + arg);
        }
    }
    // `o.scene` asks whether the optional holds a value, not whether the index is non-zero, so
    // `--scene 0` counts as given.
    if (o.scene && !o.sceneFile.empty()) return fail("--scene and --scene-file exclude each other");
    // In the same way `--port 0` without --serve is refused.
    if (o.port && !o.serve) return fail("--port goes with --serve");
    if ((o.webSocketPort || o.webSocketOff) && !o.serve)
        return fail("--websocket-port goes with --serve");
    {
        const bool given[] = {o.lobbyMinutes.has_value(), o.maxConnections.has_value(),
                              o.maxRooms.has_value(), o.maxConnectionsPerAddress.has_value(),
                              o.maxRoomsPerAddress.has_value()};
        // names[k] must be the option behind given[k], so a new server limit needs an entry at the
        // same place in both arrays. The message names the first one in array order, not in the
        // order typed: `--max-rooms 5 --lobby-minutes 2` without --serve reports --lobby-minutes.
        const char* names[] = {"--lobby-minutes", "--max-connections", "--max-rooms",
                               "--max-connections-per-address", "--max-rooms-per-address"};
        for (std::size_t k = 0; k < std::size(given); ++k) {
            if (given[k] && !o.serve) return fail(std::string(names[k]) + " goes with --serve");
        }
    }
    if (o.serve && (o.headless || o.benchmark || !o.replayFile.empty()))
        return fail("--serve runs only the relay server: no race, replay or benchmark with it");
    // A roomCode that is empty and players at 0 both mean not given, so this fires only for
    // options that were really typed.
    if (o.joinHost.empty() && (!o.roomCode.empty() || o.newRoom || o.players != 0))
        return fail("--room and --players go with --join HOST:PORT");
    if (!o.joinHost.empty()) {
        // In a window the player plays; a runner played from here would
        // jump outside the room's schedule.
        if (!o.headless && (o.autoplay || !o.inputFile.empty()))
            return fail(
                "--autoplay and --input go with --join --headless: in a window the "
                "player plays");
        // A join needs one of the two: a code to enter, or "new" to have a room made.
        if (o.roomCode.empty() && !o.newRoom)
            return fail("--join needs --room CODE, or --room new to create a room");
        // Only a new room has to state its size. For an existing one players may stay 0.
        if (o.newRoom && o.players == 0)
            return fail("--room new needs --players N (" +
                        std::to_string(RoomLimits::kMinPlayers) + " to " +
                        std::to_string(RoomLimits::kMaxPlayers) + ")");
        if (!o.newRoom && o.scene)
            return fail("--scene goes with --room new: a room you join races its creator's scene");
        if (o.startWhen != 0 && (!o.newRoom || !o.headless))
            return fail("--start-when goes with --headless --room new: the room's creator starts it");
        // A startWhen of 0 never exceeds players. Any other value gets this far only with --room
        // new, for which --players was required above, so two typed numbers are compared: 5 with
        // `--players 4` is refused, 4 with `--players 4` passes.
        if (o.startWhen > o.players)
            return fail("--start-when " + std::to_string(o.startWhen) + " is more than --players " +
                        std::to_string(o.players));
        // Only a headless join can still have both here, since a join in a window was refused for
        // either one above.
        if (o.autoplay && !o.inputFile.empty())
            return fail("--input and --autoplay exclude each other: both would play the runner");
        // The room agrees on the race: a build index and the server's seed.
        const bool given[] = {!o.sceneFile.empty(), seedGiven, !o.replayFile.empty()};
        // Paired by index with given. seedGiven is used instead of the value, so that a typed
        // `--seed 1` is refused as well.
        const char* names[] = {"--scene-file", "--seed", "--replay"};
        for (std::size_t k = 0; k < std::size(given); ++k) {
            if (given[k])
                return fail(std::string("--join races the room's scene and seed: ") +
                            names[k] + " cannot go with it");
        }
    }
    // A replay combined with --join, --serve or --benchmark under --serve has already been refused
    // above, so this block deals with the replay's own conflicts.
    if (!o.replayFile.empty()) {
        // A replay is its own scene, seed, frame rate and input.
        const bool given[] = {
            o.scene.has_value(),  !o.sceneFile.empty(), seedGiven,  fpsGiven,
            !o.inputFile.empty(), o.autoplay,           racesGiven, !o.recordFile.empty()};
        // Same order as given. --max-seconds is absent because it may go with a replay: it can
        // stop the run, which the help text gives exit status 3. --headless is absent too, as it
        // selects running the replay again without a window.
        const char* names[] = {"--scene", "--scene-file", "--seed",  "--fps",
                               "--input", "--autoplay",   "--races", "--record"};
        // Stops at the first clash: `--replay FILE --races 2 --seed 1` reports --seed, which comes
        // first in the array.
        for (std::size_t k = 0; k < std::size(given); ++k) {
            if (given[k])
                return fail(
                    std::string("--replay brings its own scene, seed, frame rate and input: ") +
                    names[k] + " cannot go with it");
        }
    }
    // error is still empty here, which is the caller's sign that the options can be used.
    return result;
}

}  // namespace lapout
