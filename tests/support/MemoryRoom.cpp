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
    std::optional<ServerMessage> Receive() override {
        if (inbox_.empty()) return std::nullopt;
        ServerMessage m = std::move(inbox_.front());
        inbox_.pop_front();
        return m;
    }
    std::optional<std::string> Failure() const override { return std::nullopt; }
    double RoundTripMs() const override { return 0.0; }

    std::deque<ServerMessage> inbox_;
    bool dead_ = false;

  private:
    MemoryRoom& room_;
    std::size_t id_;
};

MemoryRoom::MemoryRoom(std::uint64_t seed, std::uint32_t inputDelay)
    : seed_(seed), inputDelay_(inputDelay) {}

MemoryRoom::~MemoryRoom() = default;

std::unique_ptr<RoomLink> MemoryRoom::Connect() {
    auto link = std::make_unique<Link>(*this, clients_.size());
    clients_.push_back({link.get(), -1, "", false, 0});
    return link;
}

void MemoryRoom::Join(std::size_t id, std::uint8_t players, std::int32_t scene,
                      const std::string& name) {
    if (started_ || clients_[id].slot >= 0) return;
    if (joined_.empty()) {
        players_ = players;
        scene_ = scene;
    }
    clients_[id].slot = static_cast<std::int32_t>(joined_.size());
    clients_[id].name = name;
    joined_.push_back(id);
    RoomJoined lobby{code_, players_, {}};
    for (std::size_t j : joined_) lobby.names.push_back(clients_[j].name);
    for (std::size_t j : joined_) clients_[j].link->inbox_.push_back(lobby);
    if (joined_.size() < players_) return;
    started_ = true;
    for (std::size_t j : joined_) {
        RaceStart start{
            code_, scene_,     seed_, players_, static_cast<std::uint8_t>(clients_[j].slot),
            {},    inputDelay_};
        for (std::size_t k : joined_) start.names.push_back(clients_[k].name);
        clients_[j].link->inbox_.push_back(start);
    }
}

void MemoryRoom::Relay(std::size_t from, const ServerMessage& message) {
    for (std::size_t j : joined_) {
        if (j != from && !clients_[j].gone) clients_[j].link->inbox_.push_back(message);
    }
}

void MemoryRoom::FromClient(std::size_t id, const ClientMessage& message) {
    Client& c = clients_[id];
    if (c.gone) return;
    if (const auto* create = std::get_if<CreateRoom>(&message)) {
        Join(id, create->players, create->sceneIndex, create->name);
    } else if (const auto* join = std::get_if<JoinRoom>(&message)) {
        Join(id, join->players, join->sceneIndex, join->name);
    } else if (const auto* inputs = std::get_if<SlotInputs>(&message)) {
        // Nobody speaks for another slot.
        if (inputs->slot != c.slot) return;
        if (std::bernoulli_distribution(faults_.loss)(random_)) return;
        // What the relay keeps of a slot: its last 64 frames, to hand on
        // when the player leaves.
        const std::uint64_t through = std::max(c.relayedThrough, inputs->throughFrame);
        const std::uint64_t keptShift = through - c.relayedThrough;
        const std::uint64_t packetShift = through - inputs->throughFrame;
        c.presses = (keptShift < 64 ? c.presses << keptShift : 0) |
                    (packetShift < 64 ? std::uint64_t{inputs->pressMask} << packetShift : 0);
        c.relayedThrough = through;
        Relay(id, *inputs);
        if (std::bernoulli_distribution(faults_.duplicate)(random_)) Relay(id, *inputs);
    } else if (const auto* hash = std::get_if<StateHash>(&message)) {
        if (hash->slot == c.slot) Relay(id, *hash);
    }
}

void MemoryRoom::Deliver() {
    std::vector<InFlight> now = std::move(inFlight_);
    inFlight_.clear();
    if (faults_.reorder) std::shuffle(now.begin(), now.end(), random_);
    for (const InFlight& m : now) FromClient(m.from, m.message);
}

void MemoryRoom::Kill(std::uint8_t slot) {
    for (std::size_t j : joined_) {
        Client& c = clients_[j];
        if (c.slot != slot || c.gone) continue;
        c.gone = true;
        c.link->dead_ = true;
        Relay(j, PlayerLeft{slot, c.relayedThrough + 1, c.presses});
    }
}

void MemoryRoom::Broadcast(const ServerMessage& message) {
    for (std::size_t j : joined_) {
        if (!clients_[j].gone) clients_[j].link->inbox_.push_back(message);
    }
}

std::uint64_t MemoryRoom::RelayedThrough(std::uint8_t slot) const {
    for (std::size_t j : joined_) {
        if (clients_[j].slot == slot) return clients_[j].relayedThrough;
    }
    return 0;
}

}  // namespace lapout::test
