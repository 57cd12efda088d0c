/*
 * Runs a relay server in the test process with ENet and WebSocket clients on loopback, and checks
 * that both transports share its rooms, its limits and its close reasons. A test sends messages
 * and then waits in PumpUntil, which repeats PumpOnce: the server is polled, then the clients, and
 * what they receive is appended to each client's got. AllOf picks one kind of message out of got
 * for the conditions and checks. Since got keeps its history until a test clears it, a condition
 * sees everything that client received, not just the latest pump.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/EnetRoomLink.h"
#include "platform/lockstep/RelayServer.h"
#include "platform/lockstep/WebSocketListener.h"
#include "support/WebSocketTestClient.h"

namespace lapout {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Messages a client got, by kind.
template <class T>
std::vector<T> AllOf(const std::vector<ServerMessage>& got) {
    // Copies keep the order of arrival, so back() is the newest message of that kind. back() needs
    // a non-empty result, which is why the tests first wait for one.
    std::vector<T> all;
    for (const ServerMessage& m : got)
        if (const T* t = std::get_if<T>(&m)) all.push_back(*t);
    return all;
}

// A relay server with its WebSocket side on loopback, ENet and WebSocket
// clients around it, all pumped on this thread.
class RelayWebSocketTest : public ::testing::Test {
  protected:
    struct Socket {
        std::unique_ptr<WebSocketTestClient> client;
        std::vector<ServerMessage> got;
    };
    struct Enet {
        std::unique_ptr<EnetRoomLink> link;
        std::vector<ServerMessage> got;
    };

    void SetUp() override {
        RelaySettings s;
        // Port 0 lets the system pick a free port for each transport; clients ask the server for
        // the real numbers.
        s.port = 0;
        s.webSocketPort = 0;
        s.loopbackOnly = true;
        s.absentAfterMs = 400;
        s.maxBadPackets = 2;
        // Loopback clients share one address, so this also caps the clients a test can hold open:
        // the largest race here uses all three.
        s.maxConnectionsPerAddress = 3;
        settings_ = s;
        server_ = std::make_unique<RelayServer>(settings_, [this](const std::string& line) {
            log_.push_back(line);
        });
        // OpenSocket dereferences this optional, so a fatal failure here keeps the test body from
        // running without a WebSocket port.
        ASSERT_TRUE(server_->webSocketPort().has_value());
    }

    // The reference stays good while more sockets are opened, because the vector holds pointers;
    // it ends when the entry is erased or cleared.
    Socket& OpenSocket(const std::string& subprotocol = "") {
        sockets_.push_back(std::make_unique<Socket>());
        sockets_.back()->client =
            std::make_unique<WebSocketTestClient>(*server_->webSocketPort(), subprotocol);
        return *sockets_.back();
    }
    Enet& OpenEnet() {
        enets_.push_back(std::make_unique<Enet>());
        enets_.back()->link = std::make_unique<EnetRoomLink>("127.0.0.1", server_->port());
        return *enets_.back();
    }

    // The server goes first, so what a client sends during this pass is handled by the server in
    // the next one at the earliest. Each client's queue is drained before moving on.
    void PumpOnce() {
        server_->Poll(1);
        for (auto& s : sockets_) {
            s->client->Poll();
            while (std::optional<ServerMessage> m = s->client->Receive()) s->got.push_back(*m);
        }
        for (auto& e : enets_) {
            e->link->Poll();
            while (std::optional<ServerMessage> m = e->link->Receive()) e->got.push_back(*m);
        }
    }
    // The condition is tested after a pump, and a timeout returns false instead of failing, so
    // callers wrap the call in an assertion.
    bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
        const auto deadline = Clock::now() + milliseconds(ms);
        while (Clock::now() < deadline) {
            PumpOnce();
            if (done()) return true;
        }
        return false;
    }

    RelaySettings settings_;
    std::unique_ptr<RelayServer> server_;
    std::vector<std::string> log_;
    std::vector<std::unique_ptr<Socket>> sockets_;
    std::vector<std::unique_ptr<Enet>> enets_;
};

TEST_F(RelayWebSocketTest, ABrowserAndAnEnetClientShareARoomAndEachOthersInputs) {
    Socket& web = OpenSocket();
    web.client->Send(CreateRoom{2, 1, "phone"});
    ASSERT_TRUE(PumpUntil([&] { return !AllOf<RoomJoined>(web.got).empty(); }));
    const std::string code = AllOf<RoomJoined>(web.got).back().roomCode;

    Enet& desk = OpenEnet();
    desk.link->Send(JoinRoom{code, "desk"});
    // The room was created for two, so this join fills it and both sides get their RaceStart.
    ASSERT_TRUE(PumpUntil([&] {
        return !AllOf<RaceStart>(web.got).empty() && !AllOf<RaceStart>(desk.got).empty();
    }));
    const RaceStart a = AllOf<RaceStart>(web.got).back();
    const RaceStart b = AllOf<RaceStart>(desk.got).back();
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.names, (std::vector<std::string>{"phone", "desk"}));
    EXPECT_NE(a.yourSlot, b.yourSlot);

    // Each side's presses reach the other, as the same protocol's messages.
    web.client->Send(SlotInputs{a.yourSlot, 10, 0b101});
    // Frames and masks differ per side (10 with 0b101, 12 with 0b11), so a message echoed to its
    // sender or given the wrong slot would not match below.
    desk.link->Send(SlotInputs{b.yourSlot, 12, 0b11});
    ASSERT_TRUE(PumpUntil([&] {
        return !AllOf<SlotInputs>(web.got).empty() && !AllOf<SlotInputs>(desk.got).empty();
    }));
    EXPECT_EQ(AllOf<SlotInputs>(desk.got).back(), (SlotInputs{a.yourSlot, 10, 0b101}));
    EXPECT_EQ(AllOf<SlotInputs>(web.got).back(), (SlotInputs{b.yourSlot, 12, 0b11}));

    // The browser closing its tab is a player leaving, told to the others.
    sockets_.clear();
    // The clear destroyed what web refers to; the slot checked next comes from a, which is a copy.
    ASSERT_TRUE(PumpUntil([&] { return !AllOf<PlayerLeft>(desk.got).empty(); }));
    EXPECT_EQ(AllOf<PlayerLeft>(desk.got).back().slot, a.yourSlot);
}

TEST_F(RelayWebSocketTest, ClosesWithTheReasonAsItsCode) {
    // Malformed packets past the limit: closed, saying why.
    Socket& liar = OpenSocket();
    // Four bad packets against a limit of 2, so the close does not hinge on whether the packet
    // that reaches the limit is still tolerated.
    for (int i = 0; i < 4; ++i) liar.client->SendBytes({'n', 'o', 'p', 'e'});
    ASSERT_TRUE(PumpUntil([&] { return liar.client->closed(); }));
    EXPECT_EQ(liar.client->closeCode(),
              WebSocketListener::kCloseCodeBase +
                  static_cast<std::uint16_t>(RoomCodec::Disconnect::kBadPackets));

    // One address's connections count across both transports.
    OpenEnet();
    // The ENet client, second and third fill the three places, which works only if the closed liar
    // has given its place back. The next socket is the fourth.
    Socket& second = OpenSocket();
    ASSERT_TRUE(PumpUntil([&] { return second.client->connected(); }));
    Socket& third = OpenSocket();
    ASSERT_TRUE(PumpUntil([&] { return third.client->connected(); }));
    Socket& crowded = OpenSocket();
    ASSERT_TRUE(PumpUntil([&] { return crowded.client->closed(); }));
    EXPECT_EQ(crowded.client->closeCode(),
              WebSocketListener::kCloseCodeBase +
                  static_cast<std::uint16_t>(RoomCodec::Disconnect::kCrowded));
}

TEST_F(RelayWebSocketTest, AMessageTooLongForAnyPacketIsDroppedUnread) {
    // Like ENet's oversized packets: not read, not held, and the socket
    // still serves what comes after.
    Socket& web = OpenSocket();
    // The message begins as a valid CreateRoom and is padded with zeros to eight times the limit.
    // Had a room been opened from its first bytes, a RoomJoined naming "big" would show up below.
    std::vector<std::uint8_t> giant = RoomCodec::EncodeClient(CreateRoom{2, 1, "big"});
    giant.resize(WebSocketListener::kMaxMessageBytes * 8, 0);
    web.client->SendBytes(giant);
    web.client->Send(CreateRoom{2, 1, "after"});
    ASSERT_TRUE(PumpUntil([&] { return !AllOf<RoomJoined>(web.got).empty(); }));
    EXPECT_EQ(AllOf<RoomJoined>(web.got).size(), 1u);
    EXPECT_EQ(AllOf<RoomJoined>(web.got).back().names, (std::vector<std::string>{"after"}));
    // Read, it would have been refused as malformed.
    EXPECT_TRUE(AllOf<Refused>(web.got).empty());
    EXPECT_FALSE(web.client->closed());
}

TEST_F(RelayWebSocketTest, AnotherProtocolVersionIsTurnedAwayAtTheHandshake) {
    Socket& old = OpenSocket("lapout.2");
    ASSERT_TRUE(PumpUntil([&] { return old.client->closed(); }));
    EXPECT_FALSE(old.client->connected());
    // A client turned away at the handshake is not left counted as a connection.
    EXPECT_EQ(server_->connections(), 0u);
}

TEST_F(RelayWebSocketTest, ASocketThatStopsReadingNeverHoldsTheOthers) {
    Socket& slow = OpenSocket();
    slow.client->Send(CreateRoom{3, 1, "slow"});
    ASSERT_TRUE(PumpUntil([&] { return !AllOf<RoomJoined>(slow.got).empty(); }));
    const std::string code = AllOf<RoomJoined>(slow.got).back().roomCode;
    Enet& a = OpenEnet();
    Enet& b = OpenEnet();
    a.link->Send(JoinRoom{code, "a"});
    b.link->Send(JoinRoom{code, "b"});
    ASSERT_TRUE(PumpUntil([&] {
        return !AllOf<RaceStart>(slow.got).empty() && !AllOf<RaceStart>(a.got).empty() &&
               !AllOf<RaceStart>(b.got).empty();
    }));
    // Both joins were sent before a pump, so the slots are read from each RaceStart rather than
    // assumed from the order of sending.
    const std::uint8_t slotA = AllOf<RaceStart>(a.got).back().yourSlot;
    const std::uint8_t slotB = AllOf<RaceStart>(b.got).back().yourSlot;

    // The slow one is not polled for a while: the two others keep hearing
    // each other frame after frame.
    std::unique_ptr<Socket> parked = std::move(sockets_.front());
    // Moving the pointer out keeps the connection open but unpolled. The null entry left behind
    // must go, as PumpOnce would dereference it.
    sockets_.clear();
    for (std::uint64_t frame = 1; frame <= 200; ++frame) {
        a.link->Send(SlotInputs{slotA, frame, 0});
        b.link->Send(SlotInputs{slotB, frame, 0});
        PumpOnce();
    }
    ASSERT_TRUE(PumpUntil([&] {
        const auto heardByA = AllOf<SlotInputs>(a.got);
        const auto heardByB = AllOf<SlotInputs>(b.got);
        // Highest frame heard from one slot, or 0 if none. Only reaching 200 is required, so a
        // skipped frame in between does not fail the test.
        auto through = [](const std::vector<SlotInputs>& all, std::uint8_t slot) {
            std::uint64_t most = 0;
            for (const SlotInputs& s : all)
                if (s.slot == slot) most = std::max(most, s.throughFrame);
            return most;
        };
        return through(heardByA, slotB) == 200 && through(heardByB, slotA) == 200;
    }));
    // Reading again, it catches up with the latest.
    sockets_.push_back(std::move(parked));
    Socket& back = *sockets_.front();
    // Forget what came before the pause, so that only messages read after it can satisfy the wait.
    back.got.clear();
    ASSERT_TRUE(PumpUntil([&] {
        std::uint64_t a200 = 0;
        for (const SlotInputs& s : AllOf<SlotInputs>(back.got))
            if (s.slot == slotA) a200 = std::max(a200, s.throughFrame);
        return a200 == 200;
    }));
}

}  // namespace
}  // namespace lapout
