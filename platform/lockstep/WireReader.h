#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lapout {

// Reads little-endian fields from a received packet. It never reads past the
// end: a field that does not fit fails the reader, which then returns zeros
// and keeps the first error, naming the field, so a decoder can read a whole
// message and check once.
class WireReader {
  public:
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8(const char* field) { return static_cast<std::uint8_t>(Get(1, field)); }
    std::uint16_t U16(const char* field) { return static_cast<std::uint16_t>(Get(2, field)); }
    std::uint32_t U32(const char* field) { return static_cast<std::uint32_t>(Get(4, field)); }
    std::uint64_t U64(const char* field) { return Get(8, field); }
    std::int32_t I32(const char* field) { return static_cast<std::int32_t>(U32(field)); }
    // A length byte and at most `maxBytes` bytes; longer fails the reader.
    std::string String(const char* field, std::size_t maxBytes);

    // Fails the reader with `message` about `field` unless it failed already.
    void Fail(const char* field, const std::string& message);
    // Fails the reader when bytes are left over after the last field.
    void ExpectEnd(const char* what);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    std::uint64_t Get(std::size_t count, const char* field);

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace lapout
