#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace lapout {

class GameRuntime;
struct Options;
struct Replay;

// `lapout --headless --replay FILE`: runs a recorded race again without a
// window, writing the trace the race wrote when it was played (--trace), and
// says how it ended. Saved progress lives in memory for the run and is
// never written.
class ReplayCommand {
  public:
    // A replay cut short by --max-seconds.
    static constexpr int kStoppedByTimeLimit = 3;

    // The process exit code: 0; 1 for a file that cannot be replayed here or
    // a replayed race that ended otherwise than the file says; or
    // kStoppedByTimeLimit.
    static int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

    // A runtime for replays: the program's assets and build, saved values in
    // memory only, no browser, full-screen ads that close by themselves.
    // `shared`: whether its ad service is the process's shared one. Throws
    // as GameRuntime does.
    static std::unique_ptr<GameRuntime> MakeRuntime(const Options& options, bool shared);

    // Reads `path` and checks that it runs the same race in `runtime`; false
    // with `error` naming the file and what is wrong.
    static bool Open(const std::string& path, GameRuntime& runtime, Replay& out,
                     std::string& error);
    // "level 3" or the scene file's name.
    static std::string SceneName(const Replay& replay);
};

}  // namespace lapout
