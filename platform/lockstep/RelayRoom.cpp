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
    return lobby_.empty() && std::none_of(members_.begin(), members_.end(),
                                          [this](const Member& m) { return Holds(m); });
}

bool RelayRoom::Holds(const Member& m) const {
    // Someone absent from the race under way may still come back to it.
    return m.present || (racing_ && !m.outOfStep && !m.log.overflowed() &&
                         lastTick_ - m.absentSince <=
                             std::chrono::milliseconds(settings_.rejoinWindowMs));
}

RelayRoom::Member* RelayRoom::Find(ConnectionId connection, std::uint8_t* slot) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (!members_[i].bound || members_[i].connection != connection) continue;
        if (slot) *slot = static_cast<std::uint8_t>(i);
        return &members_[i];
    }
    return nullptr;
}

std::vector<std::string> RelayRoom::Names() const {
    std::vector<std::string> names;
    for (const Member& m : members_)
        if (m.present) names.push_back(m.name);
    for (const Waiter& w : lobby_) names.push_back(w.name);
    return names;
}

std::optional<RelayRoom::ConnectionId> RelayRoom::Host() const {
    for (const Member& m : members_)
        if (m.present) return m.connection;
    if (!lobby_.empty()) return lobby_.front().connection;
    return std::nullopt;
}

void RelayRoom::TellLobby() {
    const std::vector<std::string> names = Names();
    const std::size_t racers = names.size() - lobby_.size();
    for (std::size_t i = 0; i < lobby_.size(); ++i)
        outbox_(lobby_[i].connection,
                RoomJoined{code_, players_, sceneIndex_, names,
                           static_cast<std::uint8_t>(racers + i), racing_});
}

void RelayRoom::ToPresent(const ServerMessage& message) {
    for (const Member& m : members_)
        if (m.present) outbox_(m.connection, message);
}

void RelayRoom::Record(const ServerMessage& message) {
    history_.push_back(message);
    ToPresent(message);
}

RelayRoom::JoinResult RelayRoom::Join(ConnectionId connection, std::string name,
                                      Clock::time_point now) {
    JoinResult result;
    std::uint8_t mine = 0;
    const Member* already = Find(connection, &mine);
    // A racer that asks again believes its race is no longer the room's (it
    // heard of its absence late, after it was back): it gets the race anew,
    // as one that was absent.
    if (already && already->present && racing_ && already->name == name)
        MarkAbsent(mine, now, true, false);
    if ((already && already->present) ||
        std::any_of(lobby_.begin(), lobby_.end(),
                    [&](const Waiter& w) { return w.connection == connection; })) {
        result.refused = "already in room " + code_;
        return result;
    }
    if (racing_) {
        // Names may repeat: the slot this very connection had comes first.
        std::vector<std::size_t> order;
        for (std::size_t slot = 0; slot < members_.size(); ++slot)
            if (members_[slot].bound && members_[slot].connection == connection)
                order.push_back(slot);
        for (std::size_t slot = 0; slot < members_.size(); ++slot)
            if (order.empty() || order.front() != slot) order.push_back(slot);
        for (const std::size_t slot : order) {
            Member& m = members_[slot];
            if (m.present || m.name != name) continue;
            if (m.outOfStep) {
                result.refused = name + " left room " + code_ +
                                 "'s race out of step with the others; join its next race";
                return result;
            }
            if (now - m.absentSince > std::chrono::milliseconds(settings_.rejoinWindowMs) ||
                m.log.overflowed())
                continue;  // too late to catch up: a newcomer for the next race
            if (m.bound && m.connection != connection) result.replaced = m.connection;
            Rejoin(static_cast<std::uint8_t>(slot), connection, now);
            result.rejoined = true;
            return result;
        }
    }
    if (Names().size() >= players_) {
        result.refused = racing_ ? "room " + code_ + " is racing with all " +
                                       std::to_string(players_) + " places taken"
                                 : "room " + code_ + " is full";
        return result;
    }
    lobby_.push_back({connection, std::move(name)});
    TellLobby();
    return result;
}

