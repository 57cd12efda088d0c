#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace lapout {

class Log;

// The page's replays. They are filed as on the desktop (see ReplayShelf),
// in a folder of the page's in-memory file system; the best win of each
// level, which the ghost races against, is also kept in the page's storage
// beside the saved progress, so the ghost is there on the next visit. The
// recent races last only as long as the page.
class WebReplayStore {
  public:
    // What the best wins may take of the page's storage altogether: a tenth
    // of the 5 MB browsers give a page, most of which the progress never
    // needs. A replay is a few kilobytes; a best that would not fit is not
    // kept there (it still races along while the page is open).
    static constexpr std::size_t kBudgetBytes = 512 * 1024;
    static constexpr const char* kKeyPrefix = "lapout:best-replay:";

    // Puts the best wins kept in the page's storage back into the folder.
    explicit WebReplayStore(Log& log);

    // The data folder to give the race archive.
    std::filesystem::path Folder() const { return "/lapout-data"; }
    // Copies best wins filed since the last call into the page's storage.
    // `filed`: the archive's count of races handed on; nothing is read
    // while it stands still.
    void Update(std::uint64_t filed);

  private:
    std::filesystem::path BestFolder() const { return Folder() / "replays" / "best"; }

    Log& log_;
    std::map<std::string, std::string> stored_;  // file name -> text in storage
    std::uint64_t seenFiled_ = 0;
};

}  // namespace lapout
