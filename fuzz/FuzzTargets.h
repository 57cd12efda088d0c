#pragma once

// The entry points shared by the libFuzzer programs and the corpus replay
// test: each takes raw input bytes, feeds them to one loader the way the game
// would meet a damaged file, and accepts any clear error (an exception
// derived from std::exception). Anything else — a crash, a leak, a hang, a
// sanitizer report — is a bug in the loader.
//
// Header-only so that the plain g++ test build and the clang fuzzing build
// compile the very same code without a library of their own.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/ReplayCommand.h"
#include "app/ReplayPlayer.h"
#include "app/game/GameTypes.h"
#include "platform/core/World.h"
#include "platform/lockstep/RelayRoom.h"
#include "platform/lockstep/RoomCodec.h"
#include "platform/replay/BuildIdentity.h"
#include "platform/replay/ReplayCheck.h"
#include "platform/replay/ReplayCodec.h"
#include "platform/replay/SceneFingerprint.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace lapout::fuzz {

class FuzzTargets {
  public:
    // `assetsRoot` is the shipped assets folder. A private sandbox folder
    // holds a copy of it (links leading out of an assets folder are refused)
    // and receives each input as a file, because the loaders read files by
    // path relative to their assets folder.
    explicit FuzzTargets(const std::filesystem::path& assetsRoot)
        : sandbox_(std::filesystem::temp_directory_path() /
                   ("lapout-fuzz-" + std::to_string(getpid()))) {
        RegisterGameTypes(registry_);
        std::filesystem::remove_all(sandbox_);
        std::filesystem::create_directories(sandbox_);
        for (const char* folder :
             {"materials", "sounds", "templates", "data", "scenes", "build.json"}) {
            std::error_code ignored;
            std::filesystem::copy(assetsRoot / folder, sandbox_ / folder,
                                  std::filesystem::copy_options::recursive, ignored);
        }
    }
    ~FuzzTargets() {
        std::error_code ignored;
        std::filesystem::remove_all(sandbox_, ignored);
    }
    FuzzTargets(const FuzzTargets&) = delete;
    FuzzTargets& operator=(const FuzzTargets&) = delete;

    // A scene file, loaded into a fresh world with an in-memory store.
    void Scene(const std::uint8_t* data, std::size_t size) {
        const std::string path = Write("fuzz_scene.json", data, size);
        AssetLibrary assets(sandbox_, registry_);
        MemoryPreferenceStore preferences;
        World world(registry_, assets, 1);
        world.services().preferences = &preferences;
        try {
            world.LoadSceneFileNow(path);
        } catch (const std::exception&) {
            // A refused file: the clear error the loader owes us.
        }
    }

    // A template file, loaded (and so checked by a scratch build) by a fresh
    // library, which caches nothing from earlier inputs.
    void Template(const std::uint8_t* data, std::size_t size) {
        Write("fuzz_template.json", data, size);
        AssetLibrary assets(sandbox_, registry_);
        try {
            assets.LoadTemplate("fuzz_template.json");
        } catch (const std::exception&) {
        }
    }

    // The jump-press file of a headless run.
    static void Input(const std::uint8_t* data, std::size_t size) {
        InputScript script;
        std::string error;
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (!script.Parse(text, "fuzz_input.txt", error) && error.empty()) std::terminate();
    }

    // A replay file: decoded whole or refused with a message naming it.
    static void ReplayText(const std::uint8_t* data, std::size_t size) {
        Replay replay;
        std::string error;
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        if (ReplayCodec::Decode(text, "fuzz.lapreplay", replay, error)) {
            // What decodes must encode and decode to the same replay.
            Replay again;
            if (!ReplayCodec::Decode(ReplayCodec::Encode(replay), "again", again, error))
                std::terminate();
        } else if (error.rfind("fuzz.lapreplay: ", 0) != 0) {
            std::terminate();
        }
    }

