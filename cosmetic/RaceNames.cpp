#include "cosmetic/RaceNames.h"

#include "platform/core/Random.h"

namespace lapout {

RaceNames::Drawn RaceNames::Draw(Random& random, const std::vector<std::string>& names) {
    std::vector<const std::string*> free;
    std::unordered_set<std::string> listed;
    for (const std::string& name : names) {
        if (!Taken(name) && listed.insert(name).second) free.push_back(&name);
    }
    Drawn drawn;
    if (!free.empty()) {
        drawn.pick = random.Range(0, static_cast<std::int32_t>(free.size()));
        drawn.name = *free[static_cast<std::size_t>(drawn.pick)];
    } else {
        // Every listed name is in use (or the list is empty): one draw all the
        // same, so the draws after it stay where they were.
        drawn.pick = random.Range(0, static_cast<std::int32_t>(names.size()));
        if (names.empty()) return drawn;
        const std::string& base = names[static_cast<std::size_t>(drawn.pick)];
        for (int n = 2;; ++n) {
            drawn.name = base + " " + std::to_string(n);
            if (!Taken(drawn.name)) break;
        }
    }
    Take(drawn.name);
    return drawn;
}

}  // namespace lapout
