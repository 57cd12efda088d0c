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
    float GetFloat(const std::string& key, float def) override;
    std::string GetString(const std::string& key, const std::string& def) override;
    bool HasKey(const std::string& key) const override;
    // One WriteGroup of the storage: all of the group is kept or none of it.
    void SetGroup(std::span<const PreferenceWrite> writes) override;
    bool Saves() const override { return persistent_; }
    std::string NotSavingReason() const override { return notSaving_; }

    // True while writes still reach the storage.
    bool Persistent() const { return persistent_; }

  private:
    // Reads `key` from the storage into the table once.
    void Load(const std::string& key) const;

    std::unique_ptr<TextStorage> storage_;
    Log& log_;
    bool persistent_ = true;
    std::string notSaving_;
    // Reads fill these lazily, so HasKey can stay const.
    mutable PreferenceTable table_;
    mutable PreferenceTable looked_;  // every key already read, present or not
};

}  // namespace lapout
