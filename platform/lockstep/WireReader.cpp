/*
 * Decodes packet fields with bounds checks: Get and String test the bytes left before moving at_,
 * and the first failure stays in error_, so later reads return zeros or empty strings.
 */
#include "platform/lockstep/WireReader.h"

namespace lapout {

std::uint64_t WireReader::Get(std::size_t count, const char* field) {
    if (!ok()) return 0;
    // at_ never passes the size, so the subtraction cannot wrap; at_ + count might.
    if (bytes_.size() - at_ < count) {
        Fail(field, "the packet ends early");
        return 0;
    }
    std::uint64_t value = 0;
    // The first byte is the lowest: 0x34, 0x12 gives 0x34 | 0x12 << 8 = 0x1234.
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += count;
    return value;
}

std::string WireReader::String(const char* field, std::size_t maxBytes) {
    const std::size_t length = U8(field);
    if (!ok()) return {};
    if (length > maxBytes) {
        Fail(field, std::to_string(length) + " bytes, at most " + std::to_string(maxBytes));
        return {};
    }
    if (bytes_.size() - at_ < length) {
        Fail(field, "the packet ends early");
        return {};
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return text;
}

void WireReader::Fail(const char* field, const std::string& message) {
    if (ok()) error_ = std::string(field) + ": " + message;
}

void WireReader::ExpectEnd(const char* what) {
    if (ok() && at_ != bytes_.size())
        error_ = std::string(what) + ": " + std::to_string(bytes_.size() - at_) +
                 " bytes after the last field";
}

}  // namespace lapout
