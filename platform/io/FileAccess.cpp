#include "platform/io/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lapout {

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        // A trailing separator leaves an empty last part on the root.
        if (r->empty()) continue;
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                     std::string& error) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once;
    // for a regular file the flag changes nothing.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        error = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file (a device, a pipe or a socket)";
        return false;
    }
    const auto tooLarge = [&] {
        error =
            "is larger than " + ByteSizeText(maxBytes) + ", the most this game reads from one file";
        return false;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    // Read to the end rather than to the size seen: the file may be growing.
    contents.clear();
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot read the file (") + std::strerror(errno) + ")";
            return false;
        }
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) return tooLarge();
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& relative) {
    std::error_code ec;
    const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec) return true;  // no assets folder: nothing can be opened from it anyway
    return StaysInsideRealRoot(realRoot, relative);
}

bool StaysInsideRealRoot(const std::filesystem::path& realRoot,
                         const std::filesystem::path& relative) {
    // Without links the path stays inside: it has no "..". So look at each
    // part with lstat, and follow the links only when one of them is a link;
    // a scene names hundreds of paths and nearly none of them has one.
    std::filesystem::path at = realRoot;
    for (const auto& part : relative) {
        at /= part;
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(at, ec);
        if (status.type() == std::filesystem::file_type::symlink) {
            // Resolves every link of the part that exists; the rest is kept as written.
            const std::filesystem::path real =
                std::filesystem::weakly_canonical(realRoot / relative, ec);
            return ec || IsWithin(realRoot, real);
        }
        // The rest does not exist (or is under a file): it cannot lead anywhere.
        if (!std::filesystem::exists(status)) return true;
    }
    return true;
}

std::string ByteSizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace lapout
