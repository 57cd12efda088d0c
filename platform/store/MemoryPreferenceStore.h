#pragma once

#include "platform/store/PreferenceStore.h"
#include "platform/store/PreferenceTable.h"

namespace lapout {

// A store that forgets everything when it is destroyed: for tests and for runs
// that must leave no file behind.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    // `reason` is what NotSavingReason() tells the player.
    explicit MemoryPreferenceStore(std::string reason = "kept in memory only")
        : reason_(std::move(reason)) {}

    std::int32_t GetInt(const std::string& key, std::int32_t def) override;
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool HasKey(const std::string& key) const override;
    void SetGroup(std::span<const PreferenceWrite> writes) override;
    bool Saves() const override { return false; }
    // A replayed race keeps its writes in memory but traces them the way the
    // recorded run's store did, so its trace is the recorded one.
    void TraceWritesAsSaved(bool saved) { tracedAsSaved_ = saved; }
    std::string NotSavingReason() const override { return reason_; }

  private:
    PreferenceTable table_;
    std::string reason_;
    bool tracedAsSaved_ = false;
};

}  // namespace lapout
