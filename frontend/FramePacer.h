#pragma once

#include <chrono>
#include <functional>

namespace lapout {

// Keeps the window from drawing faster than a frame rate: after each frame
// is presented, Wait() sleeps until the next one is due. Without a cap a
// small scene renders hundreds of frames a second and keeps several cores
// busy for nothing the player can see. The sleep is the thread's own, so a
// capped game leaves the processor idle between frames.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using NowFunction = std::function<Clock::time_point()>;
    using SleepFunction = std::function<void(Clock::time_point)>;

    // `fps` of 0 (or less) means no cap. The clock and the sleep can be
    // replaced for tests.
    explicit FramePacer(double fps = 0.0, NowFunction now = {}, SleepFunction sleepUntil = {});

    void SetCap(double fps);
    double Cap() const { return fps_; }

    // Call once per frame, after it is presented. A frame that came in early
    // waits for its slot; one that came in late starts the next slot from
    // now, so a slow frame is never made up for with a burst of fast ones.
    void Wait();

  private:
    double fps_ = 0.0;
    Clock::duration period_{};
    Clock::time_point due_{};
    bool started_ = false;
    NowFunction now_;
    SleepFunction sleepUntil_;
};

}  // namespace lapout
