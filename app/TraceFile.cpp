#include "app/TraceFile.h"

namespace lapout {

bool TraceFile::Open(const std::string& path, std::string& error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

void TraceFile::Attach(Trace& trace) {
    trace.AddSink([this](const nlohmann::json& e) { out_ << e.dump() << '\n'; });
}

}  // namespace lapout
