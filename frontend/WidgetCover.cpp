/*
 * Works out how opaque an image draws and how many widgets it shuts off from presses. CoveredCount
 * tests position and fill first, then Opacity, which scales by FadeCover's progress for a fade and
 * otherwise uses the colour's alpha.
 */
#include "frontend/WidgetCover.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIImage.h"

namespace lapout {

namespace {

// Below this an image is as good as clear: the controls under it stay live.
constexpr float kSeeThrough = 0.01f;

}  // namespace

std::optional<float> WidgetCover::FadeCover(const GameObject& object) {
    const auto* animator = object.GetComponent<Animator>();
    if (animator == nullptr) return std::nullopt;
    for (const Animator::Clip& clip : animator->clips) {
        if (clip.startTrigger != "Fade") continue;
        // Half a second into a two-second clip gives 0.25; a negative time means it is not
        // playing, and the trigger count then tells finished from never started.
        const float t = animator->ClipTime(clip.name);
        if (t >= 0.0f) return clip.length > 0.0f ? std::clamp(t / clip.length, 0.0f, 1.0f) : 1.0f;
        return animator->TriggerCount("Fade") > 0 ? 1.0f : 0.0f;
    }
    return std::nullopt;
}

float WidgetCover::Opacity(const GameObject& object, const UIImage& image) {
    const float alpha = std::clamp(image.GetColor().a, 0.0f, 1.0f);
    const std::optional<float> cover = FadeCover(object);
    if (!cover) return alpha;
    // At half cover a clear colour gives 0.5, and one with alpha 0.8 gives 0.4.
    return *cover * (alpha > 0.0f ? alpha : 1.0f);
}

bool WidgetCover::CoversCanvas(const CanvasRect& r, float canvasWidth, float canvasHeight) {
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= canvasWidth &&
           r.y + r.height >= canvasHeight;
}

std::size_t WidgetCover::CoveredCount(const std::vector<PlacedWidget>& widgets, float canvasWidth,
                                      float canvasHeight) {
    // Searches from the topmost widget down; the index found equals the number of widgets drawn
    // before it.
    for (std::size_t i = widgets.size(); i-- > 0;) {
        const auto* image = widgets[i].object->GetComponent<UIImage>();
        if (image == nullptr || !CoversCanvas(widgets[i].rect, canvasWidth, canvasHeight) || image->FillAmount() <= 0.0f)
            continue;
        if (Opacity(*widgets[i].object, *image) > kSeeThrough) return i;
    }
    return 0;
}

}  // namespace lapout
