#include "frontend/ScreenSizing.h"

#include <algorithm>
#include <cmath>

#include "frontend/WidgetCover.h"
#include "hud/UI_PlayerInfo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"

namespace lapout {

namespace {

// The design canvas's long side, in canvas pixels.
constexpr float kLongSide = 1280.0f;
// Below a panel's last control it keeps at most this much of its own room
// (canvas pixels), so a panel grown around its controls still fits.
constexpr float kMostPanelFoot = 20.0f;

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

// A roster's row, which may carry a mark at its right end.
bool CarriesMark(const GameObject* row) {
    return row != nullptr && row->GetComponent<UI_PlayerInfo>() != nullptr;
}

// Inside a list's row: a standing's place or name.
bool InList(const GameObject* object) {
    for (const GameObject* o = object->Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<UIList>() != nullptr) return true;
    }
    return false;
}

bool SameColumn(const CanvasRect& a, const CanvasRect& b) {
    return a.x < Right(b) && b.x < Right(a);
}

// A label grown `taller` at its foot: what it is drawn on grows with it, and
// whatever lies below it in its column of the screen, on the same layer,
// moves down as far, whichever panel it is on.
void PushBelow(std::vector<WidgetView>& views, WidgetView& label, float taller) {
    const float bottom = Bottom(label.rect);
    for (WidgetView& o : views) {
        if (&o == &label || o.fullCanvas || o.underCover != label.underCover) continue;
        if (Under(label.object, o.object)) {
            if (Bottom(o.rect) >= bottom - 0.5f) o.rect.height += taller;
        } else if (o.rect.y >= bottom - 0.5f && SameColumn(o.rect, label.rect)) {
            o.rect.y += taller;
        }
    }
    label.rect.height += taller;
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

ScreenSizing::ScreenSizing(const Canvas& canvas, const SizingRules& rules, TextWidth measure)
    : canvas_(canvas), rules_(rules), measure_(std::move(measure)) {
    canvas_.scale = std::max(canvas_.scale, 0.01f);
    if (!measure_) measure_ = TextWrap::Estimate;
}

float ScreenSizing::TextPixels(const UILabel& label) const {
    const float design = kBodyPixels * std::max(label.fontScale, 0.1f);
    const float least = design >= kBodyPixels ? rules_.bodyTextPx : rules_.leastTextPx;
    return std::max(design, ToCanvas(least));
}

float ScreenSizing::LinesHeight(std::size_t lines, float pixels) {
    if (lines == 0) return 0.0f;
    return pixels * (1.0f + kLineHeight * static_cast<float>(lines - 1));
}

float ScreenSizing::MarkSide(const std::vector<WidgetView>& views, const WidgetView& row) const {
    float line = 0.0f;
    for (const WidgetView& v : views) {
        if (v.label != nullptr && v.object != row.object && Under(v.object, row.object))
            line = std::max(line, kLineHeight * TextPixels(*v.label));
    }
    return line > 0.0f ? std::min(row.rect.height, line) : row.rect.height;
}

std::vector<std::string> ScreenSizing::Lines(const WidgetView& view) const {
    if (view.label == nullptr) return {};
    return TextWrap::Lines(view.label->Text(), view.rect.width, TextPixels(*view.label), measure_);
}

void ScreenSizing::Apply(std::vector<WidgetView>& views) const {
    CentrePanels(views);
    // Controls first: a panel widened for them gives its labels the room;
    // then the labels' widths tell how many lines their words take.
    GrowControls(views);
    KeepPanelsAcross(views);
    WidenLabels(views);
    GrowRows(views);
    WrapLabels(views);
    KeepPanelsAround(views);
    ClearControls(views);
}

// A list's row whose text grew taller than the row grows with it (its
// labels too), a line's height for each line of its words (a long name
// wraps), and the rows below it move down.
// A list that draws nothing of its own is then as tall as its rows, so that
// the room it kept for rows not shown neither pushes nor is pushed.
void ScreenSizing::GrowRows(std::vector<WidgetView>& views) const {
    for (WidgetView& list : views) {
        if (list.object->GetComponent<UIList>() == nullptr) continue;
        float pushed = 0.0f;
        float rowsBottom = list.rect.y;
        for (const ObjectRef& childRef : list.object->Children()) {
            const GameObject* row = childRef.Get();
            if (row == nullptr) continue;
            WidgetView* rowView = nullptr;
            float grow = 0.0f;
            for (WidgetView& v : views) {
                if (v.object == row) rowView = &v;
                if (v.label != nullptr && Under(v.object, row)) {
                    const auto lines = static_cast<float>(std::max<std::size_t>(1, Lines(v).size()));
                    grow = std::max(grow, lines * kLineHeight * TextPixels(*v.label) - v.rect.height);
                }
            }
            if (rowView == nullptr) continue;
            if (pushed > 0.0f) MoveTree(views, row, 0.0f, pushed);
            if (grow > 0.0f) {
                for (WidgetView& v : views) {
                    if (Under(v.object, row)) v.rect.height += grow;
                }
                pushed += grow;
            }
            rowsBottom = std::max(rowsBottom, Bottom(rowView->rect));
        }
        if (!list.image) list.rect.height = rowsBottom - list.rect.y;
    }
}

// A label whose text grew widens by as much, and one whose words need more
// than its width for one line widens as far as they need, from the side it
// is aligned to, so a line is never cut where the design had room for it and
// words wrap only where the room runs out.
void ScreenSizing::WidenLabels(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& v : views) {
        if (v.label == nullptr || IsControl(v)) continue;
        const float pixels = TextPixels(*v.label);
        const float design = kBodyPixels * std::max(v.label->fontScale, 0.1f);
        const WidgetView* parent = nullptr;
        for (const WidgetView& p : views) {
            if (p.object == v.object->Parent()) parent = &p;
        }
        // A roster's name keeps clear of the square its row's mark takes, a
        // line tall, so that a long name's lines never run under the mark.
        if (parent != nullptr && CarriesMark(parent->object)) {
            const float mark = std::max(parent->rect.height, kLineHeight * pixels);
            v.rect.width = std::max(0.0f, std::min(v.rect.width, Right(parent->rect) - mark - v.rect.x));
        }
        const float wanted = std::max(v.rect.width * pixels / design, measure_(v.label->Text(), pixels));
        const float grow = std::min(wanted, canvas_.width) - v.rect.width;
        if (grow <= 0.0f) continue;
        CanvasRect wide = v.rect;
        if (v.label->alignment == UILabel::Alignment::Center) wide.x -= 0.5f * grow;
        if (v.label->alignment == UILabel::Alignment::Right) wide.x -= grow;
        wide.width += grow;
        // It stays on what it is drawn on (a band, a row, a panel, inside
        // the panel's margin), or on the canvas, and never gives up room it had.
        CanvasRect room{0.0f, 0.0f, canvas_.width, canvas_.height};
        if (parent != nullptr) room = parent->rect;
        if (parent != nullptr && CarriesMark(parent->object))
            room.width -= std::max(parent->rect.height, kLineHeight * pixels);
        if (parent != nullptr && IsPanel(views, *parent)) {
            room.x += margin;
            room.width -= 2.0f * margin;
        }
        // Nor over a label or control beside it.
        float roomLeft = room.x, roomRight = Right(room);
        for (const WidgetView& o : views) {
            if (&o == &v || o.underCover != v.underCover || (o.label == nullptr && !IsControl(o)) ||
                Under(o.object, v.object) || Under(v.object, o.object) || o.rect.y >= Bottom(v.rect) ||
                v.rect.y >= Bottom(o.rect))
                continue;
            if (Right(o.rect) <= v.rect.x + 0.5f) roomLeft = std::max(roomLeft, Right(o.rect));
            if (o.rect.x >= Right(v.rect) - 0.5f) roomRight = std::min(roomRight, o.rect.x);
        }
        room.x = roomLeft;
        room.width = roomRight - roomLeft;
        // Its aligned edge stays where the design put it, beside what is
        // aligned with it: where the room runs out, the words wrap.
        const float left = std::min(v.rect.x, std::max(wide.x, room.x));
        const float right = std::max(Right(v.rect), std::min(Right(wide), Right(room)));
        v.rect.x = left;
        v.rect.width = right - left;
    }
}

// A label whose lines need more height than it has (its words wrapped, or
// one line at a size its box was not drawn for) grows at its foot, and what
// lies below it moves down as far. A list's rows grew already.
void ScreenSizing::WrapLabels(std::vector<WidgetView>& views) const {
    for (WidgetView& v : views) {
        if (v.label == nullptr || IsControl(v) || InList(v.object)) continue;
        const float taller = LinesHeight(Lines(v).size(), TextPixels(*v.label)) - v.rect.height;
        if (taller > 0.0f) PushBelow(views, v, taller);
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
            const float words = measure_(v.button->label, ToCanvas(rules_.bodyTextPx));
            leastWidth = std::max(least, words + ToCanvas(2.0f * rules_.buttonPaddingPx));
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

// A panel keeps its controls and labels on it, grown wider than it, and
// stays on the canvas sideways.
void ScreenSizing::KeepPanelsAcross(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) || !IsPanel(views, panel)) continue;
        const GameObject* root = panel.object;
        float left = panel.rect.x, right = Right(panel.rect);
        for (const WidgetView& v : views) {
            if (v.object == root || !Under(v.object, root)) continue;
            if (IsControl(v) || v.label != nullptr) {
                left = std::min(left, v.rect.x - margin);
                right = std::max(right, Right(v.rect) + margin);
            }
        }
        panel.rect.x = left;
        panel.rect.width = right - left;
        const float beyond = Right(panel.rect) - (canvas_.width - margin);
        if (beyond > 0.0f)
            MoveTree(views, root, -std::max(0.0f, std::min(beyond, panel.rect.x - margin)), 0.0f);
        if (panel.rect.x < 0.0f) MoveTree(views, root, -panel.rect.x, 0.0f);
    }
}

