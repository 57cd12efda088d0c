/*
 * An index outside the table is clamped, so Faster at index 4 and Slower at index 0 stay where
 * they are.
 */
#include "frontend/PlaybackSpeed.h"

#include <iterator>

namespace lapout {

void PlaybackSpeed::Set(int index) {
    const int last = static_cast<int>(std::size(kSteps)) - 1;
    index_ = index < 0 ? 0 : (index > last ? last : index);
}

const char* PlaybackSpeed::Label(int index) {
    // In the order of kSteps; the clamp's 4 is this table's last index.
    static const char* const kLabels[] = {"x0.25", "x0.5", "x1", "x2", "x4"};
    return kLabels[index < 0 ? 0 : (index > 4 ? 4 : index)];
}

}  // namespace lapout
