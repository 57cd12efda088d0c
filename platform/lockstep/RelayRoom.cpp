#include "platform/lockstep/RelayRoom.h"

#include <algorithm>
#include <cmath>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

RelayRoom::RelayRoom(std::string code, std::uint8_t players, std::int32_t sceneIndex,
                     const RelaySettings& settings, Outbox outbox, Clock::time_point opened)
    : code_(std::move(code)),
      players_(players),
      sceneIndex_(sceneIndex),
      settings_(settings),
      outbox_(std::move(outbox)),
      delay_(settings.initialDelay),
      opened_(opened) {}

bool RelayRoom::empty() const {
    return std::none_of(members_.begin(), members_.end(),
                        [](const Member& m) { return m.present; });
}

RelayRoom::Member* RelayRoom::Find(ConnectionId connection, std::uint8_t* slot) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i].connection != connection) continue;
        if (slot) *slot = static_cast<std::uint8_t>(i);
        return &members_[i];
    }
    return nullptr;
}

std::vector<std::string> RelayRoom::Names() const {
    std::vector<std::string> names;
    for (const Member& m : members_) names.push_back(m.name);
    return names;
}

std::optional<std::string> RelayRoom::Join(ConnectionId connection, std::string name) {
    if (racing_) return "room " + code_ + " has already started";
    if (full()) return "room " + code_ + " is full";
    Member member;
    member.connection = connection;
    member.name = std::move(name);
    members_.push_back(std::move(member));
    const RoomJoined joined{code_, players_, sceneIndex_, Names()};
    for (const Member& m : members_) outbox_(m.connection, joined);
    return std::nullopt;
}

std::vector<RelayRoom::ConnectionId> RelayRoom::ExpireLobby(Clock::time_point now) {
    std::vector<ConnectionId> expired;
    const auto limit = std::chrono::milliseconds(settings_.lobbyTimeoutMs);
    if (racing_ || now - opened_ < limit) return expired;
    const std::uint32_t ms = settings_.lobbyTimeoutMs;
    const std::string wait = ms % 60000 == 0  ? std::to_string(ms / 60000) + " min"
                             : ms % 1000 == 0 ? std::to_string(ms / 1000) + " s"
                                              : std::to_string(ms) + " ms";
    const Refused why{"room " + code_ + " was not full after " + wait + " and closed"};
    for (const Member& m : members_) {
        outbox_(m.connection, why);
        expired.push_back(m.connection);
    }
    members_.clear();
    return expired;
}

void RelayRoom::Start(std::uint64_t seed, Clock::time_point now) {
    racing_ = true;
    lastDelayChange_ = now;
    const std::vector<std::string> names = Names();
    for (std::size_t slot = 0; slot < members_.size(); ++slot) {
        members_[slot].lastHeard = now;
        outbox_(members_[slot].connection,
                RaceStart{code_, sceneIndex_, seed, players_, static_cast<std::uint8_t>(slot),
                          names, delay_});
    }
}

void RelayRoom::Leave(ConnectionId connection) {
    std::uint8_t slot = 0;
    Member* member = Find(connection, &slot);
    if (!member) return;
    if (!racing_) {
        members_.erase(members_.begin() + slot);
        const RoomJoined joined{code_, players_, sceneIndex_, Names()};
        for (const Member& m : members_) outbox_(m.connection, joined);
        return;
    }
    if (!member->present) return;
    member->present = false;
    Announce(slot);
}

void RelayRoom::Announce(std::uint8_t slot) {
    const Member& m = members_[slot];
    ToOthers(slot, PlayerLeft{slot, m.through + 1, m.presses});
}

void RelayRoom::ToOthers(std::uint8_t slot, const ServerMessage& message) {
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (i != slot && members_[i].present) outbox_(members_[i].connection, message);
}

std::optional<std::uint64_t> RelayRoom::SlowestOther(std::uint8_t slot) const {
    std::optional<std::uint64_t> slowest;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i == slot || !members_[i].present) continue;
        slowest = std::min(slowest.value_or(members_[i].through), members_[i].through);
    }
    return slowest;
}

