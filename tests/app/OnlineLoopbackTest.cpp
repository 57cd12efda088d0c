#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "support/SilentCrowd.h"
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

RelaySettings LoopbackSettings() {
    RelaySettings settings;
    settings.port = 0;
    settings.loopbackOnly = true;
    return settings;
}

// A relay server on loopback, polled on a thread of its own.
class ServerThread {
  public:
    explicit ServerThread(const RelaySettings& settings = LoopbackSettings()) {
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

// The code a `--room new` client printed on `out`, once it has: how a
// script hands a new room to the others.
std::string CreatedRoomCode(const fs::path& out) {
    const std::regex created("Room ([2-9A-Z]{6}) created");
    std::smatch m;
    for (int i = 0; i < 2000; ++i) {
        const std::string text = ReadAll(out);
        if (std::regex_search(text, m, created)) return m[1];
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
}

// Headless clients of one room, the first creating it: each runs
// `timeout` (plus `timeoutOptions`) around lapout with `args[k]`, in a
// thread, until all have ended.
void RunRoom(const std::vector<std::string>& servers, const fs::path& dir, const fs::path& assets,
             const std::vector<std::string>& timeouts, const std::vector<std::string>& args,
             std::vector<ClientRun>& runs) {
    runs.assign(args.size(), ClientRun{});
    std::vector<std::thread> threads;
    std::string code;
    for (std::size_t k = 0; k < args.size(); ++k) {
        ClientRun& run = runs[k];
        const fs::path out = dir / ("out" + std::to_string(k));
        const fs::path err = dir / ("err" + std::to_string(k));
        const std::string room = k == 0 ? "new --players " + std::to_string(args.size()) : code;
        const std::string command = "timeout " + timeouts[k] + " '" + LAPOUT_BINARY +
                                    "' --headless --join " + servers[k] + " --room " + room +
                                    " --assets '" + assets.string() + "' " + args[k] + " > '" +
                                    out.string() + "' 2> '" + err.string() + "'";
        threads.emplace_back([&run, command, out, err] {
            run.status = std::system(command.c_str());
            run.out = ReadAll(out);
            run.err = ReadAll(err);
        });
        if (k == 0) {
            code = CreatedRoomCode(out);
            if (code.empty()) break;
        }
    }
    for (std::thread& t : threads) t.join();
}
void RunRoom(const std::string& server, const fs::path& dir, const fs::path& assets,
             const std::vector<std::string>& timeouts, const std::vector<std::string>& args,
             std::vector<ClientRun>& runs) {
    RunRoom(std::vector<std::string>(args.size(), server), dir, assets, timeouts, args, runs);
}

// The events of the last race in a trace file: a machine that rejoined
// also has the start of the race as it ran before it was lost.
std::vector<std::string> LastRaceOfFile(const fs::path& path) {
    std::vector<std::string> events = RaceEventsOfFile(path.string());
    for (std::size_t i = events.size(); i-- > 0;)
        if (events[i].find("\"ev\":\"scene_load\"") != std::string::npos)
            return std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(i),
                                            events.end());
    return events;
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

    std::vector<std::string> args;
    for (std::size_t k = 0; k < 2; ++k) {
        const fs::path trace = dir.Path() / ("trace" + std::to_string(k) + ".jsonl");
        args.push_back("--trace '" + trace.string() + "' " +
                       (k == 0 ? std::string("--autoplay") : "--input '" + input + "'"));
    }
    std::vector<ClientRun> runs;
    RunRoom("127.0.0.1:" + std::to_string(proxy.port()), dir.Path(), assets, {"60", "60"}, args,
            runs);
    for (std::size_t k = 0; k < runs.size(); ++k)
        runs[k].trace = dir.Path() / ("trace" + std::to_string(k) + ".jsonl");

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

// A machine that dies mid-race: its runner runs on without presses and the
// other machine finishes the race. Killed, it is announced gone once the
// server has not heard from it for its leave time; stopped by SIGTERM, it
// says goodbye, and the other hears of it at once (the server here would
// otherwise wait a minute, past the test's time limit).
TEST(OnlineLoopback, WhenAMachineDiesMidRaceTheOtherFinishes) {
    struct Case {
        const char* signal;
        std::uint32_t absentAfterMs;
    };
    const std::vector<Case> cases{{"KILL", 500}, {"TERM", 60000}};
    // Both rooms at once: each takes a race's length in real time.
    std::vector<std::vector<ClientRun>> rooms(cases.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        threads.emplace_back([&c = cases[i], &runs = rooms[i]] {
            TempDir dir;
            const fs::path assets = ShortRaceAssets(dir);
            RelaySettings settings = LoopbackSettings();
            settings.absentAfterMs = c.absentAfterMs;
            ServerThread server(settings);
            // The second machine dies 5 s in: after the 4 s countdown, before the finish.
            RunRoom("127.0.0.1:" + std::to_string(server.port()), dir.Path(), assets,
                    {"20", std::string("-s ") + c.signal + " 5"}, {"--autoplay", "--autoplay"},
                    runs);
        });
    }
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].signal);
        const std::vector<ClientRun>& runs = rooms[i];
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_NE(runs[1].status, 0) << "the second machine was to die mid-race";
        EXPECT_EQ(runs[0].status, 0) << runs[0].out << runs[0].err;
        EXPECT_NE(runs[0].out.find(" left the race"), std::string::npos) << runs[0].out;
        EXPECT_NE(runs[0].out.find("Leaderboard:\n  1. "), std::string::npos) << runs[0].out;
    }
}

