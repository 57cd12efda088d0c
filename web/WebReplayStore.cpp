/*
 * Carries best wins between the in-memory folder and the browser's localStorage. The constructor
 * reads the entries under the key prefix and writes them out as files, and Update later goes the
 * other way for files that are new or changed. Both directions share stored_, a mirror of what
 * storage is known to hold, which spares needless writes and gives the sizes for the budget.
 */
#include "web/WebReplayStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

// clang-format off
// Every entry under the prefix, as one JSON object of name to text.
EM_JS(char*, lapout_best_replays_read, (const char* prefix), {
    const out = {};
    try {
        // Reaching localStorage can itself throw when the browser blocks it, so this sits inside
        // the try. The result is then an empty object, which reads as no saved wins.
        const storage = window.localStorage;
        const start = UTF8ToString(prefix);
        for (let i = 0; i < storage.length; ++i) {
            const key = storage.key(i);
            // The prefix is cut off, leaving the bare file name as the key of the result.
            if (key.startsWith(start)) out[key.slice(start.length)] = storage.getItem(key);
        }
    } catch (e) {}
    const text = JSON.stringify(out);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// 1 when written; 0 when storage refused it (full, switched off).
EM_JS(int, lapout_best_replay_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace lapout {

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Names as the shelf writes them: a level's name and the replay extension.
bool PlainName(const std::string& name) {
    // Refuses empty names, names over 64 bytes and those with a slash or two dots in a row, so
    // that joining one to the folder stays within it.
    if (name.empty() || name.size() > 64 || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    return std::filesystem::path(name).extension() == ".lapreplay";
}

}  // namespace

WebReplayStore::WebReplayStore(Log& log) : log_(log) {
    char* raw = lapout_best_replays_read(kKeyPrefix);
    // With exceptions turned off, bad text gives a discarded value instead of a throw, and the
    // object check below catches it. The buffer came from _malloc in the script and is freed here
    // once parsed.
    const nlohmann::json kept = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!kept.is_object()) return;
    std::error_code error;
    std::filesystem::create_directories(BestFolder(), error);
    for (const auto& [name, text] : kept.items()) {
        // A damaged entry is the loader's to refuse; a name that could
        // reach outside the folder is skipped here.
        if (!text.is_string() || !PlainName(name)) continue;
        std::ofstream(BestFolder() / name, std::ios::binary) << text.get<std::string>();
        // Recording the text now makes the first Update see this file as already stored and not
        // write it again.
        stored_[name] = text.get<std::string>();
    }
}

void WebReplayStore::Update(std::uint64_t filed) {
    // The count starts at 0 on both sides, so nothing is scanned until a race has been handed on.
    if (filed == seenFiled_) return;
    seenFiled_ = filed;
    std::error_code error;
    if (!std::filesystem::is_directory(BestFolder(), error)) return;
    for (const auto& entry : std::filesystem::directory_iterator(BestFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (!PlainName(name)) continue;
        const std::string text = ReadWhole(entry.path());
        auto known = stored_.find(name);
        if (known != stored_.end() && known->second == text) continue;
        // The entry's own old text is left out, since the write replaces it. With 300 KB in other
        // entries and 200 KB under this name, a new text of 210 KB makes 510 KB and fits into the
        // 512.
        std::size_t others = 0;
        for (const auto& [storedName, storedText] : stored_)
            if (storedName != name) others += storedText.size();
        if (others + text.size() > kBudgetBytes) {
            log_.Info("The best win " + name + " is not kept for the next visit: the page's " +
                      std::to_string(kBudgetBytes / 1024) + " KB for replays are taken.");
            continue;
        }
        if (lapout_best_replay_write((std::string(kKeyPrefix) + name).c_str(), text.c_str()) == 0) {
            log_.Info("The best win " + name +
                      " is not kept for the next visit: the page's storage refused it.");
            continue;
        }
        // Reached only after a successful write, so a refused or oversized file is not taken as
        // stored and is tried again when the count next changes.
        stored_[name] = text;
    }
}

}  // namespace lapout
