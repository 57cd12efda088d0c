#include "frontend/RunnerTags.h"

#include <algorithm>

#include "frontend/PlayerTag.h"
#include "online/RoomRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "runner/CharacterMovement.h"
#include "view/Mat4.h"
#include "view/MotionHistory.h"

namespace lapout {

namespace {

// Above the runner's centre, clear of its head, and below it, at its feet,
// in world units.
constexpr float kTagAboveCentre = 0.9f;
constexpr float kTagBelowCentre = 0.55f;

bool Overlaps(const CanvasRect& a, const CanvasRect& b, float gap) {
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}

// The box and its arrow together.
CanvasRect Extent(const RunnerTag& tag) {
    const float top = std::min(tag.box.y, tag.tipY);
    const float bottom = std::max(tag.box.y + tag.box.height, tag.tipY);
    return {tag.box.x, top, tag.box.width, bottom - top};
}

// The tag with its arrow's tip at `tipY`, the box above the tip.
void SetTip(RunnerTag& tag, float tipY, float arrow) {
    tag.tipY = tipY;
    tag.box.y = tipY - arrow - tag.box.height;
}

bool OverlapsAny(const CanvasRect& extent, const std::vector<CanvasRect>& boxes, float gap) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const CanvasRect& b) { return Overlaps(extent, b, gap); });
}

}  // namespace

RunnerTag RunnerTags::Place(std::string text, bool player, float x, float headY, float feetY,
                            float textWidth, const ScreenControls& screen, const Style& style) {
    const float y = headY;
    RunnerTag tag;
    tag.text = std::move(text);
    tag.player = player;
    tag.box.width = textWidth + 2.0f * style.padX;
    tag.box.height = style.textPixels + 2.0f * style.padY;
    const float w = screen.screenWidth, h = screen.screenHeight;
    const float highestTip = style.margin + tag.box.height + style.arrow;
    const float lowestTip = std::max(highestTip, h - style.margin);
    SetTip(tag, std::clamp(y, highestTip, lowestTip), style.arrow);
    tag.box.x = std::clamp(x - 0.5f * tag.box.width, style.margin,
                           std::max(style.margin, w - style.margin - tag.box.width));
    tag.tipX = std::clamp(x, tag.box.x + style.arrow, tag.box.x + tag.box.width - style.arrow);

    // Off the controls: each move is off one control, and a control is left
    // behind for good, so this ends; controls stacked close above one
    // another are passed one by one.
    for (std::size_t tries = 0; tries <= screen.controls.size(); ++tries) {
        const auto hit = std::find_if(
            screen.controls.begin(), screen.controls.end(),
            [&](const CanvasRect& c) { return Overlaps(Extent(tag), c, style.gap); });
        if (hit == screen.controls.end()) break;
        const float aboveTip = hit->y - style.gap;
        if (aboveTip >= highestTip) {
            SetTip(tag, aboveTip, style.arrow);
        } else {
            // No room above (a control along the top): the tag goes under it.
            tag.box.y = hit->y + hit->height + style.gap;
            tag.tipY = tag.box.y + tag.box.height + style.arrow;
        }
    }
    if (!OverlapsAny(Extent(tag), screen.labels, 0.0f)) return tag;
    // Over words: under the feet, if nothing is there and it fits.
    RunnerTag under = tag;
    under.below = true;
    under.tipX = std::clamp(x, tag.box.x + style.arrow, tag.box.x + tag.box.width - style.arrow);
    under.tipY = feetY + style.gap;
    under.box.y = under.tipY + style.arrow;
    const bool fits = under.tipY >= style.margin &&
                      under.box.y + under.box.height <= screen.screenHeight - style.margin;
    if (fits && !OverlapsAny(Extent(under), screen.controls, style.gap) &&
        !OverlapsAny(Extent(under), screen.labels, 0.0f))
        return under;
    return tag;
}

std::vector<RunnerTag> RunnerTags::Of(const World& world, const MotionHistory& motion,
                                      const Mat4& viewProjection, float alpha,
                                      const ScreenControls& screen, const Style& style,
                                      const Measure& measure) {
    std::vector<RunnerTag> tags;
    const Mat4& m = viewProjection;
    auto add = [&](const GameObject& runner, std::string text, bool player) {
        const Vec3 centre = motion.Position(runner, alpha);
        const auto project = [&](Vec3 p, float& x, float& y) {
            const float cx = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
            const float cy = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
            const float cw = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
            if (cw <= 0.0f) return false;  // behind the camera
            x = (cx / cw * 0.5f + 0.5f) * screen.screenWidth;
            y = (0.5f - cy / cw * 0.5f) * screen.screenHeight;
            return true;
        };
        float x = 0.0f, headY = 0.0f, feetX = 0.0f, feetY = 0.0f;
        if (!project(centre + Vec3{0.0f, kTagAboveCentre, 0.0f}, x, headY) ||
            !project(centre - Vec3{0.0f, kTagBelowCentre, 0.0f}, feetX, feetY))
            return;
        const float width = measure(text);
        tags.push_back(Place(std::move(text), player, x, headY, feetY, width, screen, style));
    };
    const GameObject* human = world.FindWithTag("Player");
    if (human != nullptr && human->GetComponent<CharacterMovement>() != nullptr)
        add(*human, PlayerTag::Text(world), true);
    // Friends' runners in an online race, drawn before the player's own
    // would be covered by them: the player's tag comes last, on top.
    for (const RoomRunner* seat : world.FindAll<RoomRunner>()) {
        const GameObject& runner = seat->gameObject();
        if (&runner == human || runner.GetComponent<CharacterMovement>() == nullptr) continue;
        add(runner, runner.Name(), false);
    }
    if (!tags.empty() && tags.front().player) std::rotate(tags.begin(), tags.begin() + 1, tags.end());
    return tags;
}

}  // namespace lapout
