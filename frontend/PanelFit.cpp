#include "frontend/PanelFit.h"

#include <algorithm>

#include "frontend/WidgetCover.h"
#include "frontend/WidgetTree.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIList.h"

namespace lapout {

namespace {

// Below a panel's last control it keeps at most this much of its own room
// (canvas pixels), so a panel grown around its controls still fits.
constexpr float kMostPanelFoot = 20.0f;

using Tree = WidgetTree;

}  // namespace

// Upright, a panel takes the middle of the screen at its full width, before
// its controls grow into the room that gives them.
void PanelFit::Centre(std::vector<WidgetView>& views) const {
    if (!(canvas_.height > canvas_.width)) return;
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) ||
            !Tree::IsPanel(views, panel))
            continue;
        Tree::MoveTree(views, panel.object,
                       0.5f * (canvas_.width - panel.rect.width) - panel.rect.x, 0.0f);
        panel.rect.x = margin;
        panel.rect.width = canvas_.width - 2.0f * margin;
    }
}

// A panel keeps its controls and labels on it, grown wider than it, and
// stays on the canvas sideways.
void PanelFit::Across(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) ||
            !Tree::IsPanel(views, panel))
            continue;
        const GameObject* root = panel.object;
        float left = panel.rect.x, right = Tree::Right(panel.rect);
        for (const WidgetView& v : views) {
            if (v.object == root || !Tree::Under(v.object, root)) continue;
            if (Tree::IsControl(v) || v.label != nullptr) {
                left = std::min(left, v.rect.x - margin);
                right = std::max(right, Tree::Right(v.rect) + margin);
            }
        }
        panel.rect.x = left;
        panel.rect.width = right - left;
        const float beyond = Tree::Right(panel.rect) - (canvas_.width - margin);
        if (beyond > 0.0f)
            Tree::MoveTree(views, root, -std::max(0.0f, std::min(beyond, panel.rect.x - margin)),
                           0.0f);
        if (panel.rect.x < 0.0f) Tree::MoveTree(views, root, -panel.rect.x, 0.0f);
    }
}

// A panel keeps what it shows on it, down to its foot, and stays on the
// canvas above the ad banner's band.
void PanelFit::Around(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) ||
            !Tree::IsPanel(views, panel))
            continue;
        const GameObject* root = panel.object;
        float lowest = panel.rect.y;
        for (const WidgetView& v : views) {
            if (v.object != root && Tree::Under(v.object, root))
                lowest = std::max(lowest, Tree::Bottom(v.rect));
        }
        // What the design left below the controls, and the room the growth took.
        const float foot =
            std::min(kMostPanelFoot, std::max(0.0f, Tree::Bottom(panel.rect) - lowest));
        panel.rect.height = std::max(panel.rect.height, lowest + foot - panel.rect.y);
        // Clear of the ad banner's band at the bottom, as the design is.
        const float limit = canvas_.height - std::max({margin, ScreenSizing::kBannerHeight,
                                                       ToCanvas(rules_.leastBannerPx)});
        const float over = Tree::Bottom(panel.rect) - limit;
        if (over > 0.0f)
            Tree::MoveTree(views, root, 0.0f,
                           -std::max(0.0f, std::min(over, panel.rect.y - margin)));
        CloseUp(views, panel, Tree::Bottom(panel.rect) - limit);
    }
}

// Still too low: the panel closes up the gaps between what it shows, the
// widest first, until it ends `over` higher, keeping the least room between
// controls between any two things and its margin at its top and foot. It
// never scrolls. What overlaps moves as one.
void PanelFit::CloseUp(std::vector<WidgetView>& views, WidgetView& panel, float over) const {
    if (over <= 0.0f) return;
    const GameObject* root = panel.object;
    std::vector<WidgetView*> inside;
    for (WidgetView& v : views) {
        // What shows nothing (a label with no text now) keeps no room.
        const bool shows = v.image || v.label != nullptr || Tree::IsControl(v) ||
                           v.object->GetComponent<UIList>() != nullptr;
        if (v.object != root && Tree::Under(v.object, root) && shows) inside.push_back(&v);
    }
    if (inside.empty()) return;
    std::stable_sort(inside.begin(), inside.end(), [](const WidgetView* a, const WidgetView* b) {
        return a->rect.y < b->rect.y;
    });
    // Bands of the panel's height that something takes, and the gaps above
    // each band and below the last.
    struct Band {
        float top, bottom, gapAbove, least;
    };
    std::vector<Band> bands;
    std::vector<std::size_t> bandOf(inside.size());
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const CanvasRect& r = inside[i]->rect;
        if (bands.empty() || r.y >= bands.back().bottom) {
            const float above = bands.empty() ? panel.rect.y : bands.back().bottom;
            bands.push_back({r.y, Tree::Bottom(r), r.y - above,
                             bands.empty() ? margin : ToCanvas(rules_.targetGapPx)});
        } else {
            bands.back().bottom = std::max(bands.back().bottom, Tree::Bottom(r));
        }
        bandOf[i] = bands.size() - 1;
    }
    std::vector<float> gaps, least;
    for (const Band& b : bands) {
        gaps.push_back(b.gapAbove);
        least.push_back(b.least);
    }
    gaps.push_back(Tree::Bottom(panel.rect) - bands.back().bottom);
    least.push_back(margin);
    // The level the gaps close to: every gap wider than it gives up the rest.
    auto given = [&](float level) {
        float sum = 0.0f;
        for (std::size_t g = 0; g < gaps.size(); ++g)
            sum += std::max(0.0f, gaps[g] - std::max(level, least[g]));
        return sum;
    };
    float low = 0.0f, high = *std::max_element(gaps.begin(), gaps.end());
    for (int step = 0; step < 40 && given(low) > over; ++step) {
        const float mid = 0.5f * (low + high);
        (given(mid) > over ? low : high) = mid;
    }
    const float level = given(low) > over ? high : low;
    std::vector<float> lift(bands.size(), 0.0f);
    float total = 0.0f;
    for (std::size_t g = 0; g < bands.size(); ++g) {
        total += std::max(0.0f, gaps[g] - std::max(level, least[g]));
        lift[g] = total;
    }
    total += std::max(0.0f, gaps.back() - std::max(level, least.back()));
    for (std::size_t i = 0; i < inside.size(); ++i) inside[i]->rect.y -= lift[bandOf[i]];
    panel.rect.height -= total;
}

}  // namespace lapout