RelayRoom::Verdict RelayRoom::OnInputs(ConnectionId from, const SlotInputs& inputs,
                                       Clock::time_point now) {
    std::uint8_t slot = 0;
    Member* m = Find(from, &slot);
    if (!m || !racing_ || !m->present) return Verdict::kIgnored;
    if (inputs.slot != slot) return Verdict::kRefused;
    // Within a packet's span behind, it still overlaps what is known and may
    // be a repeat worth relaying; further back it can only be forged.
    if (inputs.throughFrame + RoomCodec::kInputFrames < m->through) return Verdict::kRefused;
    const std::optional<std::uint64_t> slowest = SlowestOther(slot);
    if (slowest && inputs.throughFrame > *slowest + settings_.maxFramesAhead)
        return Verdict::kRefused;

    // Line the packet's frames up with the kept ones; where both know a
    // frame they must agree, or the sender told two stories.
    const std::uint64_t through = std::max(m->through, inputs.throughFrame);
    const std::uint64_t keptShift = through - m->through;
    const std::uint64_t packetShift = through - inputs.throughFrame;
    const std::uint64_t kept = keptShift < 64 ? m->presses << keptShift : 0;
    const std::uint64_t keptKnown = keptShift < 64 ? ~std::uint64_t{0} << keptShift : 0;
    const std::uint64_t packet = packetShift < 64 ? inputs.pressMask << packetShift : 0;
    const std::uint64_t packetKnown = packetShift < 64 ? ~std::uint64_t{0} << packetShift : 0;
    if ((kept ^ packet) & keptKnown & packetKnown) return Verdict::kRefused;
    m->presses = kept | packet;
    m->through = through;
    m->lastHeard = now;
    // Always the newest the server knows: a repeat from a waiting sender
    // also repairs a relayed packet that was lost on the way out.
    ToOthers(slot, SlotInputs{slot, m->through, m->presses});
    return Verdict::kRelayed;
}

RelayRoom::Verdict RelayRoom::OnHash(ConnectionId from, const StateHash& hash) {
    std::uint8_t slot = 0;
    Member* m = Find(from, &slot);
    if (!m || !racing_ || !m->present) return Verdict::kIgnored;
    if (hash.slot != slot) return Verdict::kRefused;
    if (hash.frame > m->through + settings_.maxFramesAhead) return Verdict::kRefused;
    ToOthers(slot, hash);
    return Verdict::kRelayed;
}

std::vector<RelayRoom::ConnectionId> RelayRoom::Tick(Clock::time_point now,
                                                     const RoundTripOf& roundTrip) {
    std::vector<ConnectionId> gone;
    if (!racing_) return gone;
    const auto silence = std::chrono::milliseconds(settings_.goneAfterMs);
    for (std::size_t slot = 0; slot < members_.size(); ++slot) {
        Member& m = members_[slot];
        if (!m.present || now - m.lastHeard < silence) continue;
        m.present = false;
        Announce(static_cast<std::uint8_t>(slot));
        gone.push_back(m.connection);
    }
    ConsiderDelay(now, roundTrip);
    return gone;
}

void RelayRoom::ConsiderDelay(Clock::time_point now, const RoundTripOf& roundTrip) {
    if (now - lastDelayChange_ < std::chrono::milliseconds(settings_.delayChangeIntervalMs)) return;
    std::vector<RoundTrip> trips;
    std::uint64_t latest = 0;
    for (const Member& m : members_) {
        latest = std::max(latest, m.through);
        if (m.present) trips.push_back(roundTrip(m.connection));
    }
    if (trips.size() < 2) return;
    std::partial_sort(trips.begin(), trips.begin() + 2, trips.end(),
                      [](const RoundTrip& a, const RoundTrip& b) { return a.meanMs > b.meanMs; });
    // A press travels from one machine to the server and on to another: half
    // of each one's round trip, for the two slowest, plus their variation and
    // a frame for the moment within a frame it was made.
    const double needMs = (trips[0].meanMs + trips[1].meanMs) / 2.0 + trips[0].varianceMs +
                          trips[1].varianceMs + settings_.frameMs;
    const auto wanted =
        std::clamp(static_cast<std::uint32_t>(std::ceil(needMs / settings_.frameMs)),
                   settings_.minDelay, settings_.maxDelay);
    // Up at once; down only by two or more, so a delay does not flap.
    if (wanted <= delay_ && wanted + 1 >= delay_) return;
    // Never before the last change's frame: while a room waits, its latest
    // input stands still and the delay in force has changed, so the frame
    // reckoned anew can fall behind the last one. A later change for an
    // earlier frame would be overruled on every machine by the one before,
    // and this room would then believe in a delay no machine runs.
    const std::uint64_t from =
        std::max(latest + delay_ + settings_.delayChangeLeadFrames, lastChangeFrom_ + 1);
    const DelayChange change{from, wanted};
    for (const Member& m : members_)
        if (m.present) outbox_(m.connection, change);
    delay_ = wanted;
    lastDelayChange_ = now;
    lastChangeFrom_ = from;
}

}  // namespace lapout
