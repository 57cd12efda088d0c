/*
 * Fills one leaderboard row, skipping a label that is absent, so either can be left out.
 */
#include "hud/UI_LeaderPanel.h"

#include "platform/ui/UILabel.h"

namespace lapout {

void UI_LeaderPanel::UpdateStatus(std::int32_t placeNumber, const std::string& name) {
    if (UILabel* label = place.Get()) label->SetText(std::to_string(placeNumber) + ".");
    if (UILabel* label = playerName.Get()) label->SetText(name);
}

}  // namespace lapout
