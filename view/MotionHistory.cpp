#include "view/MotionHistory.h"

#include <cmath>

#include "platform/core/World.h"

namespace lapout {

std::uint64_t MotionHistory::Key(const GameObject& object) {
    return Key(object.Id());
}

namespace {

// What is left of a correction's offset after one logic frame at 60 Hz: a
// twentieth (e^-3) after MotionHistory::kCorrectionSeconds.
const float kOffsetKeptPerFrame =
    std::exp(-3.0f / (60.0f * MotionHistory::kCorrectionSeconds));
constexpr float kOffsetGone = 1e-3f;  // world units: below this it is dropped

}  // namespace

void MotionHistory::Capture(const World& world) {
    previous_.swap(current_);
    current_.clear();
    for (const GameObject* o : world.Objects()) current_[Key(*o)] = o->Position();
    for (auto it = offsets_.begin(); it != offsets_.end();) {
        it->second = it->second * kOffsetKeptPerFrame;
        const Vec3 o = it->second;
        if (current_.count(it->first) == 0 || std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z) < kOffsetGone) {
            it = offsets_.erase(it);
        } else {
            ++it;
        }
    }
}

void MotionHistory::Clear() {
    previous_.clear();
    current_.clear();
    offsets_.clear();
}

void MotionHistory::Correct(std::uint64_t key, Vec3 drawnMinusTrue) {
    // The frames already captured move with the object, so the blend
    // between them runs in the true race and the offset alone slides.
    for (auto* frames : {&previous_, &current_}) {
        if (auto it = frames->find(key); it != frames->end()) it->second = it->second - drawnMinusTrue;
    }
    offsets_[key] = offsets_[key] + drawnMinusTrue;
}

Vec3 MotionHistory::Position(const GameObject& object, float alpha) const {
    const std::uint64_t key = Key(object);
    const auto offset = offsets_.find(key);
    const Vec3 shift = offset == offsets_.end() ? Vec3{} : offset->second;
    const Vec3 now = object.Position() + shift;
    const auto before = previous_.find(key);
    const auto last = current_.find(key);
    if (before == previous_.end() || last == current_.end()) return now;
    const Vec3 a = before->second;
    const Vec3 b = last->second;
    const Vec3 d = b - a;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kMaxBlendDistance) return now;
    return a + d * alpha + shift;
}

}  // namespace lapout
