#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace lapout {

enum class ArgumentKind { None, Int, String };

// The argument a UI control, an animation event or a repeating call passes to
// a public operation called by name.
struct OperationArgument {
    std::variant<std::monostate, std::int32_t, std::string> value;

    OperationArgument() = default;
    OperationArgument(std::int32_t i) : value(i) {}  // NOLINT: argument literals read naturally
    OperationArgument(std::string s) : value(std::move(s)) {}  // NOLINT
    ArgumentKind Kind() const { return static_cast<ArgumentKind>(value.index()); }
};

const char* ArgumentKindName(ArgumentKind kind);

}  // namespace lapout
