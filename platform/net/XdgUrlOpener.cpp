#include "platform/net/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/net/UrlPolicy.h"

extern char** environ;

namespace lapout {

XdgUrlOpener::XdgUrlOpener(Log& log, std::string program)
    : log_(log), program_(std::move(program)) {}

XdgUrlOpener::~XdgUrlOpener() {
    ReapFinished();
}

std::vector<std::string> XdgUrlOpener::CommandLine(const std::string& url) const {
    return {program_, url};
}

bool XdgUrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!CheckUrlBeforeOpening(url, log_)) return false;

    std::vector<std::string> args = CommandLine(url);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        log_.Info("Could not start " + SanitiseForLog(program_) + " to open " + url + ": " +
                  std::strerror(err));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void XdgUrlOpener::ReapFinished() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

int XdgUrlOpener::WaitForLaunchers() {
    int failed = 0;
    for (pid_t pid : running_) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            ++failed;
    }
    running_.clear();
    return failed;
}

}  // namespace lapout