// Each machine behind a fault proxy of its own. One dark for a while (every
// datagram lost both ways) is announced absent at one frame on both
// machines and rejoins when the dark ends; through links that lose a fifth
// of their datagrams in bursts of ten no one is ever absent. Either way
// both finish with the same race. For the dark, the server's time for
// silence is shortened so the dark can be short.
TEST(OnlineLoopback, ALostMachineRejoinsAndBurstsOfLossLoseNoOne) {
    struct Case {
        const char* what;
        UdpFaultSettings faults;
        bool onlySecondDark;
        std::uint32_t absentAfterMs;
    };
    UdpFaultSettings dark;
    dark.blackoutAfterMs = 4800;  // after the countdown, mid-race
    dark.blackoutForMs = 1200;
    UdpFaultSettings bursts;
    bursts.burstEnter = 0.025;
    bursts.burstLeave = 0.1;
    const std::vector<Case> cases{{"dark", dark, true, 300},
                                  {"bursts", bursts, false, RelaySettings{}.absentAfterMs}};
    std::vector<std::vector<ClientRun>> rooms(cases.size());
    // By room and machine: the events of the race each machine ended with.
    std::vector<std::vector<std::vector<std::string>>> races(cases.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        threads.emplace_back([&c = cases[i], &runs = rooms[i], &race = races[i], i] {
            TempDir dir;
            const fs::path assets = ShortRaceAssets(dir);
            RelaySettings settings = LoopbackSettings();
            settings.absentAfterMs = c.absentAfterMs;
            ServerThread server(settings);
            std::vector<std::unique_ptr<UdpFaultProxy>> proxies;
            std::vector<std::string> servers, args;
            std::vector<fs::path> traces;
            for (std::size_t k = 0; k < 2; ++k) {
                UdpFaultSettings faults = c.onlySecondDark && k == 0 ? UdpFaultSettings{} : c.faults;
                faults.seed = 10 * i + k + 1;
                proxies.push_back(std::make_unique<UdpFaultProxy>(server.port(), faults));
                servers.push_back("127.0.0.1:" + std::to_string(proxies.back()->port()));
                traces.push_back(dir.Path() / ("trace" + std::to_string(k) + ".jsonl"));
                args.push_back("--autoplay --trace '" + traces.back().string() + "'");
            }
            RunRoom(servers, dir.Path(), assets, {"60", "60"}, args, runs);
            for (const fs::path& trace : traces) race.push_back(LastRaceOfFile(trace));
        });
    }
    for (std::thread& t : threads) t.join();
    const std::regex absent("  (.+) absent from frame (\\d+)(, back from frame (\\d+))?\n");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::vector<ClientRun>& runs = rooms[i];
        ASSERT_EQ(runs.size(), 2u);
        std::vector<std::string> lines;
        for (const ClientRun& run : runs) {
            ASSERT_EQ(run.status, 0) << runs[0].out << runs[0].err << "--\n"
                                     << runs[1].out << runs[1].err;
            std::smatch m;
            lines.push_back(std::regex_search(run.out, m, absent) ? m[0].str() : "");
        }
        if (cases[i].onlySecondDark) {
            // The same frames on both machines, and back before the result.
            EXPECT_EQ(lines[0], lines[1]) << runs[0].out << runs[1].out;
            EXPECT_NE(lines[0].find(", back from frame "), std::string::npos) << runs[0].out;
            EXPECT_NE(runs[1].out.find("Rejoined the race 1 time(s)"), std::string::npos)
                << runs[1].out;
        } else {
            // Not even for a moment, nor in the last frames of the race.
            EXPECT_EQ(lines[0], "") << runs[0].out << runs[0].err;
            EXPECT_EQ(lines[1], "") << runs[1].out << runs[1].err;
        }
        ASSERT_FALSE(races[i][0].empty());
        EXPECT_EQ(races[i][1], races[i][0]);
    }
}