std::optional<std::string> RelayRoom::RequestStart(ConnectionId from, std::uint64_t seed,
                                                   Clock::time_point now) {
    const std::vector<std::string> names = Names();
    if (Host() != from) {
        return names.empty() ? "not in room " + code_
                             : "only " + names.front() + ", the room's host, can start its race";
    }
    if (names.size() < RoomLimits::kMinPlayers)
        return "a race needs " + std::to_string(RoomLimits::kMinPlayers) +
               " players: wait for someone to join room " + code_;
    Start(seed, now);
    return std::nullopt;
}

void RelayRoom::Start(std::uint64_t seed, Clock::time_point now) {
    std::vector<Member> racers;
    auto seat = [&](ConnectionId connection, std::string name) {
        Member m{connection, true, std::move(name), true, false, 0, 0, now, now,
                 PressLog(settings_.maxLogFrames)};
        racers.push_back(std::move(m));
    };
    for (Member& m : members_)
        if (m.present) seat(m.connection, std::move(m.name));
    for (Waiter& w : lobby_) seat(w.connection, std::move(w.name));
    lobby_.clear();
    members_ = std::move(racers);
    racing_ = true;
    ++races_;
    history_.clear();
    jury_.Clear();
    delay_ = settings_.initialDelay;
    lastDelayChange_ = now;
    lastChangeFrom_ = 0;
    std::vector<std::string> names;
    for (const Member& m : members_) names.push_back(m.name);
    start_ = RaceStart{code_, sceneIndex_, seed, static_cast<std::uint8_t>(members_.size()), 0,
                       names, delay_, 0};
    for (std::size_t slot = 0; slot < members_.size(); ++slot) {
        RaceStart mine = start_;
        mine.yourSlot = static_cast<std::uint8_t>(slot);
        outbox_(members_[slot].connection, mine);
    }
}

void RelayRoom::Leave(ConnectionId connection, Clock::time_point now) {
    for (std::size_t i = 0; i < lobby_.size(); ++i) {
        if (lobby_[i].connection != connection) continue;
        lobby_.erase(lobby_.begin() + static_cast<std::ptrdiff_t>(i));
        TellLobby();
        return;
    }
    std::uint8_t slot = 0;
    Member* member = Find(connection, &slot);
    if (!member) return;
    member->bound = false;
    if (member->present) MarkAbsent(slot, now);
}

void RelayRoom::MarkAbsent(std::uint8_t slot, Clock::time_point now, bool judge,
                           bool tellItself) {
    lastTick_ = std::max(lastTick_, now);
    Member& m = members_[slot];
    // Told to the absent one too, while it still listens: the race it runs
    // is no longer the room's, and it must rejoin to race on.
    const PlayerLeft left{slot, m.through + 1, m.presses};
    if (m.bound && tellItself) outbox_(m.connection, left);
    m.present = false;
    m.absentSince = now;
    Record(left);
    // Its hashes no longer count: frames that waited only for it are judged.
    if (judge) JudgeHashes(now);
}

void RelayRoom::Rejoin(std::uint8_t slot, ConnectionId connection, Clock::time_point now) {
    Member& back = members_[slot];
    // Late enough that every machine hears of it before it runs that far,
    // as a delay change is.
    std::uint64_t latest = 0;
    for (const Member& m : members_) latest = std::max(latest, m.through);
    const std::uint64_t from =
        std::max(latest + delay_ + settings_.delayChangeLeadFrames, back.through + 1);
    // The frames it was away count as no press, on the server as everywhere.
    const std::uint64_t shift = from - 1 - back.through;
    back.presses = shift < 64 ? back.presses << shift : 0;
    back.through = from - 1;
    back.log.Extend(back.through, back.presses);
    back.connection = connection;
    back.bound = true;
    back.lastHeard = now;

    RaceStart again = start_;
    again.yourSlot = slot;
    again.rejoinFrame = from;
    outbox_(connection, again);
    for (const ServerMessage& message : history_) outbox_(connection, message);
    for (std::size_t s = 0; s < members_.size(); ++s)
        for (const InputLog& log : members_[s].log.Messages(static_cast<std::uint8_t>(s)))
            outbox_(connection, log);
    back.present = true;
    Record(PlayerBack{slot, from});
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
    m->log.Extend(m->through, m->presses);
    // Always the newest the server knows: a repeat from a waiting sender
    // also repairs a relayed packet that was lost on the way out.
    const SlotInputs newest{slot, m->through, m->presses};
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (i != slot && members_[i].present) outbox_(members_[i].connection, newest);
    return Verdict::kRelayed;
}

