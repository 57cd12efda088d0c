#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/lockstep/EnetRoomLink.h"
#include "platform/lockstep/RelayServer.h"
#include "platform/lockstep/RoomCode.h"
#include "support/RawEnetClient.h"

namespace lapout {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A relay server on loopback and clients around it, all pumped on this
// thread. Times are short so each test takes well under a second or two.
class RelayServerTest : public ::testing::Test {
  protected:
    struct Client {
        std::unique_ptr<EnetRoomLink> link;
        std::vector<ServerMessage> got;
        // Re-sent every pump while set, as a racing machine keeps sending.
        std::optional<SlotInputs> racing;
        bool polled = true;

        template <class T>
        std::vector<T> All() const {
            std::vector<T> all;
            for (const ServerMessage& m : got)
                if (const T* t = std::get_if<T>(&m)) all.push_back(*t);
            return all;
        }
        template <class T>
        std::optional<T> Last() const {
            const std::vector<T> all = All<T>();
            return all.empty() ? std::nullopt : std::optional<T>(all.back());
        }
    };

    static RelaySettings QuickSettings() {
        RelaySettings s;
        s.port = 0;
        s.loopbackOnly = true;
        s.absentAfterMs = 400;
        s.idleWithoutRoomMs = 2000;
        return s;
    }

    void StartServer(const RelaySettings& settings = QuickSettings()) {
        settings_ = settings;
        server_ = std::make_unique<RelayServer>(
            settings_, [this](const std::string& line) { log_.push_back(line); });
    }

    Client& Connect(const EnetRoomLink::Settings& settings = {}) {
        auto client = std::make_unique<Client>();
        client->link = std::make_unique<EnetRoomLink>("127.0.0.1", server_->port(), settings);
        clients_.push_back(std::move(client));
        return *clients_.back();
    }

    // Two clients on one address: `a` creates a room and `b` asks to create
    // another, which the tests' limits may refuse.
    std::pair<Client*, Client*> CreateTwoRooms() {
        Client& a = Connect();
        Client& b = Connect();
        a.link->Send(CreateRoom{2, 0, "a"});
        EXPECT_TRUE(PumpUntil([&] { return a.Last<RoomJoined>().has_value(); }));
        b.link->Send(CreateRoom{2, 0, "b"});
        return {&a, &b};
    }

    RawEnetClient& ConnectRaw(std::uint32_t connectData = RoomCodec::kConnectData) {
        raws_.push_back(std::make_unique<RawEnetClient>(server_->port(), connectData));
        return *raws_.back();
    }

    void PumpOnce() {
        server_->Poll(1);
        for (auto& c : clients_) {
            if (!c->polled) continue;
            if (c->racing && Clock::now() - lastBeat_ > milliseconds(20)) c->link->Send(*c->racing);
            c->link->Poll();
            while (std::optional<ServerMessage> m = c->link->Receive()) c->got.push_back(*m);
        }
        if (Clock::now() - lastBeat_ > milliseconds(20)) lastBeat_ = Clock::now();
        for (auto& raw : raws_) raw->Poll();
    }

    bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
        const auto deadline = Clock::now() + milliseconds(ms);
        while (Clock::now() < deadline) {
            PumpOnce();
            if (done()) return true;
        }
        return false;
    }

    // Loopback delivers within a millisecond: this long without a message
    // means none is coming.
    void Settle(int ms = 60) {
        PumpUntil([] { return false; }, ms);
    }

    // `players` clients in one created room, all holding their RaceStart.
    std::string StartRace(int players) {
        Client& first = Connect();
        first.link->Send(CreateRoom{static_cast<std::uint8_t>(players), 3, "p0"});
        EXPECT_TRUE(PumpUntil([&] { return first.Last<RoomJoined>().has_value(); }));
        const std::string code = first.Last<RoomJoined>()->roomCode;
        for (int i = 1; i < players; ++i)
            Connect().link->Send(JoinRoom{code, "p" + std::to_string(i)});
        EXPECT_TRUE(PumpUntil([&] {
            for (auto& c : clients_)
                if (!c->Last<RaceStart>()) return false;
            return true;
        }));
        return code;
    }

    // The server goes first: its goodbye lets each client leave at once,
    // where a client leaving a server nobody polls waits for an answer.
    void TearDown() override { server_.reset(); }

    RelaySettings settings_;
    std::unique_ptr<RelayServer> server_;
    std::vector<std::string> log_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<std::unique_ptr<RawEnetClient>> raws_;
    Clock::time_point lastBeat_;
};

