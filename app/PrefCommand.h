#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace lapout {

// `--get-pref KEY` and `--set-pref KEY=TYPE:VALUE`: read and seed saved values
// from outside without knowing how the store keeps them. Values are written
// the way `--get-pref` prints them: "int:5", "float:0.5", "string:Ada".
class PrefCommand {
  public:
    // Parses "KEY=int:5" and the like; nothing with `error` set when the text
    // is not one (the type names, a 32-bit integer, a float, any text).
    static std::optional<PreferenceWrite> ParseAssignment(const std::string& text,
                                                          std::string& error);
    // "int:5", "float:0.5" (shortest text that reads back bit for bit), "string:Ada".
    static std::string Format(const PreferenceValue& value);

    // Applies every assignment as one group write, then prints each key asked
    // for on its own line. Returns the exit status: 0, or 1 (with a line on
    // `err`) when the store cannot save or a key asked for is not stored.
    static int Run(PreferenceStore& store, const std::vector<PreferenceWrite>& sets,
                   const std::vector<std::string>& gets, std::ostream& out, std::ostream& err);
};

}  // namespace lapout
