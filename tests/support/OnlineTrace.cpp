/*
 * Reduces a trace, held in memory or read from a file with one JSON object per line, to the events
 * that belong to the race itself, so that the traces of several machines can be compared.
 */
#include "support/OnlineTrace.h"

#include <fstream>
#include <set>

#include "platform/core/Trace.h"

namespace lapout::test {

bool IsLocalEvent(const nlohmann::json& event) {
    static const std::set<std::string> local{
        "label",        "button",     "end_edit", "player_named", "pref_write",      "loss",
        "game_over",    "ad_request", "ad_init",  "ad_consent",   "ad_banner_shown", "ad_shown",
        "ad_not_shown", "ad_closed",  "url_open"};
    // An event without "ev" gives an empty name, which is not in the set, and so counts as the
    // race's.
    const std::string ev = event.value("ev", "");
    // The referee's line is the race's; the others are the ad facade's and the store's.
    if (ev == "log") return event.value("line", "") != "1st!";
    return local.count(ev) != 0;
}

std::vector<std::string> RaceEvents(const Trace& trace) {
    std::vector<std::string> out;
    for (const nlohmann::json& e : trace.Events()) {
        if (!IsLocalEvent(e)) out.push_back(e.dump());
    }
    return out;
}

std::vector<std::string> RaceEventsOfFile(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Parsing without exceptions turns a broken line, such as a last one cut short, into a
        // discarded value that is skipped.
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded() && !IsLocalEvent(e)) out.push_back(line);
    }
    return out;
}

}  // namespace lapout::test
