#pragma once

#include "platform/store/PreferenceStore.h"
#include "platform/store/PreferenceTable.h"

namespace lapout {

// A store that forgets everything when it is destroyed: for tests and for runs
// that must leave no file behind.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float def) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override;

  private:
    void Write(const std::string& key, PreferenceValue value);

    PreferenceTable table_;
};

}  // namespace lapout
