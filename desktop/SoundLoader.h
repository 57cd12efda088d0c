#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct Mix_Chunk;

namespace lapout {

// Reads and converts sound files on a thread of its own, in the order they
// are queued, from Begin() on, so that the window's first frame does not
// wait for them nor share the processor with them:
// converting the clips and music to the mixer's rate was 0.92 G of the
// 5.6 G instructions before the first menu frame (callgrind).
class SoundLoader {
  public:
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        std::string error;  // why there is no chunk
    };
    // `load` runs on the loader's thread; `release` frees a chunk nobody took.
    using LoadFunction = std::function<Loaded(const std::string& file)>;
    using ReleaseFunction = std::function<void(Mix_Chunk*)>;

    SoundLoader(LoadFunction load, ReleaseFunction release);
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;
    // Finishes the file being loaded and frees every chunk not taken.
    ~SoundLoader();

    // Loads `file` as `key`; a key queued twice is loaded once.
    void Queue(const std::string& key, const std::string& file);
    // Starts loading what is queued and what will be.
    void Begin();
    // Whether `key` is queued and not taken yet.
    bool Has(const std::string& key) const;
    // Whether `key` is loaded and can be taken without waiting.
    bool Ready(const std::string& key) const;
    // The chunk of a key that Has(), waiting for it if it is not loaded yet
    // (and beginning, if need be).
    Loaded Take(const std::string& key);

  private:
    void Work();

    LoadFunction load_;
    ReleaseFunction release_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> queue_;  // key, file
    std::map<std::string, Loaded> loaded_;
    std::set<std::string> known_;  // queued or loaded, not taken
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace lapout
