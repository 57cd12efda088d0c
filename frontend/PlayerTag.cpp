/*
 * Builds the tag's words from the race status, or a bare "You" when there is no place to tell.
 */
#include "frontend/PlayerTag.h"

#include "platform/core/World.h"
#include "race/RaceStatus.h"
#include "race/ResultPanel.h"

namespace lapout {

std::string PlayerTag::Text(const World& world) {
    const RaceStatus* status = RaceStatus::instance.Get();
    // A status that belongs to another world would give a place from the wrong race.
    if (status == nullptr || &status->world() != &world || status->HumanPlace() <= 0)
        return "You";
    return "You \u00b7 " + ResultPanel::Ordinal(status->HumanPlace());
}

}  // namespace lapout
