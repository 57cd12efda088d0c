/*
 * Runs timed routines and repeating calls from one list kept in start order. A routine runs to its
 * first wait as soon as it is started, while a repeating call waits for RunDue. Both share
 * `dueTime`, and a valid `routine` tells the two kinds apart. Stopped entries are only marked;
 * Prune erases them once the pass is over.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/FrameError.h"
#include "platform/core/GameObject.h"

namespace lapout {

void Scheduler::Start(Component& owner, Routine routine, float now) {
    if (!routine.Valid()) return;
    auto entry = std::make_unique<Entry>();
    entry->order = nextOrder_++;
    entry->owner = Ref<Component>(&owner);
    entry->routine = std::move(routine);
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e, now);
}

void Scheduler::StartRepeating(Component& owner, const std::string& operation, float now,
                               float firstDelay, float interval) {
    auto entry = std::make_unique<Entry>();
    entry->order = nextOrder_++;
    entry->owner = Ref<Component>(&owner);
    entry->operation = operation;
    entry->firstTime = static_cast<double>(now) + static_cast<double>(firstDelay);
    entry->interval = static_cast<double>(interval);
    entry->dueTime = static_cast<float>(entry->firstTime);
    entries_.push_back(std::move(entry));
}

void Scheduler::StopRepeating(const Component& owner, const std::string& operation) {
    // Marked rather than erased, because an operation called from RunDue may get here while that
    // loop is still walking the list. Duplicates of the same owner and operation all stop.
    for (auto& e : entries_) {
        if (!e->routine.Valid() && e->owner.Get() == &owner && e->operation == operation) {
            e->stopped = true;
        }
    }
}

void Scheduler::Resume(Entry& e, float now) {
    e.routine.Resume();
    if (e.routine.Done()) {
        e.stopped = true;
        return;
    }
    // Counted from the frame that resumed it, so lateness carries over: due at 2.0 but run at 2.1,
    // a wait of 0.5 ends at 2.6.
    e.dueTime = now + e.routine.PendingWait();
}

void Scheduler::RunDue(float now) {
    // Entries started while this runs wait for the next frame; the pointers
    // stay valid because entries are only removed by Prune.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.dueTime > now) continue;
        Component* owner = e.owner.Get();
        if (owner == nullptr) {
            e.stopped = true;
            continue;
        }
        if (e.routine.Valid()) {
            try {
                Resume(e, now);
            } catch (...) {
                FrameError::RethrowFor(*owner, "timed routine");
            }
        } else {
            ++e.calls;
            if (e.interval > 0.0) {
                // Multiplying from the first time keeps late frames and rounding from adding up:
                // first call 2.0, interval 0.5, three calls made gives 3.5. If the result is
                // already past, later frames make one call each until it catches up.
                e.dueTime =
                    static_cast<float>(e.firstTime + static_cast<double>(e.calls) * e.interval);
            } else {
                e.dueTime = std::nextafter(now, INFINITY);  // once a frame at most
            }
            try {
                invoker_(*owner, e.operation);
            } catch (...) {
                FrameError::RethrowFor(*owner, "repeating call " + e.operation);
            }
        }
    }
    Prune();
}

void Scheduler::Prune() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        return e->stopped || e->owner.IsDestroyed();
    });
}

}  // namespace lapout
