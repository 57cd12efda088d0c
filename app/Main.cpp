#include "app/Main.h"

#include <iostream>

#include "app/AssetCheck.h"
#include "app/Benchmark.h"
#include "app/GameRuntime.h"
#include "app/HeadlessOnline.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/PrefCommand.h"
#include "app/ReplayCommand.h"
#include "app/ServeCommand.h"
#include "app/TraceFile.h"
#include "app/game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/lockstep/HostRoomLink.h"
#include "platform/store/DataDir.h"
#include "platform/store/HostPreferenceStore.h"

namespace lapout {

namespace {

// A headless run's runtime: saves in memory unless --data-dir is given, no
// browser, the ad settings of the command line. Null (reported) when the
// build manifest is bad.
std::unique_ptr<GameRuntime> MakeHeadlessRuntime(const Options& options) {
    const GameRuntime::Config config = GameRuntime::ConfigFor(options, GameRuntime::Run::Headless);
    try {
        return std::make_unique<GameRuntime>(config);
    } catch (const std::exception& e) {
        std::cerr << "lapout: " << e.what() << "\n";
        return nullptr;
    }
}

// One machine of an online race, through the relay server named by --join.
int RunOnline(const Options& options) {
    std::unique_ptr<GameRuntime> runtime = MakeHeadlessRuntime(options);
    if (!runtime) return 1;
    TraceFile trace;
    std::string error;
    if (!options.traceFile.empty()) {
        if (!trace.Open(options.traceFile, error)) {
            std::cerr << "lapout: " << error << "\n";
            return 1;
        }
        trace.AttachWithLog(runtime->world());
    }
    std::unique_ptr<RoomLink> link = ConnectHostRoomLink(options.joinHost, options.joinPort);
    HeadlessOnline online(*runtime, *link, options, std::cout, std::cerr);
    const int status = online.Run();
    if (!trace.Finish(error)) {
        std::cerr << "lapout: " << error << "\n";
        return 1;
    }
    return status;
}

}  // namespace

int RunHeadless(const Options& options) {
    std::unique_ptr<GameRuntime> runtime = MakeHeadlessRuntime(options);
    if (!runtime) return 1;
    TraceFile trace;
    if (!options.traceFile.empty()) {
        std::string error;
        if (!trace.Open(options.traceFile, error)) {
            std::cerr << "lapout: " << error << "\n";
            return 1;
        }
        trace.AttachWithLog(runtime->world());
    }
    HeadlessRunner runner(*runtime, options, std::cout, std::cerr);
    const int status = runner.Run();
    std::string error;
    if (!trace.Finish(error)) {
        std::cerr << "lapout: " << error << "\n";
        return 1;
    }
    return status;
}

namespace {

// --get-pref and --set-pref work on the player's own folder unless told
// otherwise: that is where a player's saves are to be read or repaired.
int RunPrefCommand(const Options& options) {
    const std::filesystem::path dir =
        options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    Log diagnostics;
    diagnostics.AddSink([](const std::string& line) { std::cerr << "lapout: " << line << "\n"; });
    std::error_code ec;
    if (options.setPrefs.empty() && !std::filesystem::exists(dir, ec)) {
        // A read needs no folder, lock or store: a mistyped --data-dir must
        // not leave one behind.
        for (const std::string& key : options.getPrefs)
            std::cerr << "lapout: no value is stored under \"" << key << "\" (" << dir.string()
                      << " does not exist)\n";
        return 1;
    }
    auto store = OpenHostPreferenceStore(dir, diagnostics);
    return PrefCommand::Run(*store, options.setPrefs, options.getPrefs, std::cout, std::cerr);
}

int Dispatch(int argc, char** argv, const WindowFrontend& window) {
    const ParseResult parsed = ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "lapout: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "lapout " << LAPOUT_VERSION << "\n";
        return 0;
    }
    if (options.listComponents) {
        ComponentRegistry registry;
        RegisterGameTypes(registry);
        std::cout << registry.Describe().dump(2) << "\n";
        return 0;
    }
    if (options.checkAssets) {
        return CheckAssets(GameRuntime::ResolveAssetsDir(options.assetsDir), options.buildFile,
                           std::cout, std::cerr);
    }
    if (!options.getPrefs.empty() || !options.setPrefs.empty()) return RunPrefCommand(options);
    if (options.serve) return ServeCommand::Run(options, std::cerr);
    if (options.benchmark) return RunBenchmark(options, std::cout);
    if (!options.replayFile.empty() && options.headless) {
        return ReplayCommand::RunHeadless(options, std::cout, std::cerr);
    }
    if (!options.joinHost.empty() && options.headless) return RunOnline(options);
    if (options.headless) return RunHeadless(options);
    const std::string unavailable =
        window.unavailable ? window.unavailable() : "no display available";
    if (unavailable.empty()) return window.run(options);
    if (!options.joinHost.empty()) {
        // An offline race in its place would look like the online one failing silently.
        std::cerr << "lapout: --join in a window: " << unavailable
                  << " (--headless races online without one)\n";
        return 1;
    }
    if (!options.replayFile.empty()) {
        std::cerr << "lapout: " << unavailable << "; running the replay headless instead\n";
        return ReplayCommand::RunHeadless(options, std::cout, std::cerr);
    }
    std::cerr << "lapout: " << unavailable << "; running a headless race instead\n";
    return RunHeadless(options);
}

}  // namespace

int Main(int argc, char** argv, const WindowFrontend& window) {
    // Whatever escapes (a handler that failed inside a frame, a full disk)
    // ends the program with its message, never an abort.
    try {
        return Dispatch(argc, argv, window);
    } catch (const std::exception& e) {
        std::cerr << "lapout: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace lapout
