/*
 * Keeps the races a recorder has seen and files them as replays, on a writer thread or within the
 * calling frame. Update takes the ended races, compares each with the best known for its scene and
 * passes it to Queue, which either files it at once or leaves it in the deque for Write. The mutex
 * covers the deque and the stop flag; the best wins and the count are touched only on the caller's
 * side, without a lock.
 */
#include "frontend/RaceArchive.h"

#include <iostream>

#include "platform/replay/ReplayFile.h"

namespace lapout {

RaceArchive::RaceArchive(GameRuntime& runtime, const std::filesystem::path& dataDir, bool autoplay,
                         Writing writing)
    : recorder_(runtime, 60.0, autoplay), writing_(writing) {
    if (dataDir.empty()) return;
    shelf_.emplace(dataDir / "replays");
    // Done before the writer starts, so nothing this archive is writing can be among the files
    // cleared.
    shelf_->ClearStaleTemporaries();
    if (writing_ == Writing::Background) writer_ = std::thread([this] { Write(); });
}

RaceArchive::~RaceArchive() {
    // Queued before the stop flag is set: the writer returns only once the queue is empty, so this
    // race is still filed.
    if (std::optional<Replay> last = recorder_.Finish()) Queue(std::move(*last));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

void RaceArchive::Update() {
    for (Replay& replay : recorder_.TakeEnded()) {
        if (replay.sceneIndex >= 1) {
            const std::optional<Replay> best = BestOf(replay.sceneIndex);
            // Copied here because the move into Queue below gives the replay away.
            if (ReplayShelf::Beats(replay, best ? &*best : nullptr))
                bests_[replay.sceneIndex] = replay;
        }
        Queue(std::move(replay));
    }
}

std::optional<Replay> RaceArchive::BestOf(std::int32_t sceneIndex) {
    if (auto known = bests_.find(sceneIndex); known != bests_.end()) return known->second;
    // The entry is made before the file is looked for, so a missing or unreadable file is
    // remembered as empty and not tried again.
    std::optional<Replay>& best = bests_[sceneIndex];
    if (!shelf_) return best;
    const std::filesystem::path file = shelf_->BestOf(sceneIndex);
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return best;
    Replay kept;
    std::string error;
    if (ReplayFile::Load(file, kept, error))
        best = std::move(kept);
    else
        std::cerr << "lapout: " << error << "\n";
    return best;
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
        // Unlocked while the file is written, so that Queue does not wait for the disk.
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
