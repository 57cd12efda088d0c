#include "frontend/ScreenSizing.h"

#include <algorithm>
#include <cmath>

#include "frontend/WidgetCover.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"
#include "platform/ui/Utf8.h"

namespace lapout {

namespace {

// The design canvas's long side, in canvas pixels.
constexpr float kLongSide = 1280.0f;
// Below a panel's last control it keeps at most this much of its own room
// (canvas pixels), so a panel grown around its controls still fits.
constexpr float kMostPanelFoot = 20.0f;
// A line's width per character, in ems, for the sans-serif fonts the
// frontends draw with: enough for DejaVu Sans, the widest of them.
constexpr float kEmPerCharacter = 0.62f;
// A line of text takes this many times its size in height.
constexpr float kLineHeight = 1.2f;

bool IsControl(const WidgetView& v) {
    return v.button != nullptr || v.field != nullptr;
}

bool Under(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

float Right(const CanvasRect& r) {
    return r.x + r.width;
}

float Bottom(const CanvasRect& r) {
    return r.y + r.height;
}

// Whether two rectangles come closer than `gap` on both axes.
bool Near(const CanvasRect& a, const CanvasRect& b, float gap) {
    return a.x < Right(b) + gap && b.x < Right(a) + gap && a.y < Bottom(b) + gap &&
           b.y < Bottom(a) + gap;
}

void MoveTree(std::vector<WidgetView>& views, const GameObject* root, float dx, float dy) {
    for (WidgetView& v : views) {
        if (!Under(v.object, root)) continue;
        v.rect.x += dx;
        v.rect.y += dy;
    }
}

bool HoldsControl(const std::vector<WidgetView>& views, const GameObject* root) {
    return std::any_of(views.begin(), views.end(), [root](const WidgetView& v) {
        return IsControl(v) && v.object != root && Under(v.object, root);
    });
}

// A background with controls on it: the consent dialog's box, the result panel.
bool IsPanel(const std::vector<WidgetView>& views, const WidgetView& v) {
    return v.image && !v.fullCanvas && !IsControl(v) && HoldsControl(views, v.object);
}

}  // namespace

ScreenSizing::Canvas ScreenSizing::CanvasFor(float screenWidth, float screenHeight) {
    const float w = std::max(1.0f, screenWidth);
    const float h = std::max(1.0f, screenHeight);
    const bool upright = h > w;
    const float designWidth = upright ? kShortSide : kLongSide;
    const float designHeight = upright ? kLongSide : kShortSide;
    Canvas canvas;
    canvas.scale = std::max(0.01f, std::min(w / designWidth, h / designHeight));
    canvas.width = std::max(designWidth, w / canvas.scale);
    canvas.height = std::max(designHeight, h / canvas.scale);
    return canvas;
}

ScreenSizing::ScreenSizing(const Canvas& canvas, const SizingRules& rules)
    : canvas_(canvas), rules_(rules) {
    canvas_.scale = std::max(canvas_.scale, 0.01f);
}

float ScreenSizing::TextPixels(const UILabel& label) const {
    const float design = kBodyPixels * std::max(label.fontScale, 0.1f);
    const float least = design >= kBodyPixels ? rules_.bodyTextPx : rules_.leastTextPx;
    return std::max(design, ToCanvas(least));
}

void ScreenSizing::Apply(std::vector<WidgetView>& views) const {
    GrowRows(views);
    CentrePanels(views);
    WidenLabels(views);
    GrowControls(views);
    KeepPanelsAround(views);
    ClearControls(views);
}

// A list's row whose text grew taller than the row grows with it (its
// labels too), and the rows below it move down: standings stay one line each.
void ScreenSizing::GrowRows(std::vector<WidgetView>& views) const {
    for (const WidgetView& list : views) {
        if (list.object->GetComponent<UIList>() == nullptr) continue;
        float pushed = 0.0f;
        for (const ObjectRef& childRef : list.object->Children()) {
            const GameObject* row = childRef.Get();
            if (row == nullptr) continue;
            WidgetView* rowView = nullptr;
            float grow = 0.0f;
            for (WidgetView& v : views) {
                if (v.object == row) rowView = &v;
                if (v.label != nullptr && Under(v.object, row))
                    grow = std::max(grow, kLineHeight * TextPixels(*v.label) - v.rect.height);
            }
            if (rowView == nullptr) continue;
            if (pushed > 0.0f) MoveTree(views, row, 0.0f, pushed);
            if (grow <= 0.0f) continue;
            for (WidgetView& v : views) {
                if (Under(v.object, row)) v.rect.height += grow;
            }
            pushed += grow;
        }
    }
}

// A label whose text grew widens by as much, from the side it is aligned
// to, so a line is never cut where the design had room for it. Where that
// room runs out its words wrap: the label grows taller for the lines, and
// what lies below it on the same panel moves down as far.
void ScreenSizing::WidenLabels(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& v : views) {
        if (v.label == nullptr || IsControl(v)) continue;
        const float pixels = TextPixels(*v.label);
        const float design = kBodyPixels * std::max(v.label->fontScale, 0.1f);
        const float wanted = v.rect.width * pixels / design;
        const float grow = std::min(wanted, canvas_.width) - v.rect.width;
        const WidgetView* parent = nullptr;
        for (const WidgetView& p : views) {
            if (p.object == v.object->Parent()) parent = &p;
        }
        if (grow > 0.0f) {
            CanvasRect wide = v.rect;
            if (v.label->alignment == UILabel::Alignment::Center) wide.x -= 0.5f * grow;
            if (v.label->alignment == UILabel::Alignment::Right) wide.x -= grow;
            wide.width += grow;
            // It stays on what it is drawn on (a band, a row, a panel, inside
            // the panel's margin), or on the canvas, and never gives up room it had.
            CanvasRect room{0.0f, 0.0f, canvas_.width, canvas_.height};
            if (parent != nullptr) room = parent->rect;
            if (parent != nullptr && IsPanel(views, *parent)) {
                room.x += margin;
                room.width -= 2.0f * margin;
            }
            const float left = std::min(v.rect.x, std::max(wide.x, room.x));
            const float right = std::max(Right(v.rect), std::min(Right(wide), Right(room)));
            v.rect.x = left;
            v.rect.width = right - left;
        }
        // Wrapped lines on a panel: taller, and what is below it moves down.
        if (parent == nullptr || !IsPanel(views, *parent) || v.rect.width <= 0.0f) continue;
        const float words = static_cast<float>(Utf8::Length(v.label->Text())) * kEmPerCharacter * pixels;
        const float lines = std::ceil(words / v.rect.width);
        const float taller = lines * kLineHeight * pixels - v.rect.height;
        if (lines < 2.0f || taller <= 0.0f) continue;
        const float bottom = Bottom(v.rect);
        for (WidgetView& o : views) {
            if (o.object != v.object && Under(o.object, parent->object) && o.object != parent->object &&
                o.rect.y >= bottom - 0.5f)
                o.rect.y += taller;
        }
        v.rect.height += taller;
    }
}

// A control too small for a fingertip grows to the least size: wider about
// its middle, taller downwards, so that what stands above it stays clear.
// One that the growth brought too near a control drawn before it moves
// aside, right when that is the shorter way and stays on the canvas, else
// down.
void ScreenSizing::GrowControls(std::vector<WidgetView>& views) const {
    const float least = ToCanvas(rules_.leastTargetPx);
    const float gap = ToCanvas(rules_.targetGapPx);
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < views.size(); ++i) {
        WidgetView& v = views[i];
        if (!IsControl(v)) continue;
        CanvasRect& r = v.rect;
        float leastWidth = least;
        if (v.button != nullptr) {
            const float words = static_cast<float>(Utf8::Length(v.button->label)) *
                                kEmPerCharacter * rules_.bodyTextPx;
            leastWidth = std::max(least, ToCanvas(words + 2.0f * rules_.buttonPaddingPx));
        }
        leastWidth = std::min(leastWidth, canvas_.width);
        if (r.width < leastWidth) {
            r.x -= 0.5f * (leastWidth - r.width);
            r.width = leastWidth;
        }
        r.height = std::max(r.height, least);
        r.x = std::clamp(r.x, 0.0f, std::max(0.0f, canvas_.width - r.width));
        const bool inPanel = std::any_of(views.begin(), views.end(), [&](const WidgetView& p) {
            return p.object != v.object && Under(v.object, p.object) && IsPanel(views, p);
        });
        for (std::size_t j : placed) {
            const CanvasRect& other = views[j].rect;
            if (views[j].underCover != v.underCover || !Near(r, other, gap)) continue;
            const float right = Right(other) + gap - r.x;
            const float down = Bottom(other) + gap - r.y;
            // A panel moves itself back onto the canvas afterwards.
            const bool fits = inPanel || Right(r) + right <= canvas_.width;
            if (right > 0.0f && right < down && fits)
                r.x += right;
            else if (down > 0.0f)
                r.y += down;
        }
        placed.push_back(i);
    }
}

