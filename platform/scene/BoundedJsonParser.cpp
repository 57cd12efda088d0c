#include "platform/scene/BoundedJsonParser.h"

namespace lapout {

bool BoundedJsonParser::Parse(const std::string& text) {
    root_ = nullptr;
    open_.clear();
    error_.clear();
    const bool ok = nlohmann::json::sax_parse(text, this, nlohmann::json::input_format_t::json,
                                              /*strict=*/true, /*ignore_comments=*/true);
    if (!ok && error_.empty()) error_ = "not valid JSON";
    return ok;
}

std::string BoundedJsonParser::ErrorPath() const {
    // Every open level but the innermost is inside the value it placed last;
    // the innermost failed on the value it was about to place.
    std::string path;
    for (std::size_t i = 0; i < open_.size(); ++i) {
        const Level& level = open_[i];
        if (level.value->is_array()) {
            const bool innermost = i + 1 == open_.size();
            path += "/" + std::to_string(innermost ? level.index : level.index - 1);
        } else if (!level.key.empty()) {
            path += "/" + level.key;
        }
    }
    return path;
}

bool BoundedJsonParser::key(std::string& k) {
    open_.back().key = k;
    return true;
}

nlohmann::json* BoundedJsonParser::Place(nlohmann::json&& value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Level& level = open_.back();
    if (level.value->is_array()) {
        ++level.index;
        level.value->push_back(std::move(value));
        return &level.value->back();
    }
    // A repeated key keeps its last value, as nlohmann::json::parse does.
    nlohmann::json& slot = (*level.value)[level.key];
    slot = std::move(value);
    return &slot;
}

bool BoundedJsonParser::Open(nlohmann::json&& container) {
    if (open_.size() >= kMaxDepth) {
        error_ = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // While this one is open its parent receives nothing, so the pointer
    // into the parent stays valid.
    nlohmann::json* placed = Place(std::move(container));
    open_.push_back(Level{placed, 0, std::string()});
    return true;
}

bool BoundedJsonParser::Close() {
    open_.pop_back();
    return true;
}

}  // namespace lapout
