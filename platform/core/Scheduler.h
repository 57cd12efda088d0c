#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lapout {

class Component;

// Timed routines and repeating calls. Both run at one point of the frame, in
// the order they were started; each belongs to a component and dies with its
// object.
class Scheduler {
  public:
    using Invoker = std::function<void(Component&, const std::string& operation)>;

    explicit Scheduler(Invoker invoker) : invoker_(std::move(invoker)) {}

    // Runs the routine to its first wait now; keeps it if it waits.
    void Start(Component& owner, Routine routine, float now);
    void StartRepeating(Component& owner, const std::string& operation, float now, float firstDelay,
                        float interval);
    void StopRepeating(const Component& owner, const std::string& operation);

    // Runs everything due at `now` that was due when this call began.
    void RunDue(float now);
    // Drops what belongs to destroyed objects.
    void Prune();
    std::size_t PendingCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint64_t order = 0;
        Ref<Component> owner;
        Routine routine;         // empty for a repeating call
        std::string operation;   // repeating call only
        double firstTime = 0.0;  // repeating call: time of the first call
        double interval = 0.0;
        std::uint64_t calls = 0;  // repeating call: calls made so far
        float dueTime = 0.0f;
        bool stopped = false;
    };
    void Resume(Entry& entry, float now);

    Invoker invoker_;
    std::vector<std::unique_ptr<Entry>> entries_;  // heap entries: stable while new ones are added
    std::uint64_t nextOrder_ = 0;
};

}  // namespace lapout
