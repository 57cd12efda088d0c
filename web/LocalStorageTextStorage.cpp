#include "web/LocalStorageTextStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

// clang-format off
EM_JS(int, lapout_storage_available, (), {
    try {
        const probe = "lapout:probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns a malloc'd copy of the entry, or 0 when there is none.
EM_JS(char*, lapout_storage_read, (const char* key), {
    const value = window.localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});

// Applies a journal (a JSON object of key to text) and then clears it.
// Returns 0 or a malloc'd error text.
EM_JS(char*, lapout_storage_apply, (const char* journalKey, const char* group), {
    try {
        const storage = window.localStorage;
        const text = UTF8ToString(group);
        const entries = JSON.parse(text);
        const keys = Object.keys(entries);
        if (keys.length > 1) storage.setItem(UTF8ToString(journalKey), text);
        for (const key of keys) storage.setItem(key, entries[key]);
        if (keys.length > 1) storage.removeItem(UTF8ToString(journalKey));
        return 0;
    } catch (e) {
        const message = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(message) + 1;
        const copy = _malloc(size);
        stringToUTF8(message, copy, size);
        return copy;
    }
});
EM_JS(void, lapout_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

namespace lapout {

namespace {

std::optional<std::string> TakeString(char* text) {
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace

bool LocalStorageTextStorage::Available() {
    return lapout_storage_available() != 0;
}

LocalStorageTextStorage::LocalStorageTextStorage() {
    // A group the last page did not finish: apply it again, whole.
    const std::optional<std::string> pending = TakeString(lapout_storage_read(kJournalKey));
    if (!pending) return;
    const nlohmann::json group = nlohmann::json::parse(*pending, nullptr, false);
    if (group.is_object()) {
        std::free(lapout_storage_apply(kJournalKey, pending->c_str()));
    } else {
        // Not a journal we wrote: which keys it meant is unknown, so drop it.
        lapout_storage_remove(kJournalKey);
    }
}

std::optional<std::string> LocalStorageTextStorage::Read(const std::string& key) {
    return TakeString(lapout_storage_read(key.c_str()));
}

bool LocalStorageTextStorage::WriteGroup(const Entries& entries, std::string& error) {
    nlohmann::json group = nlohmann::json::object();
    for (const auto& [key, text] : entries) group[key] = text;
    const std::string text = group.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::optional<std::string> failure =
            TakeString(lapout_storage_apply(kJournalKey, text.c_str()))) {
        error = "the browser refused to store it: " + *failure;
        return false;
    }
    return true;
}

}  // namespace lapout