TEST_F(RelayServerTest, ARoomStartsWhenFullWithOneSeedAndASlotEach) {
    StartServer();
    const std::string code = StartRace(3);
    EXPECT_TRUE(RoomCode::IsValid(code));
    std::set<int> slots;
    for (auto& c : clients_) {
        const RaceStart start = *c->Last<RaceStart>();
        EXPECT_EQ(start.roomCode, code);
        EXPECT_EQ(start.players, 3);
        EXPECT_EQ(start.sceneIndex, 3);  // the creator's, not the joiners'
        EXPECT_EQ(start.seed, clients_[0]->Last<RaceStart>()->seed);
        EXPECT_EQ(start.names, (std::vector<std::string>{"p0", "p1", "p2"}));
        EXPECT_EQ(start.inputDelay, RelaySettings{}.initialDelay);
        slots.insert(start.yourSlot);
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2}));
    // The lobby told the first who was there as the others came.
    EXPECT_EQ(clients_[0]->All<RoomJoined>().size(), 3u);

    Client& late = Connect();
    late.link->Send(JoinRoom{code, "late"});
    ASSERT_TRUE(PumpUntil([&] { return late.Last<Refused>().has_value(); }));
    EXPECT_EQ(late.Last<Refused>()->reason, "room " + code + " is racing with all 3 places taken");
    EXPECT_EQ(log_.front().rfind("room " + code + " opened for up to 3 players on scene 3", 0), 0u);
}

// A mistyped code must not open a lobby that nobody else will find, nor
// let anyone squat on a code of their choosing.
TEST_F(RelayServerTest, AnUnknownCodeIsRefusedAtOnceAndOpensNothing) {
    StartServer();
    Client& a = Connect();
    a.link->Send(JoinRoom{"K7M2PQ", "a"});
    ASSERT_TRUE(PumpUntil([&] { return a.Last<Refused>().has_value(); }));
    EXPECT_EQ(a.Last<Refused>()->reason,
              "no room K7M2PQ is open on this server: check the code, or create a room");
    EXPECT_EQ(server_->rooms(), 0u);
    // The connection stays usable: the player types the code again.
    a.link->Send(CreateRoom{2, 5, "a"});
    ASSERT_TRUE(PumpUntil([&] { return a.Last<RoomJoined>().has_value(); }));
    EXPECT_EQ(a.Last<RoomJoined>()->sceneIndex, 5);
    Client& b = Connect();
    b.link->Send(JoinRoom{a.Last<RoomJoined>()->roomCode, "b"});
    ASSERT_TRUE(PumpUntil([&] { return b.Last<RaceStart>().has_value(); }));
    EXPECT_EQ(b.Last<RaceStart>()->sceneIndex, 5);
    EXPECT_EQ(b.Last<RaceStart>()->yourSlot, 1);
}

TEST_F(RelayServerTest, ALobbyForgetsWhoLeftAndAnEmptyRoomCloses) {
    StartServer();
    Client& a = Connect();
    Client& b = Connect();
    a.link->Send(CreateRoom{3, 0, "a"});
    ASSERT_TRUE(PumpUntil([&] { return a.Last<RoomJoined>().has_value(); }));
    const std::string code = a.Last<RoomJoined>()->roomCode;
    b.link->Send(JoinRoom{code, "b"});
    ASSERT_TRUE(PumpUntil([&] { return a.All<RoomJoined>().size() == 2; }));
    clients_[1].reset();  // b closes the game
    clients_.erase(clients_.begin() + 1);
    ASSERT_TRUE(PumpUntil([&] { return a.All<RoomJoined>().size() == 3; }));
    EXPECT_EQ(a.Last<RoomJoined>()->names, std::vector<std::string>{"a"});
    clients_.clear();
    ASSERT_TRUE(PumpUntil([&] { return server_->rooms() == 0; }));
    EXPECT_EQ(log_.back(), "room " + code + " closed (0 rooms open)");
}

