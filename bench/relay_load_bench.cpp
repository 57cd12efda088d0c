// Load on one relay server process: rooms of 6 load-generator clients that
// only send their inputs at 60 Hz (as racing machines do, each at its own
// moment within the frame) and receive the others'. Reports the server
// process's processor time per room and the latency the relay adds: from a
// client's send to another client's receipt, through the server, on
// loopback (which itself adds a few microseconds).
//
//   build/release/bench/relay_load_bench
//       --benchmark_filter='rooms:100/seconds:10/gather_us:1000'   one run
//
// gather_us is the server's RelaySettings::gatherUs (0: relay each packet at
// once).
//
// The server runs in a child process (a RelayServer, as `lapout --serve`
// runs it), so its processor time is read apart from the generator's. The
// generator uses four threads, each owning whole rooms, so that its own
// polling adds little to the latency measured.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/lockstep/EnetLibrary.h"
#include "platform/lockstep/RelayServer.h"
#include "platform/lockstep/RoomCodec.h"

namespace lapout {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kThreads = 4;
constexpr int kPlayers = 6;

volatile std::sig_atomic_t server_stop = 0;

// The server's own process: listens, tells the parent its port, relays
// until SIGTERM.
[[noreturn]] void ServeChild(int portPipe, std::uint32_t gatherUs) {
    struct sigaction action {};
    action.sa_handler = [](int) { server_stop = 1; };
    sigaction(SIGTERM, &action, nullptr);
    RelaySettings settings;
    settings.port = 0;
    settings.loopbackOnly = true;
    settings.gatherUs = gatherUs;
    // Every load client comes from loopback: one address holds them all.
    settings.maxConnectionsPerAddress = settings.maxConnections;
    settings.maxRoomsPerAddress = settings.maxRooms;
    RelayServer server(settings, [](const std::string&) {});
    const std::uint16_t port = server.port();
    if (write(portPipe, &port, sizeof port) != sizeof port) _exit(1);
    close(portPipe);
    while (!server_stop) server.Poll(5);
    _exit(0);
}

// Processor seconds (user and system) a process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: utime and stime are
    // the 12th and 13th of them.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && rest >> field; ++i)
        if (i >= 12) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct LoadClient {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    int room = 0;
    int slot = -1;
    bool connected = false;
    bool asked = false;  // created or joined its room
    std::uint64_t through = 0;  // own frames sent
    // Newest frame heard from each slot, so a repeat is not timed twice.
    std::uint64_t heard[kPlayers] = {};
};

// A press every 7th frame, as the window of frame `through` shows it (the
// server refuses a sender whose windows disagree).
std::uint64_t PressesThrough(std::uint64_t through) {
    std::uint64_t mask = 0;
    for (std::uint64_t i = 0; i < RoomCodec::kInputFrames && i < through; ++i)
        if ((through - i) % 7 == 0) mask |= std::uint64_t{1} << i;
    return mask;
}

void Send(LoadClient& c, const ClientMessage& message) {
    const std::vector<std::uint8_t> bytes = RoomCodec::EncodeClient(message);
    const std::uint8_t channel = RoomCodec::ChannelOf(message);
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(),
                           channel == RoomCodec::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(c.peer, channel, packet) < 0) enet_packet_destroy(packet);
    enet_host_flush(c.host);
}

