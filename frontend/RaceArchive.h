#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "app/RaceRecorder.h"
#include "platform/replay/Replay.h"
#include "platform/replay/ReplayShelf.h"

namespace lapout {

class GameRuntime;

// The window's record of its races: the recorder that follows the game, and
// a writer thread that files each finished race in the data folder's
// replays, so that a disk that is slow to flush never holds up a frame. The
// race under way when the window closes is filed before the program ends.
class RaceArchive {
  public:
    // Create before the first scene loads. `dataDir` empty: keep nothing.
    // `autoplay`: the window's human runner is played by the autoplay.
    RaceArchive(GameRuntime& runtime, const std::filesystem::path& dataDir, bool autoplay);
    ~RaceArchive();
    RaceArchive(const RaceArchive&) = delete;
    RaceArchive& operator=(const RaceArchive&) = delete;

    RaceRecorder& recorder() { return recorder_; }
    // Call after the frames of a rendered frame: hands ended races to the writer.
    void Update();
    // The race under way as recorded so far (for "Watch replay").
    std::optional<Replay> CurrentRace() const;
    // The data folder's replays, if there is one.
    const ReplayShelf* Shelf() const { return shelf_ ? &*shelf_ : nullptr; }

  private:
    void Write();
    void Queue(Replay replay);

    RaceRecorder recorder_;
    std::optional<ReplayShelf> shelf_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Replay> queue_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace lapout
