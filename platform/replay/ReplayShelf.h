#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lapout {

struct Replay;

// The replays folder of a data folder: the last races in `recent/` (the
// oldest go once there are more than kRecentKept) and the best win of each
// level in `best/`, kept apart so that it never ages out. Every file is
// written whole or not at all (see ReplayFile), and nothing here touches the
// saved progress.
class ReplayShelf {
  public:
    static constexpr std::size_t kRecentKept = 20;

    explicit ReplayShelf(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Files `replay` among the recent races and, when it is the human
    // runner's fastest win of its level so far, as that level's best; each
    // is tried even when the other fails. Returns the recent file's path, or
    // an empty path with `error` saying what could not be kept.
    std::filesystem::path Keep(const Replay& replay, std::string& error) const;

    // Removes the temporary files that writes cut short (a kill, a crash)
    // left behind. Call once when the folder is opened by the copy of the
    // game that holds its data folder: nobody else writes there then.
    void ClearStaleTemporaries() const;

    // Files the replay of an online race that went out of step in
    // `out-of-step/`, where nothing ages it out: it is a bug report. Returns
    // its path, or an empty path with `error` set.
    std::filesystem::path KeepBugReport(const Replay& replay, std::string& error) const;

    // Where the best win of a build index lives (the file may not exist).
    std::filesystem::path BestOf(std::int32_t sceneIndex) const;
    const std::filesystem::path& Folder() const { return folder_; }

    // Whether `candidate` should replace `kept` as the best win: a win
    // against no best, a best from another build or scene, or a slower one.
    static bool Beats(const Replay& candidate, const Replay* kept);

  private:
    // A new file's name in the folder `shelf`: the time it was kept and the scene.
    std::filesystem::path StampedName(const Replay& replay, const char* shelf) const;
    // Leaves the last kRecentKept races, `kept` (the one just filed) among them.
    void PruneRecent(const std::filesystem::path& kept) const;
    // Files `replay` as its level's best when it beats the one there.
    bool KeepBest(const Replay& replay, std::string& error) const;

    std::filesystem::path folder_;
};

}  // namespace lapout
