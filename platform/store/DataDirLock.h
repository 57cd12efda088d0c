#pragma once

#include <filesystem>
#include <string>

namespace lapout {

// An exclusive claim on a data folder, held for as long as this object lives:
// flock() on a lock file in the folder. Two copies of the game on one folder
// would each read the saves once and the last to write would undo the other's
// progress; the second copy sees the folder taken and must not write.
//
// The lock belongs to the open file, not to the process: it goes away when the
// holder exits or is killed, so a crash never leaves a folder locked. The
// descriptor is close-on-exec, so a launched browser does not inherit it.
class DataDirLock {
  public:
    static constexpr const char* kFileName = "lapout.lock";

    enum class State {
        Held,        // this process has the folder
        InUse,       // another process holds it
        Unavailable  // no lock file could be made (a read-only folder)
    };

    // Tries once, without waiting.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }
    // Why the lock is not held, for one log line.
    const std::string& Why() const { return why_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_;
};

}  // namespace lapout
