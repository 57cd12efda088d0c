#pragma once

#include <memory>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "platform/store/PreferenceTable.h"
#include "platform/store/TextStorage.h"

namespace lapout {

class Log;

// The preference store for hosts without SQLite: every value is one text
// entry (see PreferenceText) in a TextStorage, under the same key the SQLite
// store uses. Entries are read when first asked for and then come from memory.
//
// Trouble never stops the game: an entry that is not a valid value reads as
// missing (the caller's default) with one log line naming the key, and stays
// untouched until the game writes that key again; storage that refuses a
// write says so once and the run keeps its values in memory from then on.
class TextPreferenceStore : public PreferenceStore {
  public:
    TextPreferenceStore(std::unique_ptr<TextStorage> storage, Log& log);

    std::int32_t GetInt(const std::string& key, std::int32_t def) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    float GetFloat(const std::string& key, float def) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override;

    // True while writes still reach the storage.
    bool Persistent() const { return persistent_; }

  private:
    // Reads `key` from the storage into the table once.
    void Load(const std::string& key) const;
    void Write(const std::string& key, PreferenceValue value);

    std::unique_ptr<TextStorage> storage_;
    Log& log_;
    bool persistent_ = true;
    // Reads fill these lazily, so HasKey can stay const.
    mutable PreferenceTable table_;
    mutable PreferenceTable looked_;  // every key already read, present or not
};

}  // namespace lapout
