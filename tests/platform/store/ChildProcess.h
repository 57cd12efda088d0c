#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace lapout::testing {

// Runs `body` in a forked child and returns its exit code (or 128 + signal).
// The child leaves through _exit, so it never runs the test framework's
// shutdown. Nothing that holds a SQLite connection may be open across the fork.
inline int RunInChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace lapout::testing
