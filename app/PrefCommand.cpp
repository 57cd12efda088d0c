/*
 * Reads and writes saved preferences in the command line's notation. ParseAssignment turns one
 * text into a PreferenceWrite without touching a store. Run hands such writes to the store, then
 * looks up the requested keys through Stored, which finds out their type, and prints them with
 * Format.
 */
#include "app/PrefCommand.h"

#include <charconv>
#include <cstdint>
#include <ostream>

#include "platform/port/BitCast.h"
#include "platform/port/FloatText.h"

namespace lapout {

namespace {

// The whole text has to be the number: "5.0" is refused as an int, because parsing stops at the
// dot.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The value a key holds, if it holds one of the three types. The store answers
// typed reads only, so each type is asked with two defaults that tell a stored
// value from a default.
std::optional<PreferenceValue> Stored(PreferenceStore& store, const std::string& key) {
    // Without this test a missing key would fall through to the last line and come out as an empty
    // string.
    if (!store.HasKey(key)) return std::nullopt;
    // A stored 7 answers 7 both times, and a stored 0 answers 0 both times.
    if (const std::int32_t a = store.GetInt(key, 0); a == store.GetInt(key, 1)) return a;
    // Compared as bits: a stored NaN is a value too.
    if (const float a = store.GetFloat(key, 0.0f);
        BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(store.GetFloat(key, 1.0f)))
        return a;
    return store.GetString(key, "");
}

}  // namespace

std::optional<PreferenceWrite> PrefCommand::ParseAssignment(const std::string& text,
                                                            std::string& error) {
    const auto eq = text.find('=');
    // The npos test keeps eq + 1 from wrapping round to 0. Only the first '=' and the first ':'
    // after it separate, so "name=string:a=b:c" gives the key "name", the type "string" and the
    // value "a=b:c".
    const auto colon = eq == std::string::npos ? eq : text.find(':', eq + 1);
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
        error = "--set-pref needs KEY=int:N, KEY=float:X or KEY=string:TEXT, not \"" + text + "\"";
        return std::nullopt;
    }
    // The int 0 is a placeholder that each accepted type overwrites below.
    PreferenceWrite write{text.substr(0, eq), std::int32_t{0}};
    const std::string type = text.substr(eq + 1, colon - eq - 1);
    const std::string value = text.substr(colon + 1);
    if (type == "int") {
        std::int32_t n = 0;
        if (!ParseWhole(value, n)) {
            error = "--set-pref " + write.key + ": \"" + value + "\" is not a 32-bit integer";
            return std::nullopt;
        }
        write.value = n;
    } else if (type == "float") {
        float f = 0.0f;
        if (!ParseFloat(value, f)) {
            error = "--set-pref " + write.key + ": \"" + value + "\" is not a 32-bit float";
            return std::nullopt;
        }
        write.value = f;
    } else if (type == "string") {
        write.value = value;
    } else {
        error =
            "--set-pref " + write.key + ": the type is int, float or string, not \"" + type + "\"";
        return std::nullopt;
    }
    return write;
}

std::string PrefCommand::Format(const PreferenceValue& value) {
    // The cases follow the order of the variant's alternatives and must change with it.
    switch (value.index()) {
        case 0:
            return "int:" + std::to_string(std::get<std::int32_t>(value));
        case 1:
            return "float:" + FormatFloat(std::get<float>(value));
        default:
            return "string:" + std::get<std::string>(value);
    }
}

int PrefCommand::Run(PreferenceStore& store, const std::vector<PreferenceWrite>& sets,
                     const std::vector<std::string>& gets, std::ostream& out, std::ostream& err) {
    if (!sets.empty()) {
        // Writing comes before reading, so a key both set and asked for prints its new value.
        store.SetGroup(sets);
        // A store that cannot save matters only after a write, and then no key is printed.
        if (!store.Saves()) {
            err << "lapout: nothing was saved: " << store.NotSavingReason() << "\n";
            return 1;
        }
    }
    int status = 0;
    for (const std::string& key : gets) {
        if (std::optional<PreferenceValue> value = Stored(store, key)) {
            out << Format(*value) << "\n";
        } else {
            err << "lapout: no value is stored under \"" << key << "\"\n";
            // The loop goes on, so one missing key does not hide the others.
            status = 1;
        }
    }
    return status;
}

}  // namespace lapout
