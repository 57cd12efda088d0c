/*
 * Writes a small race scene as JSON, loads it into a TestWorld and gives tests access to its
 * parts. The objects in the JSON refer to each other by id, so an id and the fields that name it
 * must change together. Tests step the world with Frames() or RunFor(), put in finishes with
 * Cross(), and read the outcome from the components, the board, the log and the trace. Several
 * accessors go through static `instance` pointers and need the matching component to exist in the
 * loaded scene.
 */
#include "support/RaceFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "hud/UI_LeaderPanel.h"
#include "hud/UI_Manager.h"
#include "hud/UI_PlayersInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UILabel.h"
#include "race/CameraController.h"
#include "race/GameManager.h"
#include "race/PlaceManager.h"
#include "runner/CharacterMovement.h"

namespace lapout::test {

namespace {

nlohmann::json Object(const std::string& id, const std::string& name, nlohmann::json components) {
    return {{"id", id}, {"name", name}, {"components", std::move(components)}};
}

}  // namespace

std::string RaceFixture::SceneJson(const std::vector<RaceRunner>& runners) {
    nlohmann::json objects = nlohmann::json::array();
    // In these nested braces the outer pair is the component list and the next one a component:
    // nlohmann::json makes an object of a list whose elements are all pairs starting with a
    // string, and an array of any other.
    objects.push_back(Object("floor", "Floor", {{{"type", "BoxCollider"}, {"size", {400, 1, 2}}}}));
    // With the box centred on its object, the floor's top is at -0.5 + 0.5 = 0, and it reaches
    // from x = -200 to 200.
    objects.back()["position"] = {0, -0.5, 0};
    nlohmann::json finish =
        Object("finish", "FinishLine",
               {{{"type", "BoxCollider"}, {"size", {1, 4, 2}}, {"isTrigger", true}}});
    finish["tag"] = "Finish";
    finish["position"] = {150, 2, 0};
    objects.push_back(finish);
    for (std::size_t i = 0; i < runners.size(); ++i) {
        // Runners stand 3 units apart from x = 0, so a sixth one is at 15, far short of the finish
        // at 150.
        nlohmann::json r = {{"id", "runner" + std::to_string(i)},
                            {"name", runners[i].name},
                            {"template", "templates/runner.json"},
                            {"position", {static_cast<float>(i) * 3.0f, 0.501f, 0}},
                            {"yaw", 90},
                            {"components", {{{"type", "CharacterMovement"}, {"moveSpeed", 0}}}}};
        if (runners[i].human) r["tag"] = "Player";
        objects.push_back(r);
    }
    nlohmann::json camera = Object(
        "camera", "Camera",
        {{{"type", "FollowCamera"}, {"offset", {0, 3, -12}}}, {{"type", "CameraController"}}});
    // components[0] is the FollowCamera, so it must stay first in the list above. Without runners
    // the target is left out, as "runner0" would name no object.
    if (!runners.empty()) camera["components"][0]["target"] = "runner0";
    objects.push_back(camera);
    objects.push_back(Object("match", "Match",
                             {{{"type", "GameManager"}, {"wonEffect", "templates/win_effect.json"}},
                              {{"type", "PlaceManager"}}}));
    nlohmann::json hud = Object("hud", "HUD",
                                {{{"type", "UI_Manager"},
                                  {"leaderBoard", "board"},
                                  {"leaderPanelTemplate", "templates/leader_row.json"},
                                  {"gameOverPanel", "gameOver"},
                                  {"playersInfo", "roster"}}});
    // The id is what the HUD's gameOverPanel field names, and "board" below is its leaderBoard.
    nlohmann::json gameOver = {
        {"id", "gameOver"},
        {"template", "templates/game_over_panel.json"},
        {"children", {Object("board", "LeaderBoard", {{{"type", "UIList"}}})}}};
    // This one object is the list, the roster component and that component's own infoPanel.
    nlohmann::json roster = Object("roster", "Roster",
                                   {{{"type", "UIList"}},
                                    {{"type", "UI_PlayersInfo"},
                                     {"infoPanel", "roster"},
                                     {"infoTemplate", "templates/roster_row.json"}}});
    hud["children"] = {gameOver, roster};
    objects.push_back(hud);
    return nlohmann::json{{"objects", objects}}.dump(1);
}

RaceFixture::RaceFixture(const std::vector<RaceRunner>& runners, std::uint64_t seed) : test_(seed) {
    test_.LoadScene(SceneJson(runners));
}

RaceFixture::RaceFixture(FromFile, const std::string& sceneFile, std::uint64_t seed) : test_(seed) {
    world().LoadSceneFileNow(sceneFile);
}

void RaceFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) world().RunFrame(kFrame);
}

