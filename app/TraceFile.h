#pragma once

#include <fstream>
#include <string>

#include "platform/core/Trace.h"

namespace lapout {

// Writes every trace event as one JSON line. Lines are built the same way on
// every run, so equal runs give byte-identical files.
class TraceFile {
public:
    // False (with `error` set) when the file cannot be created.
    bool Open(const std::string& path, std::string& error);
    void Attach(Trace& trace);
    void Close() { out_.close(); }

private:
    std::ofstream out_;
};

}  // namespace lapout
