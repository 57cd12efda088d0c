#include "app/HeadlessRunner.h"

#include <unistd.h>

#include <iostream>

#include "app/GameRuntime.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "runner/CharacterMovement.h"

namespace lapout {

HeadlessRunner::HeadlessRunner(GameRuntime& runtime, const Options& options, std::ostream& out,
                               std::ostream& err)
    : runtime_(runtime), world_(runtime.world()), options_(options), out_(out), err_(err) {}

void HeadlessRunner::WatchTrace() {
    world_.trace().AddSink([this](const nlohmann::json& e) {
        const std::string ev = e.value("ev", "");
        if (ev == "win") {
            winnerNamed_ = true;
            humanWon_ = e.value("human", false);
        } else if (ev == "game_over" && winnerNamed_) {
            raceOver_ = true;
        } else if (ev == "leaderboard_row") {
            std::string place;
            if (e.contains("place")) place = e["place"].is_string() ? e["place"].get<std::string>() : e["place"].dump();
            boardRows_.push_back(place + " " + e.value("name", ""));
        }
    });
}

bool HeadlessRunner::PressButton(const std::string& component, const std::string& operation) {
    for (UIButton* button : world_.FindAll<UIButton>()) {
        if (button->onClick.component == component && button->onClick.operation == operation) {
            button->Press();
            return true;
        }
    }
    return false;
}

// Between two frames the runner plays the player's part: jump presses, and
// the controls that lead from a finished race to the next one.
void HeadlessRunner::BetweenFrames() {
    const std::uint64_t next = world_.FrameCount() + 1;
    if (input_.PressedAt(next)) {
        if (GameObject* human = world_.FindWithTag("Player")) {
            if (auto* movement = human->GetComponent<CharacterMovement>()) movement->Jump();
        }
    }
    if (world_.CurrentSceneIndex() != lastSceneIndex_) {
        lastSceneIndex_ = world_.CurrentSceneIndex();
        sceneStartTime_ = world_.Time();
        winnerNamed_ = raceOver_ = humanWon_ = false;
        boardRows_.clear();
    }
    const bool onMenu = world_.CurrentSceneIndex() == 0;
    if (onMenu && world_.Time() - sceneStartTime_ >= 1.0 && !world_.PendingSceneLoad()) {
        // The menu's Play control; pressed once, the fade then loads a level.
        if (PressButton("UI_Transition", "LoadRandomLevel")) sceneStartTime_ = 1e30;
    }
    if (raceOver_) {
        raceOver_ = false;
        ++summary_.races;
        if (humanWon_) ++summary_.wins;
        summary_.leaderboard.assign(boardRows_.rbegin(), boardRows_.rend());
        if (summary_.races < options_.races) PressButton("RandomLevel", "LoadRandomLevel");
    }
}

void HeadlessRunner::PrintProgress(bool final) {
    if (!progressOnTerminal_) return;
    err_ << "\r" << "race " << (summary_.races + (final ? 0 : 1)) << "/" << options_.races << "  scene "
         << world_.CurrentSceneIndex() << "  " << static_cast<int>(world_.Time()) << " s game time   ";
    if (final) err_ << "\n";
    err_.flush();
}

int HeadlessRunner::Run() {
    std::string error;
    if (!options_.inputFile.empty() && !input_.Load(options_.inputFile, error)) {
        err_ << "lapout: " << error << "\n";
        return 1;
    }
    WatchTrace();
    progressOnTerminal_ = &err_ == &std::cerr && isatty(STDERR_FILENO) != 0;

    try {
        if (!options_.sceneFile.empty()) {
            world_.LoadSceneFileNow(options_.sceneFile);
        } else {
            const std::int32_t start = options_.scene.value_or(runtime_.build().Has(1) ? 1 : 0);
            if (!runtime_.build().Has(start)) {
                err_ << "lapout: build index " << start << " is not in the build (" << runtime_.build().Count()
                     << " scenes)\n";
                return 1;
            }
            world_.LoadSceneNow(start);
        }
    } catch (const std::exception& e) {
        err_ << "lapout: " << e.what() << "\n";
        return 1;
    }

    const double dt = 1.0 / options_.fps;
    const auto maxFrames = static_cast<std::uint64_t>(options_.maxSeconds * options_.fps);
    while (summary_.races < options_.races && world_.FrameCount() < maxFrames) {
        BetweenFrames();
        world_.RunFrame(dt);
        if (world_.Time() >= nextProgress_) {
            PrintProgress(false);
            nextProgress_ += 5.0;
        }
    }
    BetweenFrames();
    summary_.frames = world_.FrameCount();
    summary_.gameSeconds = static_cast<double>(world_.FrameCount()) * dt;
    PrintProgress(true);

    if (summary_.leaderboard.empty()) summary_.leaderboard.assign(boardRows_.rbegin(), boardRows_.rend());
    out_ << "Races: " << summary_.races << "  wins: " << summary_.wins << "  game time: " << summary_.gameSeconds
         << " s\n";
    out_ << "Leaderboard:\n";
    for (const std::string& row : summary_.leaderboard) out_ << "  " << row << "\n";
    return 0;
}

}  // namespace lapout