// A panel keeps its controls on it and stays on the canvas.
void ScreenSizing::KeepPanelsAround(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) || !IsPanel(views, panel)) continue;
        const GameObject* root = panel.object;
        float lowest = panel.rect.y;
        float left = panel.rect.x, right = Right(panel.rect);
        for (const WidgetView& v : views) {
            if (v.object == root || !Under(v.object, root)) continue;
            lowest = std::max(lowest, Bottom(v.rect));
            if (IsControl(v) || v.label != nullptr) {
                left = std::min(left, v.rect.x - margin);
                right = std::max(right, Right(v.rect) + margin);
            }
        }
        // Controls grown wider than the panel widen it.
        panel.rect.x = left;
        panel.rect.width = right - left;
        const float beyond = Right(panel.rect) - (canvas_.width - margin);
        if (beyond > 0.0f)
            MoveTree(views, root, -std::max(0.0f, std::min(beyond, panel.rect.x - margin)), 0.0f);
        if (panel.rect.x < 0.0f) MoveTree(views, root, -panel.rect.x, 0.0f);
        // What the design left below the controls, and the room the growth took.
        const float foot = std::min(kMostPanelFoot, std::max(0.0f, Bottom(panel.rect) - lowest));
        panel.rect.height = std::max(panel.rect.height, lowest + foot - panel.rect.y);
        // Clear of the ad banner's band at the bottom, as the design is.
        const float limit = canvas_.height - std::max({margin, kBannerHeight, ToCanvas(rules_.leastBannerPx)});
        const float over = Bottom(panel.rect) - limit;
        if (over > 0.0f)
            MoveTree(views, root, 0.0f, -std::max(0.0f, std::min(over, panel.rect.y - margin)));
        LiftControls(views, panel, Bottom(panel.rect) - limit);
    }
}

