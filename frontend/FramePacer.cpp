/*
 * Keeps one due time that moves on by a period per frame, and sleeps only when Wait comes before
 * it.
 */
#include "frontend/FramePacer.h"

#include <thread>

namespace lapout {

FramePacer::FramePacer(double fps, NowFunction now, SleepFunction sleepUntil)
    : now_(now ? std::move(now) : NowFunction([] { return Clock::now(); })),
      sleepUntil_(sleepUntil ? std::move(sleepUntil) : SleepFunction([](Clock::time_point t) {
          std::this_thread::sleep_until(t);
      })) {
    SetCap(fps);
}

void FramePacer::SetCap(double fps) {
    fps_ = fps > 0.0 ? fps : 0.0;
    period_ =
        fps_ > 0.0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_))
            : Clock::duration::zero();
    // The next Wait then counts from the new period instead of a due time made with the old one.
    started_ = false;
}

void FramePacer::Wait() {
    if (fps_ <= 0.0) return;
    Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        due_ = now + period_;
        return;
    }
    if (now < due_) {
        sleepUntil_(due_);
        due_ += period_;
        return;
    }
    // Late by less than a frame: keep the rhythm. By more: begin again from now.
    due_ += period_;
    // With a 10 ms period and 100 due, arriving at 104 makes 110 due; arriving at 125 makes 135
    // due.
    if (due_ <= now) due_ = now + period_;
}

}  // namespace lapout
