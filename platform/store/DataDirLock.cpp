/*
 * Takes the folder's lock in the constructor and releases it by closing the descriptor in the
 * destructor; fd_ stays open only in the Held state, and the lock file itself is left in place.
 */
#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lapout {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    // A symbolic link under this name makes the open fail, which leaves state_ at Unavailable.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        why_ = "cannot create " + file.string() + ": " + std::strerror(errno);
        return;
    }
    int rc = 0;
    do {
        rc = flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    // Saved first, because close() may overwrite errno.
    const int err = errno;
    close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) {
        state_ = State::InUse;
        why_ = "another Lapout is using " + dataDir.string();
    } else {
        why_ = "cannot lock " + file.string() + ": " + std::strerror(err);
    }
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace lapout