// Still too low: the controls at a panel's foot move up into the room the
// panel leaves between them and what it shows above them.
void ScreenSizing::LiftControls(std::vector<WidgetView>& views, WidgetView& panel, float over) const {
    if (over <= 0.0f) return;
    const GameObject* root = panel.object;
    float controlsTop = Bottom(panel.rect);
    for (const WidgetView& v : views) {
        if (IsControl(v) && v.object != root && Under(v.object, root)) controlsTop = std::min(controlsTop, v.rect.y);
    }
    float shown = panel.rect.y;
    for (const WidgetView& v : views) {
        if (v.object == root || !Under(v.object, root) || IsControl(v) || Bottom(v.rect) > controlsTop + 0.5f)
            continue;
        if (v.label != nullptr || v.image) shown = std::max(shown, Bottom(v.rect));
    }
    const float lift = std::min(over, controlsTop - ToCanvas(rules_.targetGapPx) - shown);
    if (lift <= 0.0f) return;
    for (WidgetView& v : views) {
        if (v.object != root && Under(v.object, root) && v.rect.y >= controlsTop - 0.5f) v.rect.y -= lift;
    }
    panel.rect.height -= lift;
}

// Upright, a panel takes the middle of the screen at its full width, before
// its controls grow into the room that gives them.
void ScreenSizing::CentrePanels(std::vector<WidgetView>& views) const {
    if (!(canvas_.height > canvas_.width)) return;
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) || !IsPanel(views, panel)) continue;
        MoveTree(views, panel.object, 0.5f * (canvas_.width - panel.rect.width) - panel.rect.x, 0.0f);
        panel.rect.x = margin;
        panel.rect.width = canvas_.width - 2.0f * margin;
    }
}

// What the growth brought over a control moves clear of it, by the layout's
// own rule for a widget that takes no presses. What lies under a cover (the
// menu behind a dialog's backdrop) takes no presses and is left out.
void ScreenSizing::ClearControls(std::vector<WidgetView>& views) {
    std::vector<PlacedWidget> placed;
    std::vector<std::size_t> from;
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i].underCover) continue;
        placed.push_back({views[i].object, views[i].rect});
        from.push_back(i);
    }
    CanvasLayout::KeepControlsClear(placed);
    for (std::size_t k = 0; k < placed.size(); ++k) views[from[k]].rect = placed[k].rect;
}

}  // namespace lapout
