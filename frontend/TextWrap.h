#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lapout {

// How wide a run of text shows at a text size, in the size's own units
// (canvas pixels, CSS pixels or points).
using TextWidth = std::function<float(std::string_view text, float pixels)>;

// Breaks a label's text into the lines that fit a width. Greedy, as
// browsers and word processors do it: as many whole words on a line as fit,
// breaking at spaces; a word that is wider than a whole line on its own
// breaks between its characters. A line break in the text always starts a
// new line.
class TextWrap {
  public:
    // A width that the sans-serif fonts the frontends draw with stay under:
    // DejaVu Sans's own advance widths (the widest of those fonts) and a
    // little to spare; any character beyond ASCII counts a full em. For a frontend that lays its
    // text out itself (the browser): its lines are never more than the lines this gives.
    static float Estimate(std::string_view text, float pixels);

    // The lines, without the spaces they were broken at. Empty text gives
    // no lines; a width too small for one character still gives one a line.
    static std::vector<std::string> Lines(std::string_view text, float width, float pixels,
                                          const TextWidth& measure = Estimate);
};

}  // namespace lapout
