#include "frontend/PlayerTag.h"

#include "platform/core/World.h"
#include "race/RaceStatus.h"

namespace lapout {

std::string PlayerTag::Text(const World& world) {
    const RaceStatus* status = RaceStatus::instance.Get();
    if (status == nullptr || &status->world() != &world || status->HumanPlace() <= 0)
        return "You";
    return "You \u00b7 " + RaceStatus::Ordinal(status->HumanPlace());
}

}  // namespace lapout
