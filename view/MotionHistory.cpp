#include "view/MotionHistory.h"

#include <cmath>

#include "platform/core/World.h"

namespace lapout {

std::uint64_t MotionHistory::Key(const GameObject& object) {
    return (static_cast<std::uint64_t>(object.Id().generation) << 32) | object.Id().index;
}

void MotionHistory::Capture(const World& world) {
    previous_.swap(current_);
    current_.clear();
    for (const GameObject* o : world.Objects()) current_[Key(*o)] = o->Position();
}

void MotionHistory::Clear() {
    previous_.clear();
    current_.clear();
}

Vec3 MotionHistory::Position(const GameObject& object, float alpha) const {
    const Vec3 now = object.Position();
    const auto before = previous_.find(Key(object));
    const auto last = current_.find(Key(object));
    if (before == previous_.end() || last == current_.end()) return now;
    const Vec3 a = before->second;
    const Vec3 b = last->second;
    const Vec3 d = b - a;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kMaxBlendDistance) return now;
    return a + d * alpha;
}

}  // namespace lapout
