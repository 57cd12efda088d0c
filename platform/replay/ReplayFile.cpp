/*
 * Loads a replay through cheap checks on the path, then one bounded read, then the codec; saves
 * one by encoding it in memory and handing the text to the atomic write. That write asks the
 * target check for leave twice, before making the temporary file and again just before the rename.
 * No state is kept between calls: failures come back as false plus a message that starts with the
 * path. The temporary-name test has to stay in step with the name pattern the write builds.
 */
#include "platform/replay/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/io/FileAccess.h"
#include "platform/replay/ReplayCodec.h"

namespace lapout {

namespace {

// Marks the temporary files of a write: "<target>.XXXXXX.tmp".
constexpr const char* kTemporaryTail = ".tmp";

}  // namespace

bool ReplayFile::Load(const std::filesystem::path& path, Replay& out, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Status follows links, so a link to a regular file can be loaded, although CheckTarget
    // refuses to write over one.
    if (ec || !std::filesystem::exists(status)) {
        error = name + ": no such replay file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = name + ": not a replay file (not a regular file)";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // A file of exactly 4 << 20 = 4194304 bytes still passes; the message shifts the limit back to
    // give 4 MB.
    if (ec || size > ReplayCodec::kMaxBytes) {
        error = name + ": not a Lapout replay (larger than " +
                std::to_string(ReplayCodec::kMaxBytes >> 20) + " MB)";
        return false;
    }
    // Read the one bounded way, which also stops at a file that only looks
    // regular and cannot be read (/proc/self/mem) or that grows while read.
    std::string text;
    std::string why;
    if (!ReadRegularFile(name, ReplayCodec::kMaxBytes, text, why)) {
        error = name + ": cannot read the replay file: " + why;
        return false;
    }
    // Refusals before this point leave `out` untouched.
    return ReplayCodec::Decode(text, name, out, error);
}

bool ReplayFile::Save(const std::filesystem::path& path, const Replay& replay, std::string& error) {
    return WriteAtomically(path, ReplayCodec::Encode(replay), error);
}

bool ReplayFile::CheckTarget(const std::filesystem::path& path, std::string& error) {
    const std::string target = path.string();
    struct stat info {};
    // Unlike stat, lstat looks at a link itself, so even a dangling one counts as something at the
    // target.
    if (::lstat(target.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return true;
        const char* what = S_ISDIR(info.st_mode)   ? "a folder"
                           : S_ISLNK(info.st_mode) ? "a symbolic link"
                                                   : "a device, a pipe or a socket";
        error = target + ": is " + what +
                ", not a replay file; a replay is written only as a new file or over a regular "
                "file";
        return false;
    }
    // These two errors mean nothing is there, and the folder checks below give the clearer reason.
    // With a regular file `a`, the target `a/b` gives ENOTDIR here and is then refused because `a`
    // is not a folder.
    if (errno != ENOENT && errno != ENOTDIR) {
        error = target + ": cannot write the replay (" + std::strerror(errno) + ")";
        return false;
    }
    // A bare file name has an empty parent, which stands for the current folder.
    const std::filesystem::path parent =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    const auto folder = std::filesystem::status(parent, ec);
    if (!std::filesystem::exists(folder)) {
        error = target + ": cannot write the replay (the folder " + parent.string() +
                " does not exist)";
        return false;
    }
    if (!std::filesystem::is_directory(folder)) {
        error = target + ": cannot write the replay (" + parent.string() + " is not a folder)";
        return false;
    }
    return true;
}

bool ReplayFile::IsTemporary(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::string tail = kTemporaryTail;
    // For example `x.lapreplay.Ab12Cd.tmp` matches, while `x.lapreplay` and `notes.tmp` do not.
    return name.size() > tail.size() &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
           name.find(".lapreplay.") != std::string::npos;
}

bool ReplayFile::WriteAtomically(const std::filesystem::path& path, const std::string& text,
                                 std::string& error) {
    const std::string target = path.string();
    if (!CheckTarget(path, error)) return false;
    // A name nobody else has, made by this call alone (O_EXCL), in the same
    // folder so that the rename stays on one file system.
    std::string pattern = target + ".XXXXXX" + kTemporaryTail;
    // mkostemps overwrites the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The suffix length, 4, tells it where the X's end.
    const int fd =
        ::mkostemps(name.data(), static_cast<int>(std::strlen(kTemporaryTail)), O_CLOEXEC);
    if (fd < 0) {
        error = target + ": cannot write the replay (" + std::strerror(errno) + ")";
        return false;
    }
    const std::string temporary(name.data());
    auto fail = [&](const char* what) {
        error = target + ": " + what + " (" + std::strerror(errno) + ")";
        ::unlink(temporary.c_str());
        return false;
    };
    // mkstemp makes the file private; a replay is as readable as any saved file.
    if (::fchmod(fd, 0644) != 0) {
        ::close(fd);
        return fail("cannot write the replay");
    }
    std::size_t written = 0;
    // One write may take only part: if 4096 of 5000 bytes go first, the next call starts at 4096
    // with 904 left.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return fail("cannot write the replay");
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the target's name is not given to data still waiting in
    // memory.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush the replay to disk");
    }
    // Close can still report a write error, so it is checked before the old file is replaced.
    if (::close(fd) != 0) return fail("cannot write the replay");
    // Looked at again just before: what appeared at the target meanwhile is
    // not replaced either.
    if (!CheckTarget(path, error)) {
        ::unlink(temporary.c_str());
        // CheckTarget has already set `error`; going through `fail` would overwrite its reason.
        return false;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("cannot put the replay in place");
    return true;
}

}  // namespace lapout
