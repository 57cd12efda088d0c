/*
 * Rewrites a race scene's JSON so that a room's players sit on its runners. Apply checks the
 * scene, collects pointers to the runner entries, edits their component lists in place, and adds
 * the roster object at the end of the work. The checks come before the first edit, so a scene that
 * is refused with an error is left as it was. UniqueNames is a separate step that works on the
 * names alone.
 */
#include "online/RoomSeating.h"

#include <set>

#include "platform/lockstep/PlayerName.h"

namespace lapout {

namespace {

bool HasComponent(const nlohmann::json& entry, const std::string& type) {
    const auto components = entry.find("components");
    if (components == entry.end() || !components->is_array()) return false;
    for (const nlohmann::json& c : *components) {
        if (c.is_object() && c.value("type", "") == type) return true;
    }
    return false;
}

const nlohmann::json* FindComponent(const nlohmann::json& entry, const std::string& type) {
    const auto components = entry.find("components");
    if (components == entry.end() || !components->is_array()) return nullptr;
    for (const nlohmann::json& c : *components) {
        if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
}

nlohmann::json* FindComponent(nlohmann::json& entry, const std::string& type) {
    auto components = entry.find("components");
    if (components == entry.end() || !components->is_array()) return nullptr;
    for (nlohmann::json& c : *components) {
        if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
}

// Drops every component of that type, duplicates included, and keeps the rest in their order. An
// entry without a component array is left alone.
void RemoveComponent(nlohmann::json& entry, const std::string& type) {
    auto components = entry.find("components");
    if (components == entry.end() || !components->is_array()) return;
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& c : *components) {
        if (!(c.is_object() && c.value("type", "") == type)) kept.push_back(std::move(c));
    }
    *components = std::move(kept);
}

// Depth-first in file order, the order the scene is built in.
void CollectRunners(nlohmann::json& objects, nlohmann::json*& human,
                    std::vector<nlohmann::json*>& computers, int& humans) {
    if (!objects.is_array()) return;
    for (nlohmann::json& entry : objects) {
        if (!entry.is_object()) continue;
        // An entry with both components counts as human. The first human found is kept, while the
        // count goes on so that Apply can refuse a scene with several.
        if (HasComponent(entry, "Player")) {
            if (human == nullptr) human = &entry;
            ++humans;
        } else if (HasComponent(entry, "AICharacterController")) {
            computers.push_back(&entry);
        }
        if (auto children = entry.find("children"); children != entry.end())
            CollectRunners(*children, human, computers, humans);
    }
}

// A seated computer runner runs as the scene's human one: the same speed
// and jumps, and the animator events that give jumps back on landing and
// at walls (without them a player would have two jumps for the whole race).
void TuneLikeHuman(nlohmann::json& entry, const nlohmann::json& human) {
    const nlohmann::json* humanMovement = FindComponent(human, "CharacterMovement");
    if (humanMovement != nullptr) {
        nlohmann::json* movement = FindComponent(entry, "CharacterMovement");
        if (movement == nullptr) {
            entry["components"].push_back({{"type", "CharacterMovement"}});
            // Taken after the push, since growing the array may move its elements.
            movement = &entry["components"].back();
        }
        for (const char* field : {"moveSpeed", "jumpForce", "gravityMultiplyier"}) {
            if (humanMovement->contains(field)) (*movement)[field] = (*humanMovement)[field];
        }
    }
    if (const nlohmann::json* humanAnimator = FindComponent(human, "Animator")) {
        // The old animator is removed first, so the runner ends up with the human's one and not
        // two.
        RemoveComponent(entry, "Animator");
        entry["components"].push_back(*humanAnimator);
    }
}

}  // namespace

std::vector<std::string> RoomSeating::UniqueNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::set<std::string> used;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        const std::string base =
            names[slot].empty() ? "Player " + std::to_string(slot + 1) : names[slot];
        std::string name = base;
        // Each try starts from the base name and not from the last try, so "Ann", "Ann 2", "Ann"
        // gives the third player "Ann 3" and not "Ann 2 2".
        for (int n = 2; used.count(name) != 0; ++n) {
            // The number gives the name a character or two: a name is never
            // longer than the name field holds, and a replay reads it back so.
            const std::string number = " " + std::to_string(n);
            name = PlayerName::Clean(base, PlayerName::kMaxCharacters - number.size()) + number;
        }
        used.insert(name);
        out.push_back(name);
    }
    return out;
}

std::string RoomSeating::Apply(nlohmann::json& scene, const std::string& file) const {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return file + ": not a scene with objects";
    // This also refuses an empty room, as slot 0 is then already out of range.
    if (localSlot >= names.size()) return file + ": this machine's slot is not in the room";
    nlohmann::json* human = nullptr;
    std::vector<nlohmann::json*> computers;
    int humans = 0;
    CollectRunners(scene["objects"], human, computers, humans);
    if (human == nullptr) return file + ": the scene has no human runner to seat slot 0 on";
    if (humans > 1) return file + ": the scene has " + std::to_string(humans) + " human runners";
    // Three computer runners and the human seat four players, so a room of five is refused. With
    // fewer players than runners, the computer runners left over are not touched and keep their
    // controller.
    if (computers.size() + 1 < names.size()) {
        return file + ": the scene has room for " + std::to_string(computers.size() + 1) +
               " players, the room has " + std::to_string(names.size());
    }
    // The human's entry is read while the others are tuned: tune them first.
    const nlohmann::json humanEntry = *human;
    std::vector<nlohmann::json*> seats{human};
    for (std::size_t k = 1; k < names.size(); ++k) seats.push_back(computers[k - 1]);
    for (std::size_t slot = 0; slot < seats.size(); ++slot) {
        nlohmann::json& entry = *seats[slot];
        if (!entry.contains("components") || !entry["components"].is_array())
            entry["components"] = nlohmann::json::array();
        if (slot != 0) TuneLikeHuman(entry, humanEntry);
        // Both controllers come off before one is added. The human's entry thus loses Player on
        // machines that play another slot, and the local entry ends up with exactly one.
        RemoveComponent(entry, "AICharacterController");
        RemoveComponent(entry, "Player");
        if (slot == localSlot) {
            entry["tag"] = "Player";
            entry["components"].push_back({{"type", "Player"}});
        } else {
            entry["tag"] = "Untagged";
            entry["components"].push_back({{"type", "RemoteRunner"}});
        }
        entry["components"].push_back({{"type", "RoomRunner"},
                                       {"slot", static_cast<int>(slot)},
                                       {"playerName", names[slot]}});
    }
    nlohmann::json roster = {
        {"name", "Online room"},
        {"components", nlohmann::json::array({{{"type", "OnlineRoster"}, {"names", names}}})}};
    // Inserted after the seats are done: a new first element moves the others, and the pointers in
    // seats would no longer be valid.
    scene["objects"].insert(scene["objects"].begin(), std::move(roster));
    return "";
}

}  // namespace lapout
