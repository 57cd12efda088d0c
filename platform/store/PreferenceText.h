#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PreferenceValue.h"

namespace lapout {

// One preference as text, for stores that keep strings (a browser's
// localStorage, a text file): "int:-7", "float:0x3eaaaaab", "string:any text".
// A float is written as its 32-bit pattern, the same bits the SQLite store
// keeps, so a value comes back identical (negative zero and NaN payloads too).
class PreferenceText {
  public:
    static std::string Encode(const PreferenceValue& value);
    // Nothing when the text is not exactly what Encode writes.
    static std::optional<PreferenceValue> Decode(std::string_view text);
};

}  // namespace lapout
