#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/lockstep/RelayServer.h"
#include "support/AssetsCopy.h"
#include "support/OnlineTrace.h"
#include "support/TestWorld.h"
#include "support/UdpFaultProxy.h"

namespace lapout::test {
namespace {

namespace fs = std::filesystem;

// The shipped assets with a short race of two runners as level 1, so a
// race in real time takes seconds.
fs::path ShortRaceAssets(const TempDir& dir) {
    const fs::path assets = CopyAssetsWithoutScenes(dir.Path());
    const fs::path data(LAPOUT_TEST_DATA);
    fs::copy_file(data / "desktop_menu.json", assets / "scenes" / "menu.json");
    fs::copy_file(data / "online_race.json", assets / "scenes" / "online_race.json");
    std::ofstream(assets / "build.json")
        << R"({"scenes": ["scenes/menu.json", "scenes/online_race.json"]})";
    return assets;
}

// A relay server on loopback, polled on a thread of its own.
class ServerThread {
  public:
    ServerThread() {
        RelaySettings settings;
        settings.port = 0;
        settings.loopbackOnly = true;
        server_ = std::make_unique<RelayServer>(settings, [](const std::string&) {});
        thread_ = std::thread([this] {
            while (!stop_) server_->Poll(2);
        });
    }
    ~ServerThread() {
        stop_ = true;
        thread_.join();
    }
    std::uint16_t port() const { return server_->port(); }

  private:
    std::unique_ptr<RelayServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct ClientRun {
    int status = -1;
    std::string out;
    std::string err;
    fs::path trace;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two machines race through a network with 100 ms round trips, 20 ms of
// jitter each way and 5% of datagrams lost.
TEST(OnlineLoopback, TwoMachinesRaceToTheSameEndThroughABadNetwork) {
    TempDir dir;
    const fs::path assets = ShortRaceAssets(dir);
    ServerThread server;
    UdpFaultSettings faults;
    faults.delayMs = 50;  // each way: 100 ms from a client to the server and back
    faults.jitterMs = 20;
    faults.lossRate = 0.05;
    faults.seed = 5;
    UdpFaultProxy proxy(server.port(), faults);
    const std::string input = dir.Write("jumps.txt", "300\n330\n420\n");

    std::vector<ClientRun> runs(2);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        ClientRun& run = runs[k];
        run.trace = dir.Path() / ("trace" + std::to_string(k) + ".jsonl");
        const fs::path out = dir.Path() / ("out" + std::to_string(k));
        const fs::path err = dir.Path() / ("err" + std::to_string(k));
        const std::string command =
            "timeout 60 '" + std::string(LAPOUT_BINARY) +
            "' --headless --join 127.0.0.1:" + std::to_string(proxy.port()) +
            " --room LP2345 --players 2 --assets '" + assets.string() + "' --trace '" +
            run.trace.string() + "' " +
            (k == 0 ? std::string("--autoplay") : "--input '" + input + "'") + " > '" +
            out.string() + "' 2> '" + err.string() + "'";
        threads.emplace_back([&run, command, out, err] {
            run.status = std::system(command.c_str());
            run.out = ReadAll(out);
            run.err = ReadAll(err);
        });
    }
    for (std::thread& t : threads) t.join();

    std::vector<std::vector<std::string>> traces;
    double longestWait = 0.0;
    for (const ClientRun& run : runs) {
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m,
                                      std::regex("Longest wait for the others' input: (\\d+) ms")))
            << run.out;
        longestWait = std::max(longestWait, std::stod(m[1]));
        traces.push_back(RaceEventsOfFile(run.trace.string()));
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[1], traces[0]);
    // How long a frame waited is the network's and the machine's doing, so
    // it is reported, not checked: a loaded machine must not fail the race.
    RecordProperty("longest_wait_ms", std::to_string(longestWait));
    std::cout << "longest wait for input: " << longestWait << " ms; datagrams dropped "
              << proxy.counts().dropped << " of "
              << proxy.counts().forwarded + proxy.counts().dropped << "\n";
}

// A machine killed mid-race: the server announces it gone after 3 s, its
// runner runs on without presses, and the other machine finishes the race.
TEST(OnlineLoopback, WhenAMachineIsKilledMidRaceTheOtherFinishes) {
    TempDir dir;
    const fs::path assets = ShortRaceAssets(dir);
    ServerThread server;
    std::vector<ClientRun> runs(2);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        ClientRun& run = runs[k];
        const fs::path out = dir.Path() / ("out" + std::to_string(k));
        const fs::path err = dir.Path() / ("err" + std::to_string(k));
        // The second machine dies 6 s in: after the 4 s countdown, before the finish.
        const std::string command =
            std::string(k == 1 ? "timeout -s KILL 6 " : "timeout 60 ") + "'" + LAPOUT_BINARY +
            "' --headless --join 127.0.0.1:" + std::to_string(server.port()) +
            " --room KL2345 --players 2 --assets '" + assets.string() + "' --autoplay > '" +
            out.string() + "' 2> '" + err.string() + "'";
        threads.emplace_back([&run, command, out, err] {
            run.status = std::system(command.c_str());
            run.out = ReadAll(out);
            run.err = ReadAll(err);
        });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_NE(runs[1].status, 0) << "the second machine was to be killed mid-race";
    ASSERT_EQ(runs[0].status, 0) << runs[0].out << runs[0].err;
    EXPECT_NE(runs[0].out.find(" left the race"), std::string::npos) << runs[0].out;
    EXPECT_NE(runs[0].out.find("Leaderboard:\n  1. "), std::string::npos) << runs[0].out;
}

}  // namespace
}  // namespace lapout::test
