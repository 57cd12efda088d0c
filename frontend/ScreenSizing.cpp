#include "frontend/ScreenSizing.h"

#include <algorithm>
#include <cmath>

#include "frontend/PanelFit.h"
#include "frontend/WidgetTree.h"
#include "hud/UI_PlayerInfo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"

namespace lapout {

namespace {

// The design canvas's long side, in canvas pixels.
constexpr float kLongSide = 1280.0f;

using Tree = WidgetTree;

// Whether two rectangles come closer than `gap` on both axes.
bool Near(const CanvasRect& a, const CanvasRect& b, float gap) {
    return a.x < Tree::Right(b) + gap && b.x < Tree::Right(a) + gap &&
           a.y < Tree::Bottom(b) + gap && b.y < Tree::Bottom(a) + gap;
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
    return a.x < Tree::Right(b) && b.x < Tree::Right(a);
}

// A label grown `taller` at its foot: what it is drawn on grows with it, and
// whatever lies below it in its column of the screen, on the same layer,
// moves down as far, whichever panel it is on.
void PushBelow(std::vector<WidgetView>& views, WidgetView& label, float taller) {
    const float bottom = Tree::Bottom(label.rect);
    for (WidgetView& o : views) {
        if (&o == &label || o.fullCanvas || o.underCover != label.underCover) continue;
        if (Tree::Under(label.object, o.object)) {
            if (Tree::Bottom(o.rect) >= bottom - 0.5f) o.rect.height += taller;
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
        if (v.label != nullptr && v.object != row.object && Tree::Under(v.object, row.object))
            line = std::max(line, kLineHeight * TextPixels(*v.label));
    }
    return line > 0.0f ? std::min(row.rect.height, line) : row.rect.height;
}

std::vector<std::string> ScreenSizing::Lines(const WidgetView& view) const {
    if (view.label == nullptr) return {};
    return TextWrap::Lines(view.label->Text(), view.rect.width, TextPixels(*view.label), measure_);
}

void ScreenSizing::Apply(std::vector<WidgetView>& views) const {
    const PanelFit panels(canvas_, rules_);
    panels.Centre(views);
    // Controls first: a panel widened for them gives its labels the room;
    // then the labels' widths tell how many lines their words take.
    GrowControls(views);
    panels.Across(views);
    WidenLabels(views);
    GrowRows(views);
    WrapLabels(views);
    panels.Around(views);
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
                if (v.label != nullptr && Tree::Under(v.object, row)) {
                    const auto lines =
                        static_cast<float>(std::max<std::size_t>(1, Lines(v).size()));
                    grow =
                        std::max(grow, lines * kLineHeight * TextPixels(*v.label) - v.rect.height);
                }
            }
            if (rowView == nullptr) continue;
            if (pushed > 0.0f) Tree::MoveTree(views, row, 0.0f, pushed);
            if (grow > 0.0f) {
                for (WidgetView& v : views) {
                    if (Tree::Under(v.object, row)) v.rect.height += grow;
                }
                pushed += grow;
            }
            rowsBottom = std::max(rowsBottom, Tree::Bottom(rowView->rect));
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
        if (v.label == nullptr || Tree::IsControl(v)) continue;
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
            v.rect.width =
                std::max(0.0f, std::min(v.rect.width, Tree::Right(parent->rect) - mark - v.rect.x));
        }
        const float wanted =
            std::max(v.rect.width * pixels / design, measure_(v.label->Text(), pixels));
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
        if (parent != nullptr && Tree::IsPanel(views, *parent)) {
            room.x += margin;
            room.width -= 2.0f * margin;
        }
        // Nor over a label or control beside it.
        float roomLeft = room.x, roomRight = Tree::Right(room);
        for (const WidgetView& o : views) {
            if (&o == &v || o.underCover != v.underCover ||
                (o.label == nullptr && !Tree::IsControl(o)) || Tree::Under(o.object, v.object) ||
                Tree::Under(v.object, o.object) || o.rect.y >= Tree::Bottom(v.rect) ||
                v.rect.y >= Tree::Bottom(o.rect))
                continue;
            if (Tree::Right(o.rect) <= v.rect.x + 0.5f)
                roomLeft = std::max(roomLeft, Tree::Right(o.rect));
            if (o.rect.x >= Tree::Right(v.rect) - 0.5f) roomRight = std::min(roomRight, o.rect.x);
        }
        room.x = roomLeft;
        room.width = roomRight - roomLeft;
        // Its aligned edge stays where the design put it, beside what is
        // aligned with it: where the room runs out, the words wrap.
        const float left = std::min(v.rect.x, std::max(wide.x, room.x));
        const float right =
            std::max(Tree::Right(v.rect), std::min(Tree::Right(wide), Tree::Right(room)));
        v.rect.x = left;
        v.rect.width = right - left;
    }
}

// A label whose lines need more height than it has (its words wrapped, or
// one line at a size its box was not drawn for) grows at its foot, and what
// lies below it moves down as far. A list's rows grew already.
void ScreenSizing::WrapLabels(std::vector<WidgetView>& views) const {
    for (WidgetView& v : views) {
        if (v.label == nullptr || Tree::IsControl(v) || InList(v.object)) continue;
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
        if (!Tree::IsControl(v)) continue;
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
            return p.object != v.object && Tree::Under(v.object, p.object) &&
                   Tree::IsPanel(views, p);
        });
        for (std::size_t j : placed) {
            const CanvasRect& other = views[j].rect;
            if (views[j].underCover != v.underCover || !Near(r, other, gap)) continue;
            const float right = Tree::Right(other) + gap - r.x;
            const float down = Tree::Bottom(other) + gap - r.y;
            // A panel moves itself back onto the canvas afterwards.
            const bool fits = inPanel || Tree::Right(r) + right <= canvas_.width;
            if (right > 0.0f && right < down && fits)
                r.x += right;
            else if (down > 0.0f)
                r.y += down;
        }
        placed.push_back(i);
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
