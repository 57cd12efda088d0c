/*
 * Steps a world forward, some frames for real and some on a guess, and rewinds once a guess can be
 * replaced. AdvanceTo picks the frames, RunPredicted takes the snapshot before the first guess,
 * and Run does the step and moves the counters. Whenever head_ is past confirmed_, the snapshot
 * holds the world as it stood at confirmed_, which the restore relies on.
 */
#include "online/RollbackStepper.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/memory/ArenaScope.h"
#include "platform/memory/WorldArena.h"
#include "platform/store/ReadOnlyPreferenceStore.h"

namespace lapout {

namespace {

// A predicted frame reaches nothing outside the world: its trace, log, frame
// hooks, saves, ads and pages wait for the frame to run for real.
class MutedFrame {
  public:
    // The services are copied before the body swaps them out, so the destructor can put back
    // exactly what was there.
    MutedFrame(World& world, PreferenceStore* readOnly) : world_(world), kept_(world.services()) {
        ArenaScope::KeepHeapBlocks(true);
        world_.SetEffectsMuted(true);
        WorldServices& services = world_.services();
        services.preferences = readOnly;
        services.ads = nullptr;
        services.urlOpener = nullptr;
    }
    ~MutedFrame() {
        world_.services() = kept_;
        world_.SetEffectsMuted(false);
        ArenaScope::KeepHeapBlocks(false);
    }
    MutedFrame(const MutedFrame&) = delete;
    MutedFrame& operator=(const MutedFrame&) = delete;

  private:
    World& world_;
    WorldServices kept_;
};

}  // namespace

RollbackStepper::RollbackStepper(World& world, Frames frames, std::uint64_t window,
                                 std::uint64_t firstFrame)
    : world_(world),
      frames_(std::move(frames)),
      window_(window),
      head_(firstFrame - 1),
      confirmed_(firstFrame - 1),
      highest_(firstFrame - 1) {
    if (PreferenceStore* store = world_.services().preferences)
        readOnly_ = std::make_unique<ReadOnlyPreferenceStore>(*store);
}

RollbackStepper::~RollbackStepper() = default;

bool RollbackStepper::CanRollBack() const {
    return world_.arena() != nullptr && window_ > 0;
}

bool RollbackStepper::AdvanceTo(std::uint64_t target, double frameTime) {
    // With confirmed_ 10 and head_ 13, frame 11 becoming certain restores the state of 10, runs 11
    // for real, then guesses 12 and 13 again from a new snapshot taken at 11. That counts as a
    // rollback of 3.
    if (head_ > confirmed_ && frames_.certain(confirmed_ + 1)) {
        // A predicted frame is certain now: back to the last certain state,
        // and forward again over the same frames.
        const std::uint64_t reached = head_;
        if (frames_.beforeRestore) frames_.beforeRestore();
        world_.arena()->Restore(snapshot_);
        head_ = confirmed_;
        ++stats_.restores;
        stats_.deepestRollback = std::max(stats_.deepestRollback, reached - confirmed_);
        saved_ = false;
        while (head_ < reached && frames_.certain(head_ + 1)) Run(head_ + 1, true, frameTime);
        while (head_ < reached) RunPredicted(frameTime);
        if (frames_.caughtUp) frames_.caughtUp();
    }
    while (head_ < target) {
        if (head_ == confirmed_ && frames_.certain(head_ + 1)) {
            Run(head_ + 1, true, frameTime);
            continue;
        }
        // With confirmed_ 10 and a window of 3, frame 13 is the last that may be guessed; the
        // caller then gets false until more input is known.
        if (!CanRollBack() || head_ - confirmed_ >= window_) break;
        RunPredicted(frameTime);
    }
    return head_ >= target;
}

void RollbackStepper::RunPredicted(double frameTime) {
    if (head_ == confirmed_ && !saved_) {
        world_.arena()->Save(snapshot_);
        saved_ = true;
    }
    Run(head_ + 1, false, frameTime);
}

void RollbackStepper::Run(std::uint64_t frame, bool certain, double frameTime) {
    // Set before apply runs, so that callback can already ask RunningAgain().
    runningAgain_ = frame <= highest_;
    if (runningAgain_) ++stats_.framesRunAgain;
    {
        // Presses land on the world's components: the world's own memory.
        const ArenaScope inside(world_.arena());
        frames_.apply(frame, certain);
    }
    if (certain) {
        world_.RunFrame(frameTime);
    } else {
        ++stats_.predictedFrames;
        const MutedFrame muted(world_, readOnly_.get());
        world_.RunFrame(frameTime);
    }
    runningAgain_ = false;
    highest_ = std::max(highest_, frame);
    head_ = frame;
    // The counters move before the callback, so it sees this frame as both head and confirmed.
    if (certain) {
        confirmed_ = frame;
        saved_ = false;
        frames_.confirmed(frame);
    }
}

}  // namespace lapout