// Whether a connection is alive is whether it answers at all: a lobby with
// nothing to say stays open on both sides well past the limits, because
// each side pings the other; a machine that stops answering is closed on
// the server, and its lobby hears it left.
TEST_F(RelayServerTest, AQuietLobbyStaysOpenAndASilentMachineIsClosed) {
    RelaySettings settings = QuickSettings();
    settings.connectionTimeoutMs = 200;
    settings.keepAliveMs = 20;
    StartServer(settings);
    EnetRoomLink::Settings quick;
    quick.silenceMs = 200;
    quick.keepAliveMs = 20;
    Client& a = Connect(quick);
    Client& b = Connect(quick);
    a.link->Send(CreateRoom{3, 0, "a"});
    ASSERT_TRUE(PumpUntil([&] { return a.Last<RoomJoined>().has_value(); }));
    b.link->Send(JoinRoom{a.Last<RoomJoined>()->roomCode, "b"});
    ASSERT_TRUE(PumpUntil([&] { return a.All<RoomJoined>().size() == 2; }));
    Settle(600);
    EXPECT_FALSE(a.link->Failure());
    EXPECT_FALSE(b.link->Failure());
    EXPECT_EQ(a.All<RoomJoined>().size(), 2u);
    b.polled = false;  // b's machine hangs
    ASSERT_TRUE(PumpUntil([&] { return a.All<RoomJoined>().size() == 3; }));
    EXPECT_EQ(a.Last<RoomJoined>()->names, std::vector<std::string>{"a"});
    EXPECT_FALSE(a.link->Failure());
}

TEST_F(RelayServerTest, InputsReachTheOthersOnlyFromTheSlotsOwner) {
    StartServer();
    StartRace(3);
    clients_[0]->link->Send(SlotInputs{0, 5, 0b1});
    // Slot 1 speaking for slot 0: not relayed.
    clients_[1]->link->Send(SlotInputs{0, 9, 0b1});
    Settle();
    for (int i : {1, 2}) EXPECT_EQ(clients_[i]->Last<SlotInputs>(), (SlotInputs{0, 5, 0b1}));
    EXPECT_EQ(clients_[0]->Last<SlotInputs>(), std::nullopt);
    EXPECT_EQ(clients_[2]->All<SlotInputs>().size(), 1u);
}

TEST_F(RelayServerTest, AFloodIsCutToTheConnectionsRate) {
    RelaySettings settings = QuickSettings();
    settings.packetsPerSecond = 20;
    settings.packetBurst = 10;
    StartServer(settings);
    StartRace(2);
    const auto started = Clock::now();
    for (std::uint64_t frame = 1; frame <= 100; ++frame)
        clients_[0]->link->Send(SlotInputs{0, frame, 0});
    Settle(100);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const std::size_t relayed = clients_[1]->All<SlotInputs>().size();
    EXPECT_GE(relayed, 5u);
    EXPECT_LE(relayed, static_cast<std::size_t>(10 + 20 * seconds + 1));
    // Dropped for rate, not refused: the connection stays.
    EXPECT_FALSE(clients_[0]->link->Failure());
}

TEST_F(RelayServerTest, ConnectionsThatBreakTheRulesAreClosedWithTheReason) {
    RelaySettings settings = QuickSettings();
    settings.maxBadPackets = 3;
    settings.idleWithoutRoomMs = 300;
    StartServer(settings);
    RawEnetClient& garbage = ConnectRaw();
    RawEnetClient& older = ConnectRaw(0x4C500000u | 7);
    RawEnetClient& idle = ConnectRaw();
    ASSERT_TRUE(PumpUntil([&] { return garbage.connected(); }));
    for (int i = 0; i < 4; ++i)
        garbage.SendBytes({'L', 'P', RoomCodec::kVersion, 99}, RoomCodec::kReliableChannel);
    ASSERT_TRUE(
        PumpUntil([&] { return garbage.closedWith() && older.closedWith() && idle.closedWith(); }));
    EXPECT_EQ(garbage.closedWith(), static_cast<std::uint32_t>(RoomCodec::Disconnect::kBadPackets));
    EXPECT_EQ(older.closedWith(), static_cast<std::uint32_t>(RoomCodec::Disconnect::kVersion));
    EXPECT_EQ(idle.closedWith(), static_cast<std::uint32_t>(RoomCodec::Disconnect::kIdle));
    ASSERT_FALSE(garbage.received.empty());
    const auto* refused = std::get_if<Refused>(&garbage.received.front());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->reason, "malformed packet: header.type: 99 is no client message");
}

TEST_F(RelayServerTest, RoomsPastTheLimitAreRefused) {
    RelaySettings settings = QuickSettings();
    settings.maxRooms = 1;
    StartServer(settings);
    auto [pa, pb] = CreateTwoRooms();
    ASSERT_FALSE(HasFailure());
    Client& a = *pa;
    Client& b = *pb;
    ASSERT_TRUE(PumpUntil([&] { return b.All<Refused>().size() == 1; }));
    EXPECT_EQ(b.Last<Refused>()->reason, "the server has no room for another race; try again later");
    // A room that exists can still be joined.
    b.link->Send(JoinRoom{a.Last<RoomJoined>()->roomCode, "b"});
    EXPECT_TRUE(PumpUntil([&] { return b.Last<RaceStart>().has_value(); }));
}