std::uint8_t RelayRoom::RacingMask() const {
    std::uint8_t mask = 0;
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].present) mask |= static_cast<std::uint8_t>(1u << i);
    return mask;
}

RelayRoom::Verdict RelayRoom::OnHash(ConnectionId from, const StateHash& hash,
                                     Clock::time_point now) {
    std::uint8_t slot = 0;
    Member* m = Find(from, &slot);
    if (!m || !racing_ || !m->present) return Verdict::kIgnored;
    if (hash.slot != slot) return Verdict::kRefused;
    if (hash.frame > m->through + settings_.maxFramesAhead) return Verdict::kRefused;
    jury_.Note(slot, hash.frame, hash.hash);
    JudgeHashes(now);
    return Verdict::kRelayed;
}

void RelayRoom::JudgeHashes(Clock::time_point now) {
    for (const HashJury::Verdict& verdict : jury_.Judge(RacingMask())) {
        const OutOfStep told{verdict.frame, verdict.outOfStep, verdict.noMajority};
        for (std::size_t slot = 0; slot < members_.size(); ++slot) {
            Member& m = members_[slot];
            if (!m.present || !((verdict.outOfStep >> slot) & 1u)) continue;
            outbox_(m.connection, told);
            m.outOfStep = true;
        }
        if (verdict.noMajority) {
            // Nobody to trust: the room's race ends on every machine.
            for (Member& m : members_) m.present = false;
            racing_ = false;
            return;
        }
        // The rest race on without them, as without anyone who left.
        for (std::size_t slot = 0; slot < members_.size(); ++slot)
            if (members_[slot].present && members_[slot].outOfStep)
                MarkAbsent(static_cast<std::uint8_t>(slot), now, false);
    }
}

std::vector<RelayRoom::ConnectionId> RelayRoom::ExpireLobby(Clock::time_point now) {
    std::vector<ConnectionId> expired;
    const auto limit = std::chrono::milliseconds(settings_.lobbyTimeoutMs);
    if (racing_ || races_ > 0 || now - opened_ < limit) return expired;
    const std::uint32_t ms = settings_.lobbyTimeoutMs;
    const std::string wait = ms % 60000 == 0  ? std::to_string(ms / 60000) + " min"
                             : ms % 1000 == 0 ? std::to_string(ms / 1000) + " s"
                                              : std::to_string(ms) + " ms";
    const Refused why{"room " + code_ + " was not full after " + wait + " and closed"};
    for (const Waiter& w : lobby_) {
        outbox_(w.connection, why);
        expired.push_back(w.connection);
    }
    lobby_.clear();
    return expired;
}

RelayRoom::Closing RelayRoom::Tick(Clock::time_point now, const RoundTripOf& roundTrip) {
    lastTick_ = std::max(lastTick_, now);
    Closing closing;
    if (!racing_) return closing;
    const auto silence = std::chrono::milliseconds(settings_.absentAfterMs);
    const auto window = std::chrono::milliseconds(settings_.rejoinWindowMs);
    for (std::size_t slot = 0; slot < members_.size(); ++slot) {
        Member& m = members_[slot];
        if (m.present && now - m.lastHeard >= silence) {
            MarkAbsent(static_cast<std::uint8_t>(slot), now);
        } else if (!m.present && m.bound && now - m.absentSince > window) {
            m.bound = false;
            closing.absentTooLong.push_back(m.connection);
        }
    }
    ConsiderDelay(now, roundTrip);
    return closing;
}

std::uint64_t RelayRoom::raceFrames() const {
    std::uint64_t latest = 0;
    for (const Member& m : members_) latest = std::max(latest, m.through);
    return latest;
}

std::vector<std::string> RelayRoom::RacerNames() const {
    std::vector<std::string> names;
    for (const Member& m : members_) names.push_back(m.name);
    return names;
}

std::size_t RelayRoom::absentRacers() const {
    return static_cast<std::size_t>(
        std::count_if(members_.begin(), members_.end(), [](const Member& m) { return !m.present; }));
}

std::size_t RelayRoom::people() const {
    return Names().size();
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
    Record(DelayChange{from, wanted});
    delay_ = wanted;
    lastDelayChange_ = now;
    lastChangeFrom_ = from;
}

}  // namespace lapout