// One generator thread's rooms.
class LoadShard {
  public:
    LoadShard(std::uint16_t port, int rooms) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        for (int r = 0; r < rooms; ++r) {
            for (int p = 0; p < kPlayers; ++p) {
                LoadClient c;
                c.host = enet_host_create(nullptr, 1, RoomCodec::kChannels, 0, 0);
                c.peer = enet_host_connect(c.host, &address, RoomCodec::kChannels,
                                           RoomCodec::kConnectData);
                c.room = r;
                clients_.push_back(c);
            }
        }
        sent_.assign(static_cast<std::size_t>(rooms * kPlayers * 64), Clock::time_point{});
        codes_.assign(static_cast<std::size_t>(rooms), std::string());
    }
    ~LoadShard() {
        for (LoadClient& c : clients_) {
            enet_peer_disconnect_now(c.peer, 0);
            enet_host_destroy(c.host);
        }
    }

    // Connects and joins, then sends every racing client's input once a
    // frame, each at its own offset in the frame (a machine sends from the
    // moment its race starts, or the server takes it for gone), and times
    // what arrives, until `stop`; times only while `measure`.
    void Run(const std::atomic<bool>& stop, const std::atomic<bool>& measure) {
        std::vector<pollfd> fds;
        for (const LoadClient& c : clients_) fds.push_back(pollfd{c.host->socket, POLLIN, 0});
        const auto start = Clock::now();
        const auto offset = kFrame / static_cast<int>(clients_.size());
        std::uint64_t cycle = 0;
        std::size_t next = 0;
        while (!stop) {
            const auto due = start + kFrame * cycle + offset * static_cast<int>(next);
            const auto now = Clock::now();
            if (now >= due) {
                LoadClient& c = clients_[next];
                // ENet resends what was lost (a connect, a join) only in a
                // service call, not in a flush.
                Service(c, measure);
                if (c.slot >= 0) {
                    ++c.through;
                    sent_[Index(c.room, c.slot, c.through)] = Clock::now();
                    Send(c, SlotInputs{static_cast<std::uint8_t>(c.slot), c.through,
                                       PressesThrough(c.through)});
                }
                if (++next == clients_.size()) {
                    next = 0;
                    ++cycle;
                }
                continue;
            }
            const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(due - now);
            const timespec timeout{0, static_cast<long>(wait.count()) * 1000};
            if (ppoll(fds.data(), fds.size(), &timeout, nullptr) <= 0) continue;
            for (std::size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) Service(clients_[i], measure);
        }
    }

    std::atomic<std::size_t> started{0};
    std::size_t size() const { return clients_.size(); }
    std::vector<double> latenciesUs;
    std::uint64_t disconnected = 0;
    std::uint32_t lastDisconnect = 0;  // the server's reason

  private:
    std::size_t Index(int room, int slot, std::uint64_t frame) const {
        return static_cast<std::size_t>((room * kPlayers + slot) * 64) + frame % 64;
    }

    void Service(LoadClient& c, bool measure) {
        ENetEvent event;
        for (int got = enet_host_service(c.host, &event, 0); got > 0;
             got = enet_host_check_events(c.host, &event)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) c.connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                ++disconnected;
                lastDisconnect = event.data;
            }
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const Clock::time_point now = Clock::now();
            ServerMessage message;
            std::string error;
            if (RoomCodec::DecodeServer({event.packet->data, event.packet->dataLength}, message,
                                        error)) {
                if (const auto* joined = std::get_if<RoomJoined>(&message))
                    codes_[static_cast<std::size_t>(c.room)] = joined->roomCode;
                if (const auto* start = std::get_if<RaceStart>(&message)) {
                    c.slot = start->yourSlot;
                    ++started;
                }
                if (const auto* inputs = std::get_if<SlotInputs>(&message)) {
                    if (measure && inputs->throughFrame > c.heard[inputs->slot]) {
                        const auto sent = sent_[Index(c.room, inputs->slot, inputs->throughFrame)];
                        latenciesUs.push_back(
                            std::chrono::duration<double, std::micro>(now - sent).count());
                    }
                    c.heard[inputs->slot] = std::max(c.heard[inputs->slot], inputs->throughFrame);
                }
            }
            enet_packet_destroy(event.packet);
        }
        // The room's first client creates it; the others join by its code.
        if (!c.connected || c.asked) return;
        const std::string& code = codes_[static_cast<std::size_t>(c.room)];
        if (&c == &clients_[static_cast<std::size_t>(c.room * kPlayers)]) {
            Send(c, CreateRoom{kPlayers, 0, "load"});
            c.asked = true;
        } else if (!code.empty()) {
            Send(c, JoinRoom{code, "load"});
            c.asked = true;
        }
    }

    std::vector<LoadClient> clients_;
    std::vector<std::string> codes_;  // by room, once its creator heard it
    std::vector<Clock::time_point> sent_;  // by room, slot and frame modulo 64
};

