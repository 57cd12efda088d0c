/*
 * Carries messages between in-memory links and one RelayRoom. What a link sends waits in
 * `inFlight_` until Deliver() hands it to FromClient(), which applies the faults and calls the
 * room. The room answers through its send callback straight into the links' inboxes, from which
 * Receive() takes the oldest first. A connection id is an index into `links_`, which holds plain
 * pointers to links the tests own, so those links must stay alive while the room is in use.
 */
#include "support/MemoryRoom.h"

#include <algorithm>

namespace lapout::test {

class MemoryRoom::Link : public RoomLink {
  public:
    Link(MemoryRoom& room, std::size_t id) : room_(room), id_(id) {}
    void Poll() override {}
    void Send(const ClientMessage& message) override {
        if (!dead_) room_.inFlight_.push_back({id_, message});
    }
    void SendReliably(const ClientMessage& message) override {
        if (!dead_) room_.inFlight_.push_back({id_, message, true});
    }
    std::optional<ServerMessage> Receive() override {
        if (inbox_.empty()) return std::nullopt;
        ServerMessage m = std::move(inbox_.front());
        inbox_.pop_front();
        return m;
    }
    std::optional<std::string> Failure() const override {
        if (dead_) return "the test cut this machine off";
        return std::nullopt;
    }
    // A new connection to the same room: a new id, as a server would see it.
    bool Reconnect() override {
        if (!dead_) return true;
        if (!reconnects_) return false;
        dead_ = false;
        // Without a slot until the room sends a RaceStart to the new connection.
        slot = -1;
        id_ = room_.links_.size();
        room_.links_.push_back(this);
        return true;
    }
    double RoundTripMs() const override { return 0.0; }

    std::deque<ServerMessage> inbox_;
    bool dead_ = false;
    bool reconnects_ = false;
    std::int32_t slot = -1;

  private:
    MemoryRoom& room_;
    std::size_t id_;
};

MemoryRoom::MemoryRoom(std::uint64_t seed, std::uint32_t inputDelay) : seed_(seed) {
    settings_.initialDelay = inputDelay;
}

MemoryRoom::~MemoryRoom() = default;

std::unique_ptr<RoomLink> MemoryRoom::Connect() {
    auto link = std::make_unique<Link>(*this, links_.size());
    links_.push_back(link.get());
    return link;
}

void MemoryRoom::FromClient(std::size_t id, const ClientMessage& message, bool reliable) {
    Link& link = *links_[id];
    const auto connection = static_cast<RelayRoom::ConnectionId>(id);
    // A refusal goes directly into the sender's inbox, without passing through the room's send
    // callback.
    auto refuse = [&link](std::string reason) { link.inbox_.push_back(Refused{std::move(reason)}); };
    std::optional<std::string> refused;
    if (const auto* create = std::get_if<CreateRoom>(&message)) {
        if (room_) return refuse("this memory room holds one room");
        room_ = std::make_unique<RelayRoom>(
            kCode, create->players, create->sceneIndex, settings_,
            [this](RelayRoom::ConnectionId to, const ServerMessage& m) {
                // Recorded once per recipient and before the dead check, so the maximum keeps
                // repeats and older packets from lowering it: frames 30, 30, 24 leave 30.
                if (const auto* inputs = std::get_if<SlotInputs>(&m))
                    relayedThrough_[inputs->slot] =
                        std::max(relayedThrough_[inputs->slot], inputs->throughFrame);
                // The only place where a link learns its slot; until then Kill() and Broadcast()
                // pass it over.
                if (const auto* start = std::get_if<RaceStart>(&m)) links_[to]->slot = start->yourSlot;
                if (!links_[to]->dead_) links_[to]->inbox_.push_back(m);
            },
            now_);
        refused = room_->Join(connection, create->name, now_).refused;
    } else if (const auto* join = std::get_if<JoinRoom>(&message)) {
        if (!room_ || join->roomCode != kCode) return refuse("no room " + join->roomCode);
        refused = room_->Join(connection, join->name, now_).refused;
    } else if (std::holds_alternative<StartRace>(message)) {
        if (room_) refused = room_->RequestStart(connection, seed_, now_);
        if (refused) return refuse(*refused);
        return;
    } else if (!room_) {
        return;
    } else if (const auto* inputs = std::get_if<SlotInputs>(&message)) {
        // Reliable packets skip this draw altogether, but still take part in the duplicate draw
        // below.
        if (!reliable && std::bernoulli_distribution(faults_.loss)(random_)) return;
        room_->OnInputs(connection, *inputs, now_);
        if (std::bernoulli_distribution(faults_.duplicate)(random_))
            room_->OnInputs(connection, *inputs, now_);
        return;
    } else if (const auto* hash = std::get_if<StateHash>(&message)) {
        room_->OnHash(connection, *hash, now_);
        return;
    }
    if (refused) return refuse(*refused);
    // The join that fills the room starts the race at once, without a StartRace from anyone.
    if (room_->full()) room_->Start(seed_, now_);
}

void MemoryRoom::Deliver() {
    // The queue is taken out whole first, so anything sent while it is being delivered waits for
    // the next call.
    std::vector<InFlight> now = std::move(inFlight_);
    inFlight_.clear();
    // The shuffle mixes the packets of all clients, including those sent reliably.
    if (faults_.reorder) std::shuffle(now.begin(), now.end(), random_);
    for (const InFlight& m : now) FromClient(m.from, m.message, m.reliable);
}

void MemoryRoom::Kill(std::uint8_t slot, bool reconnects) {
    for (std::size_t id = 0; id < links_.size(); ++id) {
        Link& link = *links_[id];
        // A link without a slot holds -1, which no uint8_t equals, so a client cannot be killed
        // before its RaceStart.
        if (link.slot != slot || link.dead_) continue;
        link.dead_ = true;
        link.reconnects_ = reconnects;
        // Messages that arrived but were not yet read are lost with the connection.
        link.inbox_.clear();
        if (room_) room_->Leave(static_cast<RelayRoom::ConnectionId>(id), now_);
    }
}

void MemoryRoom::Pass(std::chrono::milliseconds time) {
    // The clock moves even before a room exists; one created later starts from this time.
    now_ += time;
    if (!room_) return;
    room_->Tick(now_, [](RelayRoom::ConnectionId) { return RelayRoom::RoundTrip{}; });
}

// Goes around the room and its send callback, so inputs sent this way do not count in
// RelayedThrough().
void MemoryRoom::Broadcast(const ServerMessage& message) {
    for (Link* link : links_) {
        if (link->slot >= 0 && !link->dead_) link->inbox_.push_back(message);
    }
}

std::uint64_t MemoryRoom::RelayedThrough(std::uint8_t slot) const {
    return relayedThrough_.at(slot);
}

}  // namespace lapout::test
