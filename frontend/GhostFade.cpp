/*
 * Works out when the ghost starts to fade, how strong it is and its time label.
 */
#include "frontend/GhostFade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/World.h"
#include "race/GameManager.h"

namespace lapout {

bool GhostFade::RaceDecided(const World& live) {
    const GameManager* match = GameManager::instance.Get();
    // A manager that belongs to another world says nothing about this race.
    if (match == nullptr || &match->world() != &live) return false;
    const RaceResult& race = match->Result();
    return race.humanOut || race.phase == RacePhase::Won || race.phase == RacePhase::Over;
}

float GhostFade::Opacity(float sinceDecided) {
    return std::clamp(1.0f - sinceDecided / kSeconds, 0.0f, 1.0f);
}

std::string GhostFade::Tag(double seconds) {
    // Rounding to tenths before splitting lets carries through: 59.96 becomes 600 tenths, shown as
    // 1:00.0.
    const long tenths = std::lround(std::max(seconds, 0.0) * 10.0);
    char text[32];
    std::snprintf(text, sizeof text, "Best %ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60,
                  tenths % 10);
    return text;
}

}  // namespace lapout
