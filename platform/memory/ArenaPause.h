#pragma once

namespace lapout {

class WorldArena;

// While one lives, operator new on this thread takes memory from the heap
// even inside a world's scope. Every call out of a world into something that
// outlives a restore (trace and log sinks, hooks, saved preferences, the ad
// service, the URL opener, caches of the whole program) runs under one, so
// that nothing outside ever holds memory a restore takes back.
class ArenaPause {
  public:
    ArenaPause();
    ~ArenaPause();
    ArenaPause(const ArenaPause&) = delete;
    ArenaPause& operator=(const ArenaPause&) = delete;

  private:
    WorldArena* paused_;
};

}  // namespace lapout