void RaceFixture::RunFor(float seconds) {
    // Rounds to the nearest whole frame: 0.2 s is 12 frames, plus 0.5, cut to 12. Counting frames
    // avoids adding up time in floats.
    const int frames = static_cast<int>(static_cast<double>(seconds) / kFrame + 0.5);
    // Even a very short or zero time runs one frame.
    Frames(std::max(frames, 1));
}

void RaceFixture::Cross(const std::string& runner) {
    GameObject& mover = Named(runner);
    // A scene loaded from a file also needs an object tagged "Finish" with a BoxCollider for this
    // to work.
    auto* finish = world().FindWithTag("Finish")->GetComponent<BoxCollider>();
    // The count is fixed first, so components added by a handler do not get this entry, and
    // indexing anew on each turn holds up if the list grows.
    const std::size_t count = mover.Components().size();
    for (std::size_t i = 0; i < count; ++i) mover.Components()[i]->OnTriggerEnter(*finish);
}

// Gives the first match when names repeat, and null once the runner has left the scene.
GameObject* RaceFixture::Runner(const std::string& name) const {
    for (CharacterMovement* m : test_.world().FindAll<CharacterMovement>(true)) {
        if (m->gameObject().Name() == name) return &m->gameObject();
    }
    return nullptr;
}

GameObject& RaceFixture::Named(const std::string& name) const {
    GameObject* o = Runner(name);
    // A crossing for a runner that is already gone fails here with its name instead of going on
    // with a null.
    if (o == nullptr) throw std::logic_error("no runner named " + name);
    return *o;
}

PlaceManager& RaceFixture::referee() const {
    return *PlaceManager::instance;
}
GameManager& RaceFixture::match() const {
    return *GameManager::instance;
}
CameraController& RaceFixture::camera() const {
    return *test_.world().FindFirst<CameraController>();
}
UI_Manager& RaceFixture::hud() const {
    return *UI_Manager::instance;
}
UI_PlayersInfo& RaceFixture::roster() const {
    return *UI_PlayersInfo::instance;
}
GameObject& RaceFixture::gameOverPanel() const {
    // Taken from the HUD's own field rather than by id, so it also works for a scene file that
    // uses other ids.
    return *hud().gameOverPanel.Get();
}
GameObject& RaceFixture::rosterPanel() const {
    return *hud().playersInfo.Get();
}

std::vector<std::string> RaceFixture::Board() const {
    std::vector<std::string> rows;
    // The rows come in the order of the list's children, and each child must carry a
    // UI_LeaderPanel.
    for (const ObjectRef& child : hud().leaderBoard->Children()) {
        const auto* row = child->GetComponent<UI_LeaderPanel>();
        rows.push_back(row->place->Text() + " " + row->playerName->Text());
    }
    return rows;
}

int RaceFixture::LogCount(const std::string& line) const {
    const auto& lines = test_.world().log().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<std::string> RaceFixture::TracedNames(const std::string& event) const {
    std::vector<std::string> names;
    // at() throws when an event has no "name", so a changed event fails the test instead of
    // shortening the list.
    for (const auto& e : test_.world().trace().EventsNamed(event))
        names.push_back(e.at("name").get<std::string>());
    return names;
}

}  // namespace lapout::test
