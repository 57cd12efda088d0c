/*
 * Hands sound files to one worker thread and gives the results back by key. Queue records a key
 * and wakes the worker, Work loads the file and stores the result, and Take waits for it and
 * removes it. One mutex guards the queue, the results, the known keys and the stop flag; one
 * condition variable wakes both the worker and a waiting Take.
 */
#include "desktop/SoundLoader.h"

namespace lapout {

SoundLoader::SoundLoader(LoadFunction load, ReleaseFunction release)
    : load_(std::move(load)), release_(std::move(release)) {}

void SoundLoader::Begin() {
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
}

SoundLoader::~SoundLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Dropping the queue leaves at most the file in hand to finish; once the worker is joined,
        // loaded_ can be read without the lock.
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [key, loaded] : loaded_) {
        if (loaded.chunk != nullptr) release_(loaded.chunk);
    }
}

void SoundLoader::Queue(const std::string& key, const std::string& file) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!known_.insert(key).second) return;
        queue_.emplace_back(key, file);
    }
    changed_.notify_all();
}

bool SoundLoader::Has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return known_.count(key) != 0;
}

bool SoundLoader::Ready(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_.count(key) != 0;
}

SoundLoader::Loaded SoundLoader::Take(const std::string& key) {
    // Without a running worker the wait below would never end.
    Begin();
    std::unique_lock<std::mutex> lock(mutex_);
    if (known_.count(key) == 0) return {nullptr, "not queued"};
    changed_.wait(lock, [&] { return loaded_.count(key) != 0; });
    Loaded loaded = std::move(loaded_[key]);
    loaded_.erase(key);
    known_.erase(key);
    return loaded;
}

void SoundLoader::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        // A copy, since pop_front destroys the pair.
        const auto [key, file] = queue_.front();
        queue_.pop_front();
        // Loading runs unlocked, so a slow file does not hold up Queue, Has and Ready.
        lock.unlock();
        Loaded loaded = load_(file);
        lock.lock();
        loaded_[key] = std::move(loaded);
        changed_.notify_all();
    }
}

}  // namespace lapout
