#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/TextWrap.h"
#include "frontend/WidgetWalk.h"

namespace lapout {

class UILabel;

// How small the widgets may get on a screen, in CSS pixels (the page) or
// points (the window), whatever the screen's pixel density.
struct SizingRules {
    float bodyTextPx = 16.0f;     // text at the design's body size or larger: the least it shows at
    float leastTextPx = 14.0f;    // nothing a player reads is smaller
    float leastTargetPx = 48.0f;  // a control's least width and height: a fingertip
    float targetGapPx = 8.0f;     // the least room between two controls
    float panelMarginPx = 8.0f;   // a panel keeps this far from the screen's edges
    float buttonPaddingPx = 12.0f;  // a button's room either side of its words
    float leastBannerPx = 32.0f;    // the ad banner at the bottom is never shorter
};

// The widgets' sizes on the screen they are shown on. The scenes are drawn
// for a 1280 x 720 canvas; scaled to a phone's short side of about 390 CSS px
// their text and controls shrink to about half, too small to read or hit.
// After the layout these rules grow what a player reads (and a list's rows
// with it) and presses to the least sizes above (a button wide enough for
// its words at the body size), wrap a label's words onto as many lines as
// its width needs and move what lies below it on the screen down as far,
// move controls that the growth made touch apart, keep a panel around its
// controls and on the screen (closing up its gaps where it would reach the
// ad banner), and put a panel in the middle of a screen held upright at its
// full width; what the growth brought over a control then moves clear of
// it (CanvasLayout::KeepControlsClear). What is a panel's own is PanelFit's.
class ScreenSizing {
  public:
    // The design's body text, in canvas pixels: a label of font scale 1.
    static constexpr float kBodyPixels = 28.0f;
    // The design canvas's short side, in canvas pixels.
    static constexpr float kShortSide = 720.0f;
    // The ad banner's band at the bottom, in canvas pixels (as the window draws it).
    static constexpr float kBannerHeight = 56.0f;

    struct Canvas {
        float width = 1280.0f;
        float height = 720.0f;
        float scale = 1.0f;  // screen px (CSS px or points) per canvas px
    };
    // The canvas a screen of this size (CSS px or points) lays the widgets
    // out on: the design's 1280 x 720 on its side, widened to the screen's
    // shape; upright, 720 wide and at least 1280 tall, so that the short
    // side is the design's short side either way the screen is held.
    static Canvas CanvasFor(float screenWidth, float screenHeight);

    // A line of text below another starts this many times its size lower.
    static constexpr float kLineHeight = 1.2f;
    // The height `lines` lines of text at `pixels` take: a whole size for the
    // first, a line's height for each further one.
    static float LinesHeight(std::size_t lines, float pixels);

    // `measure` gives a text's width in canvas pixels at a size in canvas
    // pixels: a frontend that draws its own text passes its font's real
    // widths; the default is TextWrap's estimate, safe for one whose text
    // the browser lays out.
    ScreenSizing(const Canvas& canvas, const SizingRules& rules = {},
                 TextWidth measure = TextWrap::Estimate);

    // The size a label's text shows at, in canvas pixels.
    float TextPixels(const UILabel& label) const;
    // The lines a label shows its text in, wrapped to its rectangle's
    // width; a list's row (a place, a name) keeps one line.
    std::vector<std::string> Lines(const WidgetView& view) const;
    // The side of the square at a roster row's right end that its mark (a
    // star, a cross) is drawn in: the row's first line, whose labels keep
    // clear of it.
    float MarkSide(const std::vector<WidgetView>& views, const WidgetView& row) const;
    // Applies the rules to this frame's views, in place (drawing order kept).
    void Apply(std::vector<WidgetView>& views) const;

  private:
    float ToCanvas(float px) const { return px / canvas_.scale; }
    void GrowRows(std::vector<WidgetView>& views) const;
    void WidenLabels(std::vector<WidgetView>& views) const;
    void WrapLabels(std::vector<WidgetView>& views) const;
    void GrowControls(std::vector<WidgetView>& views) const;
    static void ClearControls(std::vector<WidgetView>& views);

    Canvas canvas_;
    SizingRules rules_;
    TextWidth measure_;
};

}  // namespace lapout
