#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace lapout {

// One stored preference. The type is part of the value: a key written as an
// integer is not readable as a float, the same as the stores the game was
// designed against.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// "int", "float" or "string": the names used in traces and logs.
const char* PreferenceTypeName(const PreferenceValue& value);

}  // namespace lapout
