/*
 * Turns script text into a list of steps, stopping at the first one it cannot read. Parse cuts the
 * text at each separator, trims the piece, splits it into a verb and the rest, and checks that
 * rest by the verb's own rule. Steps gather in a local script, which replaces the caller's only
 * when the whole text has parsed; on failure the error is set and the caller's script is left
 * alone.
 */
#include "desktop/SmokeScript.h"

#include <charconv>
#include <cmath>

namespace lapout {

namespace {

// Stripping the carriage return lets text with Windows line endings parse the same.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

bool SmokeScript::Parse(const std::string& text, SmokeScript& out, std::string& error) {
    SmokeScript script;
    std::size_t start = 0;
    int number = 0;
    // The last piece sets start to one past the size, which ends the loop; empty text makes one
    // pass and gives an empty script.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = Trim(text.substr(start, end - start));
        start = end + 1;
        // Empty pieces are not counted: in "wait 1;;jmp" the error names step 2.
        if (raw.empty()) continue;
        ++number;
        const auto space = raw.find_first_of(" \t");
        const std::string verb = raw.substr(0, space);
        // Only the first gap splits, so "waitfor Game Over" keeps "Game Over" whole.
        const std::string arg = space == std::string::npos ? "" : Trim(raw.substr(space));
        const std::string where = "script step " + std::to_string(number) + " (\"" + raw + "\"): ";
        Step step;
        if (verb == "wait") {
            step.kind = Kind::Wait;
            const char* b = arg.data();
            const char* e = b + arg.size();
            auto [ptr, ec] = std::from_chars(b, e, step.seconds);
            // The number has to use up the whole argument, so "2s" fails; from_chars also accepts
            // inf and nan, hence the finite check.
            if (arg.empty() || ec != std::errc() || ptr != e || !std::isfinite(step.seconds) ||
                step.seconds < 0.0) {
                error = where + "wait needs a number of seconds, 0 or more";
                return false;
            }
        } else if (verb == "waitfor" || verb == "press" || verb == "shot" || verb == "key") {
            if (arg.empty()) {
                error = where + verb + " needs " +
                        (verb == "shot"  ? "a file name"
                         : verb == "key" ? "a key name"
                                         : "a text");
                return false;
            }
            step.kind = verb == "waitfor" ? Kind::WaitFor
                        : verb == "press" ? Kind::Press
                        : verb == "shot"  ? Kind::Shot
                                          : Kind::Key;
            step.text = arg;
            if (step.kind == Kind::Key && arg != "esc" && arg != "p" && arg != "f11") {
                error = where + "key knows esc, p and f11";
                return false;
            }
        } else if (verb == "jump" || verb == "quit") {
            if (!arg.empty()) {
                error = where + verb + " takes nothing after it";
                return false;
            }
            step.kind = verb == "jump" ? Kind::Jump : Kind::Quit;
        } else {
            error = where + "unknown step; known: wait, waitfor, press, jump, key, shot, quit";
            return false;
        }
        script.steps_.push_back(step);
    }
    out = std::move(script);
    return true;
}

}  // namespace lapout
