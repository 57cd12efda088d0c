#include "platform/replay/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/replay/ReplayCodec.h"

namespace lapout {

bool ReplayFile::Load(const std::filesystem::path& path, Replay& out, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = name + ": no such replay file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = name + ": not a replay file (not a regular file)";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > ReplayCodec::kMaxBytes) {
        error = name + ": not a Lapout replay (larger than " +
                std::to_string(ReplayCodec::kMaxBytes >> 20) + " MB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": cannot open the replay file";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = name + ": cannot read the replay file";
        return false;
    }
    return ReplayCodec::Decode(text, name, out, error);
}

bool ReplayFile::Save(const std::filesystem::path& path, const Replay& replay, std::string& error) {
    return WriteAtomically(path, ReplayCodec::Encode(replay), error);
}

bool ReplayFile::WriteAtomically(const std::filesystem::path& path, const std::string& text,
                                 std::string& error) {
    const std::string target = path.string();
    const std::string temporary = target + ".tmp";
    auto fail = [&](const char* what) {
        error = target + ": " + what + " (" + std::strerror(errno) + ")";
        ::unlink(temporary.c_str());
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = target + ": cannot write the replay (" + std::strerror(errno) + ")";
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return fail("cannot write the replay");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush the replay to disk");
    }
    if (::close(fd) != 0) return fail("cannot write the replay");
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("cannot put the replay in place");
    return true;
}

}  // namespace lapout
