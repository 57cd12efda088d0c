/*
 * Folds a world's runners and the referee's counters into one 64-bit number. Each value goes
 * through the small hasher below, which feeds its bytes in a fixed order, so the sequence of
 * runners and fields is part of the result. Machines that compare hashes must therefore add the
 * same fields in the same order.
 */
#include "online/RaceStateHash.h"

#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "race/PlaceManager.h"
#include "runner/CharacterMovement.h"

namespace lapout {

namespace {

// FNV-1a 64, as scene fingerprints use.
class Fnv {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 1099511628211ull;
        }
    }
    void Float(float f) {
        std::uint32_t bits = 0;
        // Copies the raw bits, so 0.0 and -0.0 hash differently although they compare equal.
        std::memcpy(&bits, &f, sizeof bits);
        Int(bits);
    }
    void Int(std::uint64_t v) {
        // Little-endian whatever the host, so every machine hashes alike.
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(b, sizeof b);
    }
    void Text(const std::string& s) {
        // The length goes in first to keep neighbouring texts apart: "ab" then "c" hashes
        // differently from "a" then "bc".
        Int(s.size());
        Bytes(s.data(), s.size());
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t RaceStateHash::Of(const World& world) {
    Fnv h;
    for (const CharacterMovement* runner : world.FindAll<CharacterMovement>(true)) {
        const GameObject& o = runner->gameObject();
        h.Text(o.Name());
        const Vec3 p = o.Position();
        const Vec3 v = runner->Velocity();
        for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) h.Float(f);
        h.Int(static_cast<std::uint32_t>(runner->JumpsLeft()));
        h.Int(runner->IsFrozen() ? 1 : 0);
    }
    // The referee is reached through a static handle and may belong to another world; its counters
    // count only for its own.
    if (const PlaceManager* referee = PlaceManager::instance.Get();
        referee != nullptr && &referee->world() == &world) {
        h.Int(static_cast<std::uint32_t>(referee->numPass));
        h.Int(static_cast<std::uint32_t>(referee->CurrentLap()));
        h.Int(referee->playersList.size());
    }
    return h.Value();
}

}  // namespace lapout
