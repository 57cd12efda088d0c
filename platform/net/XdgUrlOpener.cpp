#include "platform/net/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/UrlPolicy.h"

extern char** environ;

namespace lapout {

// What the waiting threads report. Shared with them, so a thread that outlives
// its opener still has somewhere to write.
struct XdgUrlOpener::Exits {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int failed = 0;
};

XdgUrlOpener::XdgUrlOpener(Log& log, std::string program)
    : UrlOpener(log), program_(std::move(program)), exits_(std::make_shared<Exits>()) {}

std::vector<std::string> XdgUrlOpener::CommandLine(const std::string& url) const {
    return {program_, url};
}

bool XdgUrlOpener::Launch(const std::string& url) {
    std::vector<std::string> args = CommandLine(url);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        log().Info("Could not start " + SanitiseForLog(program_) + " to open " + url + ": " +
                   std::strerror(err));
        return false;
    }
    // xdg-open may run as long as the browser it starts; the game must not
    // wait for it, and nobody else will reap it.
    {
        std::lock_guard lock(exits_->mutex);
        ++exits_->running;
    }
    std::thread([pid, exits = exits_] {
        int status = 0;
        pid_t got = 0;
        do {
            got = waitpid(pid, &status, 0);
        } while (got < 0 && errno == EINTR);
        std::lock_guard lock(exits->mutex);
        --exits->running;
        if (got == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ++exits->failed;
        exits->changed.notify_all();
    }).detach();
    return true;
}

int XdgUrlOpener::WaitForLaunchers() {
    std::unique_lock lock(exits_->mutex);
    exits_->changed.wait(lock, [this] { return exits_->running == 0; });
    const int failed = exits_->failed;
    exits_->failed = 0;
    return failed;
}

}  // namespace lapout
