#include "frontend/RaceArchive.h"

#include <iostream>

namespace lapout {

RaceArchive::RaceArchive(GameRuntime& runtime, const std::filesystem::path& dataDir, bool autoplay,
                         Writing writing)
    : recorder_(runtime, 60.0, autoplay), writing_(writing) {
    if (dataDir.empty()) return;
    shelf_.emplace(dataDir / "replays");
    shelf_->ClearStaleTemporaries();
    if (writing_ == Writing::Background) writer_ = std::thread([this] { Write(); });
}

RaceArchive::~RaceArchive() {
    if (std::optional<Replay> last = recorder_.Finish()) Queue(std::move(*last));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

void RaceArchive::Update() {
    for (Replay& replay : recorder_.TakeEnded()) Queue(std::move(replay));
}

std::optional<Replay> RaceArchive::CurrentRace() const {
    if (const Replay* current = recorder_.Current()) return *current;
    return std::nullopt;
}

void RaceArchive::Queue(Replay replay) {
    if (!shelf_) return;
    ++queued_;
    if (writing_ == Writing::InFrame) {
        File(*shelf_, replay);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(replay));
    }
    wake_.notify_one();
}

// The writer drains the queue before it stops, so no race is lost at exit.
void RaceArchive::Write() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Replay replay = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        File(*shelf_, replay);
        lock.lock();
    }
}

void RaceArchive::File(const ReplayShelf& shelf, const Replay& replay) {
    std::string error;
    if (shelf.Keep(replay, error).empty()) std::cerr << "lapout: " << error << "\n";
}

}  // namespace lapout
