/*
 * Turns input text into jump frames and typed or clicked actions, keyed by frame number. Load
 * reads the file and hands its text to Parse, which replaces whatever was held and stops at the
 * first bad line. Jumps sit in a set, so a frame listed twice is one press.
 */
#include "app/InputScript.h"

#include <charconv>
#include <sstream>

#include "platform/io/FileAccess.h"

namespace lapout {

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadRegularFile(path, kMaxFileBytes, text, error)) {
        error = path + ": " + error;
        return false;
    }
    return Parse(text, path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    frames_.clear();
    actions_.clear();
    pressesButtons_ = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Empties everything before returning false, so a bad line leaves no half-read script behind.
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(number) + ": " + what;
        frames_.clear();
        actions_.clear();
        pressesButtons_ = false;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF file, which would make a bare "12" fail the
        // number check.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto fieldEnd = line.find_first_of(" \t", first);
        const std::string field = line.substr(first, fieldEnd - first);
        std::uint64_t frame = 0;
        auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), frame);
        // The whole field must be digits: "12x" leaves ptr short of the end, and a number past 64
        // bits sets ec.
        if (ec != std::errc() || ptr != field.data() + field.size() || frame == 0) {
            return fail("expected a frame number of 1 or more");
        }
        const auto rest =
            fieldEnd == std::string::npos ? fieldEnd : line.find_first_not_of(" \t", fieldEnd);
        if (rest == std::string::npos) {
            frames_.insert(frame);
            continue;
        }
        // The label runs to the end of the line, spaces included; an empty one falls through to
        // the error below.
        if (line.compare(rest, 6, "press ") == 0 && rest + 6 < line.size()) {
            actions_.emplace(frame, Action{Action::Kind::Press, line.substr(rest + 6), ""});
            pressesButtons_ = true;
            continue;
        }
        // "type OBJECT TEXT": the text is kept exactly, spaces included.
        if (line.compare(rest, 5, "type ") != 0) {
            return fail(
                "after the frame number only \"type OBJECT TEXT\" or \"press LABEL\" may follow");
        }
        const auto objectStart = line.find_first_not_of(' ', rest + 5);
        if (objectStart == std::string::npos) {
            return fail("\"type\" needs the name of the object with the text field");
        }
        const auto objectEnd = line.find(' ', objectStart);
        Action typing{Action::Kind::Type, line.substr(objectStart, objectEnd - objectStart), ""};
        // Only one space is dropped, so two spaces before "Bob" give " Bob".
        if (objectEnd != std::string::npos) typing.text = line.substr(objectEnd + 1);
        actions_.emplace(frame, std::move(typing));
    }
    return true;
}

std::vector<InputScript::Action> InputScript::ActionsAt(std::uint64_t frame) const {
    std::vector<Action> out;
    // A multimap keeps equal keys in insertion order, which gives file order here.
    auto [from, to] = actions_.equal_range(frame);
    for (auto it = from; it != to; ++it) out.push_back(it->second);
    return out;
}

}  // namespace lapout
