#include "platform/store/MoveFileAside.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace lapout {

namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// rename() that fails with EEXIST instead of replacing the target. Falls back to
// a check-then-rename on file systems without RENAME_NOREPLACE.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   std::string& error) {
    return MoveFileAside(file, UtcStamp(), error);
}

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   const std::string& stamp, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + stamp;
    for (int attempt = 1; attempt < 10000; ++attempt) {
        std::filesystem::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // A side file may already sit under the candidate name too; skip it.
        std::error_code ec;
        if (std::filesystem::exists(
                std::filesystem::symlink_status(target.string() + "-journal", ec)))
            continue;
        int err = RenameNoReplace(file, target);
        if (err == EEXIST) continue;
        if (err != 0) {
            error = std::strerror(err);
            return std::nullopt;
        }
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            std::filesystem::path from = file.string() + side;
            if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
            // Best effort: the main file is already safe; a side file that will
            // not move is left where it is rather than deleted.
            RenameNoReplace(from, target.string() + side);
        }
        return target;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

}  // namespace lapout
