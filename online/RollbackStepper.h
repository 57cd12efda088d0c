#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/memory/ArenaSnapshot.h"

namespace lapout {

class World;
class ReadOnlyPreferenceStore;

// Runs a race's frames ahead of what is certain, and back again. A frame is
// certain once every input landing on it is known; until then it is run on a
// prediction, muted (nothing reaches outside the world). When a frame past
// the last certain one becomes certain, the world is put back to the state
// saved at the last certain frame and run forward again: the certain frames
// for real (effects on, once each), then the rest on the prediction anew.
// So every effect and every check outside sees only certain frames, in
// order, exactly as a race run straight would give them.
//
// A world without an arena cannot be put back: then only certain frames run
// (lockstep), and Window() does not matter.
class RollbackStepper {
  public:
    struct Frames {
        // Whether every input landing on `frame` is known.
        std::function<bool(std::uint64_t frame)> certain;
        // Feeds `frame`'s presses (known ones; the prediction for the rest is
        // no press) just before it runs; `certain` tells which kind it is.
        std::function<void(std::uint64_t frame, bool certain)> apply;
        // `frame` ran for real: the world stands at its end.
        std::function<void(std::uint64_t frame)> confirmed;
        // Optional: just before the world is put back, and once it has been
        // run forward again to the frame it had reached (what was drawn can
        // be compared with what is true).
        std::function<void()> beforeRestore;
        std::function<void()> caughtUp;
    };

    struct Stats {
        std::uint64_t restores = 0;         // times the world was put back
        std::uint64_t framesRunAgain = 0;   // frames run a second time or more
        std::uint64_t deepestRollback = 0;  // most frames run again after one restore
        std::uint64_t predictedFrames = 0;  // frames run on a prediction
    };

    // Frames are counted from `firstFrame` (the first to run); `window` is
    // how far past the last certain frame the world may run on predictions.
    RollbackStepper(World& world, Frames frames, std::uint64_t window, std::uint64_t firstFrame = 1);
    ~RollbackStepper();
    RollbackStepper(const RollbackStepper&) = delete;
    RollbackStepper& operator=(const RollbackStepper&) = delete;

    // Runs what the inputs known now allow towards `target` (the frame due):
    // puts back and re-runs if a predicted frame has become certain, then
    // runs on as far as `target` or the window allows. True when the world
    // has reached `target`.
    bool AdvanceTo(std::uint64_t target, double frameTime);

    // The last frame run (predicted or certain) and the last certain one.
    std::uint64_t Head() const { return head_; }
    std::uint64_t Confirmed() const { return confirmed_; }
    std::uint64_t Window() const { return window_; }
    bool CanRollBack() const;
    // True while a frame already run once is being run again: what it makes
    // happen (a press it triggers) happened the first time.
    bool RunningAgain() const { return runningAgain_; }
    const Stats& stats() const { return stats_; }
    // Bytes of the last snapshot taken.
    std::size_t SnapshotBytes() const { return snapshot_.Size(); }

  private:
    void RunCertain(double frameTime);
    void RunPredicted(double frameTime);
    void Run(std::uint64_t frame, bool certain, double frameTime);

    World& world_;
    Frames frames_;
    std::uint64_t window_;
    std::uint64_t head_;
    std::uint64_t confirmed_;
    std::uint64_t highest_;  // the furthest frame ever run
    bool runningAgain_ = false;
    bool saved_ = false;  // the snapshot holds the state at confirmed_
    ArenaSnapshot snapshot_;
    std::unique_ptr<ReadOnlyPreferenceStore> readOnly_;
    Stats stats_;
};

}  // namespace lapout
