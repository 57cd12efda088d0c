#pragma once

#include <fstream>
#include <string>

#include "platform/core/Trace.h"

namespace lapout {

class World;

// Writes every trace event as one JSON line. Lines are built the same way on
// every run, so equal runs give byte-identical files.
class TraceFile {
  public:
    // False (with `error` set) when the file cannot be created.
    bool Open(const std::string& path, std::string& error);
    void Attach(Trace& trace);
    // Flushes and closes. False (with `error` naming the file) when any part
    // of the trace could not be written: a trace cut short is no trace.
    bool Finish(std::string& error);
    // Attaches to the world's trace and sends the world's log lines into it
    // as "log" events, as every headless run with a trace does.
    void AttachWithLog(World& world);

  private:
    void Fail(int err);

    std::string path_;
    std::ofstream out_;
    bool failed_ = false;
    int errno_ = 0;  // the first failure's cause, when the library set one
};

}  // namespace lapout
