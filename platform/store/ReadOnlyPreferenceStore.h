#pragma once

#include "platform/store/PreferenceStore.h"

namespace lapout {

// Reads another store and keeps no write: what a world's frames see while
// they are only a prediction, to be run again for real once certain.
class ReadOnlyPreferenceStore : public PreferenceStore {
  public:
    explicit ReadOnlyPreferenceStore(PreferenceStore& reads) : reads_(reads) {}

    std::int32_t GetInt(const std::string& key, std::int32_t def) override {
        return reads_.GetInt(key, def);
    }
    float GetFloat(const std::string& key, float def) override { return reads_.GetFloat(key, def); }
    std::string GetString(const std::string& key, const std::string& def) override {
        return reads_.GetString(key, def);
    }
    bool HasKey(const std::string& key) const override { return reads_.HasKey(key); }
    void SetGroup(std::span<const PreferenceWrite>) override {}
    bool Saves() const override { return false; }
    std::string NotSavingReason() const override { return "a predicted frame writes nothing"; }

  private:
    PreferenceStore& reads_;
};

}  // namespace lapout