// `lapout --serve` in a process of its own, with `extra` options; stopped
// by SIGTERM when done.
class ServeProcess {
  public:
    ServeProcess(const fs::path& log, const std::vector<std::string>& extra) : log_(log) {
        std::vector<std::string> args{LAPOUT_BINARY, "--serve", "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = fork();
        if (pid_ == 0) {
            std::freopen(log.c_str(), "w", stderr);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(LAPOUT_BINARY, argv.data());
            _exit(127);
        }
        const std::regex listening("listening on UDP port ([0-9]+)");
        std::smatch m;
        for (int i = 0; i < 2000 && port_ == 0; ++i) {
            const std::string text = ReadAll(log_);
            if (std::regex_search(text, m, listening)) port_ = std::stoi(m[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ServeProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::uint16_t port() const { return static_cast<std::uint16_t>(port_); }
    std::string Log() const { return ReadAll(log_); }

  private:
    fs::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// One stranger holding 500 connections that open rooms and never speak
// again cannot keep another address from racing: past its share of
// connections and rooms it is refused, and the server says so in its log,
// counted. The server's whole capacity is cut below 500 so that without
// the per-address limits the crowd would fill it.
TEST(OnlineLoopback, ACrowdFromOneAddressCannotKeepAnotherFromRacing) {
    TempDir dir;
    const fs::path assets = ShortRaceAssets(dir);
    ServeProcess serve(dir.Path() / "serve.log", {"--max-connections", "256", "--max-rooms", "64"});
    ASSERT_NE(serve.port(), 0) << serve.Log();
    SilentCrowd crowd("127.0.0.2", serve.port(), 500);
    // The crowd's connections are up, and all past its share closed again.
    const std::size_t share = RelaySettings{}.maxConnectionsPerAddress;
    for (int i = 0; i < 2000 && crowd.closed() < 500 - share; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(crowd.connected() - crowd.closed(), share);

    std::vector<ClientRun> runs;
    RunRoom("127.0.0.1:" + std::to_string(serve.port()), dir.Path(), assets, {"30", "30"},
            {"--autoplay", "--autoplay"}, runs);
    ASSERT_EQ(runs.size(), 2u);
    for (const ClientRun& run : runs) {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Leaderboard:\n  1. "), std::string::npos) << run.out;
    }
    const std::string log = serve.Log();
    EXPECT_NE(log.find("connection: too many from one address (limit 16, "
                       "--max-connections-per-address): refused 1\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("room: too many from one address (limit 4, --max-rooms-per-address): "
                       "refused 1\n"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace lapout::test
