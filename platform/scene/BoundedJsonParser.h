#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lapout {

// Parses JSON text (comments allowed) into a document while keeping track of
// where it is, so that a syntax error or a number too large for a double is
// reported with the JSON path it was met at ("/objects/3/position/0"), and of
// how deep it is, so that deeply nested text (ten million "[") is refused as
// soon as it passes the limit instead of after it has filled the memory.
class BoundedJsonParser {
  public:
    // Deeper than any scene needs: an object nested at the object-nesting
    // limit sits about 130 levels down.
    static constexpr std::size_t kMaxDepth = 256;

    // False when the text is not JSON or is nested too deep; then Error()
    // says why and ErrorPath() where.
    bool Parse(const std::string& text);
    nlohmann::json& Document() { return root_; }
    const std::string& Error() const { return error_; }
    std::string ErrorPath() const;

    // The parser's events (see nlohmann::json::sax_parse); not for callers.
    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return Add(v); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return Add(v); }
    bool number_float(nlohmann::json::number_float_t v, const std::string&) { return Add(v); }
    bool string(std::string& v) { return Add(std::move(v)); }
    bool binary(nlohmann::json::binary_t& v) { return Add(std::move(v)); }
    bool start_object(std::size_t) { return Open(nlohmann::json::object()); }
    bool key(std::string& k);
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(nlohmann::json::array()); }
    bool end_array() { return Close(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error_ = std::string("not valid JSON: ") + e.what();
        return false;
    }

  private:
    // One open object or array: where its next value goes.
    struct Level {
        nlohmann::json* value;
        std::size_t index = 0;  // arrays: values so far
        std::string key;        // objects: the key just read
    };

    // Places a finished value in the open container (or as the document);
    // returns where it now lives.
    nlohmann::json* Place(nlohmann::json&& value);
    bool Add(nlohmann::json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(nlohmann::json&& container);
    bool Close();

    nlohmann::json root_;
    std::vector<Level> open_;
    std::string error_;
};

}  // namespace lapout
