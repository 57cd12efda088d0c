/*
 * Runs the binary through the shell with both output streams redirected to files, and reads those
 * files back once the command has ended.
 */
#include "support/LapoutRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TestWorld.h"

namespace lapout::test {

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

LapoutRun LapoutRun::In(const TempDir& dir, const std::string& arguments,
                        const std::string& environment) {
    const auto out = dir.Path() / "out";
    const auto err = dir.Path() / "err";
    // `environment` is joined directly to the binary's path, so it must end in a space when it is
    // not empty.
    const std::string command = environment + LAPOUT_BINARY + " " + arguments + " > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

}  // namespace lapout::test
