#pragma once

#include <map>
#include <string>

#include "platform/store/PreferenceValue.h"

namespace lapout {

// The in-memory picture of a store: every key with its typed value. Both store
// kinds read from one of these, so a read never touches the disk and a store
// that lost its file keeps working from memory.
class PreferenceTable {
  public:
    // The stored value when `key` holds a T; `def` when the key is missing or
    // holds another type.
    template <typename T>
    T Get(const std::string& key, const T& def) const {
        auto it = values_.find(key);
        if (it == values_.end()) return def;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return def;
    }

    void Set(const std::string& key, PreferenceValue value) { values_[key] = std::move(value); }
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    void Clear() { values_.clear(); }
    const std::map<std::string, PreferenceValue>& All() const { return values_; }

  private:
    std::map<std::string, PreferenceValue> values_;
};

}  // namespace lapout