// One address holds a share of the server, and a lobby a while: past them
// the client is told, and the server's log counts the refusals.
TEST_F(RelayServerTest, OneAddressHoldsItsShareAndALobbyItsTime) {
    RelaySettings settings = QuickSettings();
    settings.maxConnectionsPerAddress = 2;
    settings.maxRoomsPerAddress = 1;
    settings.lobbyTimeoutMs = 300;
    StartServer(settings);
    auto [pa, pb] = CreateTwoRooms();
    ASSERT_FALSE(HasFailure());
    Client& a = *pa;
    Client& b = *pb;
    ASSERT_TRUE(PumpUntil([&] { return b.Last<Refused>().has_value(); }));
    EXPECT_EQ(b.Last<Refused>()->reason,
              "this address already has 1 rooms open on the server; finish one first");
    Client& c = Connect();
    ASSERT_TRUE(PumpUntil([&] { return c.link->Failure().has_value(); }));
    EXPECT_NE(c.link->Failure()->find("as many connections from this address as it takes"),
              std::string::npos)
        << *c.link->Failure();
    const std::string code = a.Last<RoomJoined>()->roomCode;
    ASSERT_TRUE(PumpUntil([&] { return a.link->Failure().has_value(); }));
    EXPECT_EQ(a.Last<Refused>()->reason, "room " + code + " was not full after 300 ms and closed");
    EXPECT_NE(a.link->Failure()->find("the room was not full in time"), std::string::npos);
    EXPECT_EQ(server_->rooms(), 0u);
    const auto logged = [&](const std::string& line) {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    };
    EXPECT_TRUE(logged("room: too many from one address (limit 1, --max-rooms-per-address): "
                       "refused 1"));
    EXPECT_TRUE(logged("connection: too many from one address (limit 2, "
                       "--max-connections-per-address): refused 1"));
}

TEST(EnetRoomLink, NoServerIsAFailureNamingTheAddress) {
    EnetRoomLink::Settings settings;
    settings.timeoutMs = 300;
    settings.silenceMs = 300;
    // Port 9 (discard) has no relay server on a test machine.
    EnetRoomLink link("127.0.0.1", 9, settings);
    link.Send(CreateRoom{2, 0, "a"});
    const auto deadline = Clock::now() + milliseconds(3000);
    while (!link.Failure() && Clock::now() < deadline) link.Poll();
    ASSERT_TRUE(link.Failure());
    EXPECT_EQ(*link.Failure(),
              "No answer from the server at 127.0.0.1:9 for 300 ms: it stopped, or the network "
              "between is down");
}

// A server that dies mid-lobby (or a link that dies) says nothing: the
// client must not blame the server for closing anything.
TEST_F(RelayServerTest, AServerThatStopsAnsweringIsNoAnswerNotAClose) {
    StartServer();
    EnetRoomLink::Settings settings;
    settings.timeoutMs = 300;
    settings.silenceMs = 300;
    Client& a = *clients_.emplace_back(std::make_unique<Client>());
    a.link = std::make_unique<EnetRoomLink>("127.0.0.1", server_->port(), settings);
    a.link->Send(CreateRoom{2, 0, "a"});
    ASSERT_TRUE(PumpUntil([&] { return a.Last<RoomJoined>().has_value(); }));
    const auto deadline = Clock::now() + milliseconds(3000);
    while (!a.link->Failure() && Clock::now() < deadline) a.link->Poll();  // the server is frozen
    ASSERT_TRUE(a.link->Failure());
    EXPECT_EQ(*a.link->Failure(), "No answer from the server at 127.0.0.1:" +
                                      std::to_string(server_->port()) +
                                      " for 300 ms: it stopped, or the network between is down");
}

TEST(EnetRoomLink, AddressesAreHostColonPort) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        std::uint16_t port;
    };
    const Case cases[] = {{"127.0.0.1:47800", "127.0.0.1", 47800},
                          {"relay.example.org:1", "relay.example.org", 1},
                          {"localhost", nullptr, 0},
                          {":47800", nullptr, 0},
                          {"host:", nullptr, 0},
                          {"host:0", nullptr, 0},
                          {"host:65536", nullptr, 0},
                          {"host:47800x", nullptr, 0}};
    for (const Case& c : cases) {
        std::string host, error;
        std::uint16_t port = 0;
        EXPECT_EQ(EnetRoomLink::ParseAddress(c.text, host, port, error), c.host != nullptr)
            << c.text;
        if (c.host) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace lapout