// A panel keeps what it shows on it, down to its foot, and stays on the
// canvas above the ad banner's band.
void ScreenSizing::KeepPanelsAround(std::vector<WidgetView>& views) const {
    const float margin = ToCanvas(rules_.panelMarginPx);
    for (WidgetView& panel : views) {
        if (WidgetCover::CoversCanvas(panel.rect, canvas_.width, canvas_.height) || !IsPanel(views, panel)) continue;
        const GameObject* root = panel.object;
        float lowest = panel.rect.y;
        for (const WidgetView& v : views) {
            if (v.object != root && Under(v.object, root)) lowest = std::max(lowest, Bottom(v.rect));
        }
        // What the design left below the controls, and the room the growth took.
        const float foot = std::min(kMostPanelFoot, std::max(0.0f, Bottom(panel.rect) - lowest));
        panel.rect.height = std::max(panel.rect.height, lowest + foot - panel.rect.y);
        // Clear of the ad banner's band at the bottom, as the design is.
        const float limit = canvas_.height - std::max({margin, kBannerHeight, ToCanvas(rules_.leastBannerPx)});
        const float over = Bottom(panel.rect) - limit;
        if (over > 0.0f)
            MoveTree(views, root, 0.0f, -std::max(0.0f, std::min(over, panel.rect.y - margin)));
        CloseUp(views, panel, Bottom(panel.rect) - limit);
    }
}

