// `lapout --serve`: a relay server process that clients reach and that
// stops cleanly on SIGTERM, saying what it did on stderr.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/lockstep/EnetRoomLink.h"
#include "support/TestWorld.h"

namespace lapout::test {
namespace {

using Clock = std::chrono::steady_clock;

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Serve, ClientsReachTheServerAndSigtermStopsIt) {
    TempDir dir;
    const std::string err = (dir.Path() / "err").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen(err.c_str(), "w", stderr);
        execl(LAPOUT_BINARY, LAPOUT_BINARY, "--serve", "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The system picks the port; the server names it.
    const std::regex listening("listening on UDP port ([0-9]+)");
    std::smatch match;
    std::string log;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        log = Slurp(err);
        if (std::regex_search(log, match, listening)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(match.size() == 2) << log;
    const auto port = static_cast<std::uint16_t>(std::stoi(match[1]));
    // Browsers are let in on TCP too, by default.
    EXPECT_NE(log.find("and for WebSockets on TCP port"), std::string::npos) << log;

    {
        EnetRoomLink link("127.0.0.1", port);
        link.Send(CreateRoom{2, 1, "solo"});
        std::optional<ServerMessage> answer;
        while (!answer && !link.Failure() && Clock::now() < deadline) {
            link.Poll();
            answer = link.Receive();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(answer) << link.Failure().value_or("no answer");
        EXPECT_TRUE(std::holds_alternative<RoomJoined>(*answer));
    }
    // The link closed on leaving its scope: the room closes with it.
    while (Slurp(err).find("closed") == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    log = Slurp(err);
    EXPECT_TRUE(std::regex_search(log, std::regex("lapout: room [2-9A-Z]{6} opened for up to 2 players "
                                                  "on scene 1")))
        << log;
    EXPECT_NE(log.find("closed (0 rooms open)"), std::string::npos) << log;
    EXPECT_NE(log.find("lapout: stopping with 0 rooms open"), std::string::npos) << log;
}

}  // namespace
}  // namespace lapout::test
