#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lapout {

// Appends little-endian fields to a packet, whatever the host's byte order.
class WireWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value) { Put(value, 2); }
    void U32(std::uint32_t value) { Put(value, 4); }
    void U64(std::uint64_t value) { Put(value, 8); }
    void I32(std::int32_t value) { Put(static_cast<std::uint32_t>(value), 4); }
    // A length byte, then the bytes; the caller has checked the length.
    void String(std::string_view text);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    void Put(std::uint64_t value, int count);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace lapout
