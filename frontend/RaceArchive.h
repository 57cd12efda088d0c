#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "app/RaceRecorder.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayShelf.h"

namespace lapout {

class GameRuntime;

// A frontend's record of its races: the recorder that follows the game, and
// a writer thread that files each finished race in the data folder's
// replays, so that a disk that is slow to flush never holds up a frame. The
// race under way when the frontend closes is filed before the program ends.
class RaceArchive {
  public:
    // Background: a writer thread files the races. InFrame: Update files
    // them itself, for a frontend without threads (the web page, whose
    // files live in memory).
    enum class Writing { Background, InFrame };

    // Create before the first scene loads. `dataDir` empty: keep nothing.
    // `autoplay`: the frontend's human runner is played by the autoplay.
    RaceArchive(GameRuntime& runtime, const std::filesystem::path& dataDir, bool autoplay,
                Writing writing = Writing::Background);
    ~RaceArchive();
    RaceArchive(const RaceArchive&) = delete;
    RaceArchive& operator=(const RaceArchive&) = delete;

    RaceRecorder& recorder() { return recorder_; }
    const RaceRecorder& recorder() const { return recorder_; }
    // Call after the recorder has seen a frame begin: hands ended races to
    // the writer and notes the best wins among them.
    void Update();
    // The best win of a build index: one of this run's, or the one the data
    // folder kept from before. The file may still be on its way to the disk.
    std::optional<Replay> BestOf(std::int32_t sceneIndex);
    // The race under way as recorded so far (for "Watch replay").
    std::optional<Replay> CurrentRace() const;
    // The data folder's replays, if there is one.
    const ReplayShelf* Shelf() const { return shelf_ ? &*shelf_ : nullptr; }
    // How many races have been handed on to be filed so far.
    std::uint64_t Queued() const { return queued_; }

  private:
    void Write();
    void Queue(Replay replay);
    static void File(const ReplayShelf& shelf, const Replay& replay);

    RaceRecorder recorder_;
    std::optional<ReplayShelf> shelf_;
    // Best wins by build index, as far as they have been asked for or won.
    std::map<std::int32_t, std::optional<Replay>> bests_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Replay> queue_;
    bool stopping_ = false;
    Writing writing_;
    std::uint64_t queued_ = 0;
    std::thread writer_;
};

}  // namespace lapout