void BM_RelayLoad(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    const auto seconds = std::chrono::seconds(state.range(1));
    for (auto _ : state) {
        int portPipe[2];
        if (pipe(portPipe) != 0) return state.SkipWithError("no pipe");
        const pid_t server = fork();
        if (server == 0) {
            close(portPipe[0]);
            ServeChild(portPipe[1], static_cast<std::uint32_t>(state.range(2)));
        }
        close(portPipe[1]);
        std::uint16_t port = 0;
        const bool gotPort = read(portPipe[0], &port, sizeof port) == sizeof port;
        close(portPipe[0]);
        if (!gotPort) return state.SkipWithError("the server did not start");

        {
            EnetLibrary enet;
            std::vector<std::unique_ptr<LoadShard>> shards;
            for (int t = 0; t < kThreads; ++t) {
                const int count = rooms / kThreads + (t < rooms % kThreads ? 1 : 0);
                shards.push_back(std::make_unique<LoadShard>(port, count));
            }
            std::atomic<bool> stop{false}, measure{false};
            std::vector<std::thread> threads;
            for (auto& shard : shards)
                threads.emplace_back([&, s = shard.get()] { s->Run(stop, measure); });
            const auto allStarted = [&] {
                for (auto& shard : shards)
                    if (shard->started < shard->size()) return false;
                return true;
            };
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (!allStarted() && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!allStarted()) state.SkipWithError("not every race started in 30 s");
            std::this_thread::sleep_for(std::chrono::seconds(1));  // settle
            const double cpuBefore = CpuSeconds(server);
            const auto wallBefore = Clock::now();
            measure = true;
            std::this_thread::sleep_for(seconds);
            measure = false;
            const double cpu = CpuSeconds(server) - cpuBefore;
            const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
            stop = true;
            for (std::thread& t : threads) t.join();

            std::vector<double> latencies;
            std::uint64_t disconnected = 0;
            for (auto& shard : shards) {
                disconnected += shard->disconnected;
                latencies.insert(latencies.end(), shard->latenciesUs.begin(),
                                 shard->latenciesUs.end());
            }
            std::sort(latencies.begin(), latencies.end());
            const auto at = [&](double q) {
                return latencies.empty() ? 0.0
                                         : latencies[static_cast<std::size_t>(
                                               q * static_cast<double>(latencies.size() - 1))];
            };
            state.counters["server_cpu_pct"] = benchmark::Counter(100.0 * cpu / wall);
            state.counters["cpu_us_per_room_s"] = benchmark::Counter(cpu * 1e6 / wall / rooms);
            state.counters["latency_p50_us"] = benchmark::Counter(at(0.50));
            state.counters["latency_p99_us"] = benchmark::Counter(at(0.99));
            state.counters["timed"] = benchmark::Counter(static_cast<double>(latencies.size()));
            // Each input reaches 5 others: 6 rooms' clients * 60 Hz * 5.
            state.counters["delivered_pct"] =
                benchmark::Counter(100.0 * static_cast<double>(latencies.size()) /
                                   (wall * 60.0 * rooms * kPlayers * (kPlayers - 1)));
            if (disconnected > 0) {
                const std::string why =
                    "the server closed " + std::to_string(disconnected) + " load clients: " +
                    RoomCodec::Describe(
                        static_cast<RoomCodec::Disconnect>(shards[0]->lastDisconnect));
                state.SkipWithError(why.c_str());
            }
        }
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
}

}  // namespace
}  // namespace lapout

BENCHMARK(lapout::BM_RelayLoad)
    ->ArgNames({"rooms", "seconds", "gather_us"})
    ->Args({10, 5, 1000})
    ->Args({100, 10, 0})
    ->Args({100, 10, 250})
    ->Args({100, 10, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_MAIN();
