#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lapout {

// Where a TextPreferenceStore keeps its entries: text values under text keys.
class TextStorage {
  public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    virtual ~TextStorage() = default;

    // The entry stored under `key`, if any.
    virtual std::optional<std::string> Read(const std::string& key) = 0;
    // Keeps every entry or, when it fails, none of them, and then says why in
    // `error`. A later Read sees the group whole, also after a crash.
    virtual bool WriteGroup(const Entries& entries, std::string& error) = 0;
};

}  // namespace lapout
