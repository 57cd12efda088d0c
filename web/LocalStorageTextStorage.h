#pragma once

#include "platform/store/TextStorage.h"

namespace lapout {

// The page's saves: one localStorage entry per preference, under the same key
// the desktop's SQLite store uses ("Next Level", "PlayerName", ...), so the
// browser's developer tools show and edit them by name. A group is first
// written whole to one journal entry and only then spread over its keys; a
// page that dies in between finds the journal on its next start and finishes
// the group, so a group is never seen half written.
class LocalStorageTextStorage : public TextStorage {
  public:
    static constexpr const char* kJournalKey = "lapout:pending-group";

    // False when the page has no usable localStorage (storage switched off,
    // a sandboxed frame).
    static bool Available();
    // Finishes a group an earlier page left in the journal.
    LocalStorageTextStorage();

    std::optional<std::string> Read(const std::string& key) override;
    bool WriteGroup(const Entries& entries, std::string& error) override;
};

}  // namespace lapout
