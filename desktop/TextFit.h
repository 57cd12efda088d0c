#pragma once

#include <string>

struct ImFont;

namespace lapout {

// Fitting one line of text into a width: whole characters are dropped from
// the end and an ellipsis put in their place, so a long name reads
// "Alexandrina Vict…" rather than running out of its row.
class TextFit {
  public:
    static std::string Shorten(const std::string& text, ImFont& font, float pixels, float width);
};

}  // namespace lapout
