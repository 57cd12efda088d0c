/*
 * Renames without replacing, in one kernel call where that is supported and by a check followed by
 * a rename otherwise.
 */
#include "platform/port/RenameNoReplace.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>

namespace lapout {

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link at the target counts as existing
    // too.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
    if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace lapout
