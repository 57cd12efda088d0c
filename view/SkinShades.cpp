#include "view/SkinShades.h"

#include <iterator>

namespace lapout {

namespace {

bool Same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Darker first: a dark shade of a bright skin keeps its hue best. Four
// runners in one colour are rare; past the list the shades repeat.
constexpr float kShades[] = {0.0f, -0.38f, 0.42f, -0.6f};

}  // namespace

Color SkinShades::Shade(Color skin, int rank) {
    const float s = kShades[rank % static_cast<int>(std::size(kShades))];
    if (s < 0.0f) return {skin.r * (1.0f + s), skin.g * (1.0f + s), skin.b * (1.0f + s), skin.a};
    return {skin.r + (1.0f - skin.r) * s, skin.g + (1.0f - skin.g) * s,
            skin.b + (1.0f - skin.b) * s, skin.a};
}

Color SkinShades::For(std::uint64_t key, Color skin) {
    if (const auto it = given_.find(key); it != given_.end()) return it->second;
    int rank = 0;
    bool found = false;
    for (Worn& w : worn_) {
        if (!Same(w.skin, skin)) continue;
        rank = w.count++;
        found = true;
        break;
    }
    if (!found) worn_.push_back({skin, 1});
    const Color shown = Shade(skin, rank);
    given_.emplace(key, shown);
    return shown;
}

void SkinShades::Clear() {
    given_.clear();
    worn_.clear();
}

}  // namespace lapout