// Still too low: the panel closes up the gaps between what it shows, the
// widest first, until it ends `over` higher, keeping the least room between
// controls between any two things and its margin at its top and foot. It
// never scrolls. What overlaps moves as one.
void ScreenSizing::CloseUp(std::vector<WidgetView>& views, WidgetView& panel, float over) const {
    if (over <= 0.0f) return;
    const GameObject* root = panel.object;
    std::vector<WidgetView*> inside;
    for (WidgetView& v : views) {
        // What shows nothing (a label with no text now) keeps no room.
        const bool shows = v.image || v.label != nullptr || IsControl(v) || v.object->GetComponent<UIList>() != nullptr;
        if (v.object != root && Under(v.object, root) && shows) inside.push_back(&v);
    }
    if (inside.empty()) return;
    std::stable_sort(inside.begin(), inside.end(),
                     [](const WidgetView* a, const WidgetView* b) { return a->rect.y < b->rect.y; });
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
            bands.push_back({r.y, Bottom(r), r.y - above, bands.empty() ? margin : ToCanvas(rules_.targetGapPx)});
        } else {
            bands.back().bottom = std::max(bands.back().bottom, Bottom(r));
        }
        bandOf[i] = bands.size() - 1;
    }
    std::vector<float> gaps, least;
    for (const Band& b : bands) {
        gaps.push_back(b.gapAbove);
        least.push_back(b.least);
    }
    gaps.push_back(Bottom(panel.rect) - bands.back().bottom);
    least.push_back(margin);
    // The level the gaps close to: every gap wider than it gives up the rest.
    auto given = [&](float level) {
        float sum = 0.0f;
        for (std::size_t g = 0; g < gaps.size(); ++g) sum += std::max(0.0f, gaps[g] - std::max(level, least[g]));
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
