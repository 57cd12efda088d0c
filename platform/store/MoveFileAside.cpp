#include "platform/store/MoveFileAside.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/port/RenameNoReplace.h"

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
