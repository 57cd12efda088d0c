/*
 * Finds the windowed program next to the running one and supplies the two callbacks that decide on
 * a window and open it. The first gives a reason why no window is possible, or an empty string;
 * the second replaces the process and falls back to a headless run if that fails.
 */
#include "app/DesktopProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include "app/Main.h"
#include "app/Options.h"
#include "app/ReplayCommand.h"

namespace lapout {

namespace {

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set.
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

std::filesystem::path DesktopProgram::Find() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path program = self.parent_path() / kFileName;
    // A file that exists but may not be executed is treated as absent.
    if (access(program.c_str(), X_OK) != 0) return {};
    return program;
}

WindowFrontend DesktopProgram::Launcher(char** argv) {
    WindowFrontend frontend;
    frontend.unavailable = []() -> std::string {
        if (!DisplayNamed()) return "no display available";
        if (Find().empty())
            return std::string("this build has no window (") + kFileName + " is not beside lapout)";
        return {};
    };
    frontend.run = [argv](const Options& options) {
        const std::filesystem::path program = Find();
        // On success execv does not return, so everything below is the fallback.
        execv(program.c_str(), argv);
        // Only reached when the exec failed.
        std::cerr << "lapout: cannot start " << program.string() << ": " << std::strerror(errno)
                  << "; running headless instead\n";
        // A replay has its own headless path; RunHeadless is for the other runs.
        if (!options.replayFile.empty())
            return ReplayCommand::RunHeadless(options, std::cout, std::cerr);
        return RunHeadless(options);
    };
    return frontend;
}

}  // namespace lapout
