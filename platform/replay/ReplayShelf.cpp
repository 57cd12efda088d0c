#include "platform/replay/ReplayShelf.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/replay/Replay.h"
#include "platform/replay/ReplayFile.h"

namespace lapout {

namespace {

constexpr const char* kExtension = ".lapreplay";

std::string SceneTag(const Replay& replay) {
    if (replay.sceneIndex >= 0) {
        char text[24];
        std::snprintf(text, sizeof text, "level%02d", static_cast<int>(replay.sceneIndex));
        return text;
    }
    std::string stem = std::filesystem::path(replay.sceneFile).stem().string();
    // Only the characters every file system takes.
    for (char& c : stem) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain) c = '_';
    }
    return stem.empty() ? "scene" : stem.substr(0, 40);
}

}  // namespace

std::filesystem::path ReplayShelf::BestOf(std::int32_t sceneIndex) const {
    Replay key;
    key.sceneIndex = sceneIndex;
    return folder_ / "best" / (SceneTag(key) + kExtension);
}

// Names sort in the order the races were kept: UTC date and time to the
// millisecond, a number, then the scene.
std::filesystem::path ReplayShelf::StampedName(const Replay& replay, const char* shelf) const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char ms[16];
    std::snprintf(ms, sizeof ms, "-%03d", static_cast<int>(millis));
    // Races kept within one millisecond take the next number, which sorts after.
    std::filesystem::path path;
    for (int n = 0; n < 1000; ++n) {
        char seq[16];
        std::snprintf(seq, sizeof seq, "-%03d-", n);
        path = folder_ / shelf / (std::string(stamp) + ms + seq + SceneTag(replay) + kExtension);
        if (!std::filesystem::exists(path)) break;
    }
    return path;
}

// The races run last are kept, whatever their names say: a file named after
// the one just kept was named by a clock that was wrong (then or now) and is
// older than it, so such files go first, then the rest oldest first. The
// race just kept is never among those that go.
void ReplayShelf::PruneRecent(const std::filesystem::path& kept) const {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "recent", ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == kExtension)
            files.push_back(entry.path());
    }
    if (files.size() <= kRecentKept) return;
    std::sort(files.begin(), files.end());
    const auto later = std::stable_partition(
        files.begin(), files.end(), [&](const std::filesystem::path& p) { return p <= kept; });
    std::rotate(files.begin(), later, files.end());
    std::size_t excess = files.size() - kRecentKept;
    for (const std::filesystem::path& file : files) {
        if (excess == 0) break;
        if (file == kept) continue;
        std::filesystem::remove(file, ec);
        --excess;
    }
}

void ReplayShelf::ClearStaleTemporaries() const {
    for (const char* shelf : {"recent", "best", "out-of-step"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / shelf, ec)) {
            std::error_code ignored;
            if (entry.is_regular_file(ignored) && ReplayFile::IsTemporary(entry.path()))
                std::filesystem::remove(entry.path(), ignored);
        }
    }
}

bool ReplayShelf::Beats(const Replay& candidate, const Replay* kept) {
    if (!candidate.finished || !candidate.result.humanWon) return false;
    if (kept == nullptr || !kept->finished || !kept->result.humanWon) return true;
    if (kept->build != candidate.build || kept->sceneHash != candidate.sceneHash) return true;
    return candidate.result.seconds < kept->result.seconds;
}

// The recent races and the best wins are kept each on its own: trouble with
// one folder (a file or a dangling link in its place) loses nothing of the other.
std::filesystem::path ReplayShelf::Keep(const Replay& replay, std::string& error) const {
    std::vector<std::string> errors;
    std::filesystem::path recent;
    std::string why;
    std::error_code ec;
    std::filesystem::create_directories(folder_ / "recent", ec);
    if (ec) {
        errors.push_back((folder_ / "recent").string() + ": cannot make the replays folder (" +
                         ec.message() + ")");
    } else if (const std::filesystem::path path = StampedName(replay, "recent");
               ReplayFile::Save(path, replay, why)) {
        recent = path;
        PruneRecent(recent);
    } else {
        errors.push_back(why);
    }
    if (!KeepBest(replay, why)) errors.push_back(why);
    error.clear();
    for (const std::string& e : errors) error += (error.empty() ? "" : "; ") + e;
    return errors.empty() ? recent : std::filesystem::path();
}

bool ReplayShelf::KeepBest(const Replay& replay, std::string& error) const {
    if (replay.sceneIndex < 0 || !replay.finished || !replay.result.humanWon) return true;
    const std::filesystem::path best = BestOf(replay.sceneIndex);
    Replay kept;
    std::string ignored;  // an unreadable best is replaced by this win
    const bool haveKept = ReplayFile::Load(best, kept, ignored);
    if (!Beats(replay, haveKept ? &kept : nullptr)) return true;
    std::error_code ec;
    std::filesystem::create_directories(best.parent_path(), ec);
    if (ec) {
        error = best.parent_path().string() + ": cannot make the folder (" + ec.message() + ")";
        return false;
    }
    return ReplayFile::Save(best, replay, error);
}

std::filesystem::path ReplayShelf::KeepBugReport(const Replay& replay, std::string& error) const {
    std::error_code ec;
    const std::filesystem::path folder = folder_ / "out-of-step";
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": cannot make the bug reports folder (" + ec.message() + ")";
        return {};
    }
    const std::filesystem::path path = StampedName(replay, "out-of-step");
    if (!ReplayFile::Save(path, replay, error)) return {};
    return path;
}

}  // namespace lapout
