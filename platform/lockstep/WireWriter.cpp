/*
 * Builds a packet by appending bytes, lowest first: Put of 0x1234 with count 2 appends 0x34, then
 * 0x12.
 */
#include "platform/lockstep/WireWriter.h"

namespace lapout {

void WireWriter::String(std::string_view text) {
    U8(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void WireWriter::Put(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace lapout
