#pragma once

#include <type_traits>

namespace lapout {

// std::bit_cast, which Emscripten's libc++ lacks; the builtin behind it is in
// every clang and gcc the game builds with, and is constexpr too.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace lapout
