#include "app/Main.h"

#include <iostream>

#include "app/AssetCheck.h"
#include "app/Benchmark.h"
#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/TraceFile.h"
#include "app/game/GameTypes.h"
#include "platform/store/DataDir.h"

namespace lapout {

int RunHeadless(const Options& options) {
    GameRuntime::Config config;
    config.assetsDir = GameRuntime::ResolveAssetsDir(options.assetsDir);
    config.buildFile = options.buildFile;
    config.dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    config.seed = options.seed;
    config.openUrls = false;  // nobody is there to read a browser
    if (!options.adCaps) config.ads.pacing = AdPacing::Settings::None();
    std::unique_ptr<GameRuntime> runtime;
    try {
        runtime = std::make_unique<GameRuntime>(config);
    } catch (const std::exception& e) {
        std::cerr << "lapout: " << e.what() << "\n";
        return 1;
    }
    TraceFile trace;
    if (!options.traceFile.empty()) {
        std::string error;
        if (!trace.Open(options.traceFile, error)) {
            std::cerr << "lapout: " << error << "\n";
            return 1;
        }
        trace.Attach(runtime->world().trace());
        runtime->world().log().AddSink(
            [&runtime](const std::string& line) { runtime->world().trace().Emit("log", {{"line", line}}); });
    }
    HeadlessRunner runner(*runtime, options, std::cout, std::cerr);
    return runner.Run();
}

namespace {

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
        return CheckAssets(GameRuntime::ResolveAssetsDir(options.assetsDir), options.buildFile, std::cout);
    }
    if (options.benchmark) return RunBenchmark(options, std::cout);
    if (options.headless) return RunHeadless(options);
    const std::string unavailable = window.unavailable ? window.unavailable() : "no display available";
    if (unavailable.empty()) return window.run(options);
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
