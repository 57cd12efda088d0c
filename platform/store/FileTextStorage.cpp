/*
 * Keeps string entries in memory and mirrors them to one JSON file. Open reads that file once, and
 * from then on Read answers from entries_ without touching the disk. WriteGroup rewrites the whole
 * file for each group and changes entries_ only after the new file is in place, so a failed write
 * leaves both as they were.
 */
#include "platform/store/FileTextStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/MoveFileAside.h"

namespace lapout {

namespace {

// Writes `bytes` to `path` and syncs it to the disk before returning true.
bool WriteSynced(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write() may take only part of the bytes, so the loop goes on from `done` until all are
    // handed over; an interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced) error = "cannot sync " + path.string() + ": " + std::strerror(errno);
    // close() stands on the left so that the descriptor is closed even when the sync failed.
    return ::close(fd) == 0 && synced;
}

// The file's entries; nothing when it exists but is not an object of texts.
std::optional<std::map<std::string, std::string>> ReadEntries(const std::filesystem::path& file,
                                                              std::string& why) {
    std::ifstream in(file, std::ios::binary);
    // On a first run there is no file yet, which counts as an empty store and not as a damaged
    // one.
    if (!in) return std::map<std::string, std::string>{};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, bad JSON gives a discarded value, which is not an object either; an
    // empty file therefore ends in the same branch as an array.
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Values that are not strings are kept as their JSON text: {"a": "x", "b": 3} gives a = x and
    // b = 3, both as strings.
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : json.items()) {
        // One odd value is the store's business (it logs and uses the
        // default); only the file's shape decides whether it is ours.
        if (value.is_string())
            entries[key] = value.get<std::string>();
        else
            entries[key] = value.dump();
    }
    return entries;
}

}  // namespace

FileTextStorage::FileTextStorage(std::filesystem::path file,
                                 std::map<std::string, std::string> entries)
    : file_(std::move(file)), entries_(std::move(entries)) {}

std::unique_ptr<FileTextStorage> FileTextStorage::Open(const std::filesystem::path& dataDir,
                                                       Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        log.Info("Preferences cannot be saved (cannot create the folder " + dataDir.string() +
                 ": " + ec.message() + "); this run keeps them in memory only.");
        return nullptr;
    }
    const std::filesystem::path file = dataDir / kFileName;
    std::string why;
    std::optional<std::map<std::string, std::string>> entries = ReadEntries(file, why);
    if (!entries) {
        // The unusable file has to leave this name before the storage is handed out, because the
        // first WriteGroup would rename its new file over it. If it cannot be moved, no storage is
        // returned and nothing can overwrite it.
        std::string moveError;
        const std::optional<std::filesystem::path> aside = MoveFileAside(file, moveError);
        if (!aside) {
            log.Info("Preferences file " + file.string() + " is not a valid store (" + why +
                     ") and could not be moved aside (" + moveError +
                     "); starting on defaults, kept in memory only, the file is left untouched.");
            return nullptr;
        }
        log.Info("Preferences file " + file.string() + " is not a valid store (" + why +
                 "); moved it to " + aside->string() + " and started on defaults.");
        // ReadEntries returned no map, so an empty one is put in before the dereference below.
        entries.emplace();
    }
    // The constructor is private, which std::make_unique could not call.
    return std::unique_ptr<FileTextStorage>(new FileTextStorage(file, std::move(*entries)));
}

// A key stored with an empty text is returned as that text; only an absent key gives nullopt.
std::optional<std::string> FileTextStorage::Read(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

// Merges the group into a copy of all entries, so keys outside the group are kept: with a = 1 and
// b = 2 stored, writing b = 3 and c = 4 saves a = 1, b = 3, c = 4. A key given twice keeps its
// later text.
bool FileTextStorage::WriteGroup(const Entries& entries, std::string& error) {
    std::map<std::string, std::string> next = entries_;
    for (const auto& [key, text] : entries) next[key] = text;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, text] : next) json[key] = text;
    // Keys and values come from the game; a name typed by the player may hold
    // bytes that are not UTF-8, which are written replaced rather than refused.
    const std::string bytes =
        json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // The temporary file sits in the same folder, hence normally on the same file system, which
    // rename() needs to replace the old file in one step.
    const std::filesystem::path temp = file_.string() + ".tmp";
    if (!WriteSynced(temp, bytes, error)) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), file_.c_str()) != 0) {
        // The message is built before the cleanup, which could change errno.
        error = "cannot replace " + file_.string() + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    entries_ = std::move(next);
    return true;
}

}  // namespace lapout
