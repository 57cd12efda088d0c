/*
 * Writes each trace event as one line of JSON and remembers the first failure, which Finish
 * reports once the file is closed.
 */
#include "app/TraceFile.h"

#include <cerrno>
#include <cstring>

#include "platform/core/World.h"

namespace lapout {

bool TraceFile::Open(const std::string& path, std::string& error) {
    path_ = path;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the trace file " + path;
        return false;
    }
    return true;
}

void TraceFile::Attach(Trace& trace) {
    trace.AddSink([this](const nlohmann::json& e) {
        // After a failed write nothing more is written, so no later lines follow a gap.
        if (failed_) return;
        out_ << e.dump() << '\n';
        if (!out_) Fail(errno);
    });
}

void TraceFile::Fail(int err) {
    if (!failed_) errno_ = err;
    failed_ = true;
}

bool TraceFile::Finish(std::string& error) {
    if (!out_.is_open()) return true;
    // Cleared first, so that an error left by an earlier call is not reported as the cause.
    errno = 0;
    out_.flush();
    if (!out_) Fail(errno);
    errno = 0;
    out_.close();
    if (!out_) Fail(errno);
    if (!failed_) return true;
    error = "the trace file " + path_ + " could not be written in full" +
            (errno_ != 0 ? std::string(": ") + std::strerror(errno_) : std::string());
    return false;
}

void TraceFile::AttachWithLog(World& world) {
    Attach(world.trace());
    // Log lines become trace events, keeping their place among the others.
    world.log().AddSink([&world](const std::string& line) {
        world.trace().Emit("log", {{"line", line}});
    });
}

}  // namespace lapout