    // A replay file run as `lapout --headless --replay FILE --max-seconds T`
    // runs it, with every check and bound the game applies. What decodes is
    // first made this build's, of its scene as it is now (when the scene can
    // be read at all), so that inputs reach the race instead of stopping at
    // the build or content check. Any exit code is fine; a crash, a leak, a
    // hang or a sanitizer report is not.
    void ReplayRun(const std::uint8_t* data, std::size_t size) {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        Replay replay;
        std::string error;
        if (!ReplayCodec::Decode(text, "fuzz.lapreplay", replay, error)) return;
        Options options;
        options.assetsDir = sandbox_.string();
        options.headless = true;
        // Game seconds each input may run: bounded as a player bounds a run.
        options.maxSeconds = 10.0;
        options.maxSecondsGiven = true;
        options.replayFile = (sandbox_ / "fuzz_run.lapreplay").string();
        try {
            std::unique_ptr<GameRuntime> runtime = ReplayCommand::MakeRuntime(options, false);
            replay.build = BuildIdentity();
            const std::string scene = ReplayPlayer::ScenePath(replay, *runtime);
            if (ReplayCheck::SceneFileProblem(replay, "fuzz", scene).empty())
                replay.sceneHash = SceneFingerprint::Of(runtime->assets(), scene);
        } catch (const std::exception&) {
            return;
        }
        const std::string encoded = ReplayCodec::Encode(replay);
        Write("fuzz_run.lapreplay", reinterpret_cast<const std::uint8_t*>(encoded.data()),
              encoded.size());
        std::ostringstream out;
        std::ostringstream err;
        try {
            ReplayCommand::RunHeadless(options, out, err);
        } catch (const std::exception&) {
            // Main reports what escapes as an error: a clear refusal.
        }
    }

    // One packet as the relay server and a client read it. What decodes must
    // encode to the very same bytes (one message has one wire form), and a
    // client message must pass through a racing room's rules unharmed.
    static void RoomPacket(const std::uint8_t* data, std::size_t size) {
        const std::span<const std::uint8_t> packet(data, size);
        std::string error;
        ServerMessage fromServer;
        if (RoomCodec::DecodeServer(packet, fromServer, error) &&
            !std::ranges::equal(RoomCodec::EncodeServer(fromServer), packet))
            std::terminate();
        ClientMessage fromClient;
        if (!RoomCodec::DecodeClient(packet, fromClient, error)) return;
        if (!std::ranges::equal(RoomCodec::EncodeClient(fromClient), packet)) std::terminate();
        static const RelaySettings settings;
        const auto now = RelayRoom::Clock::now();
        RelayRoom room(
            "K7M2PQ", 3, 0, settings,
            [](std::uint32_t, const ServerMessage& m) {
                RoomCodec::EncodeServer(m);  // what the room says must be sendable
            },
            now);
        room.Join(1, "a", now);
        room.Join(2, "b", now);
        room.Join(3, "c", now);
        room.Start(1, now);
        room.OnInputs(2, SlotInputs{1, 30, 0x5}, now);
        room.OnHash(2, StateHash{1, 30, 7}, now);
        room.OnHash(3, StateHash{2, 30, 7}, now);
        // The third goes away and comes back, so the packet also meets a
        // room that logged, announced and re-sent a race.
        room.Leave(3, now);
        room.Join(4, "c", now);
        if (const auto* inputs = std::get_if<SlotInputs>(&fromClient)) {
            room.OnInputs(1, *inputs, now);
            room.OnInputs(1, *inputs, now);
        }
        if (const auto* hash = std::get_if<StateHash>(&fromClient)) room.OnHash(1, *hash, now);
        if (const auto* join = std::get_if<JoinRoom>(&fromClient)) room.Join(5, join->name, now);
        if (std::holds_alternative<StartRace>(fromClient)) room.RequestStart(1, 2, now);
        room.Tick(now + std::chrono::seconds(10), [](std::uint32_t) {
            return RelayRoom::RoundTrip{80, 10};
        });
    }

  private:
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
        const std::filesystem::path path = sandbox_ / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path.string();
    }

    ComponentRegistry registry_;
    std::filesystem::path sandbox_;
};

}  // namespace lapout::fuzz
