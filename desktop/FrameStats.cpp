#include "desktop/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace lapout {

namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

double Ms(double seconds) {
    return seconds * 1000.0;
}

}  // namespace

double FrameStats::ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void FrameStats::Record(const Frame& frame) {
    elapsed_ += frame.total;
    if (elapsed_ < settle_) return;
    if (cpuAtStart_ < 0.0) {
        // The first counted frame only starts the clocks.
        cpuAtStart_ = ProcessorSeconds();
        return;
    }
    frames_.push_back(frame);
    counted_ += frame.total;
    cpuAtEnd_ = ProcessorSeconds();
}

double FrameStats::Percentile(double share) const {
    if (frames_.empty()) return 0.0;
    std::vector<double> totals;
    totals.reserve(frames_.size());
    for (const Frame& f : frames_) totals.push_back(f.total);
    const std::size_t rank = std::min(
        totals.size() - 1,
        static_cast<std::size_t>(std::clamp(share, 0.0, 1.0) * static_cast<double>(totals.size())));
    std::nth_element(totals.begin(), totals.begin() + static_cast<std::ptrdiff_t>(rank),
                     totals.end());
    return totals[rank];
}

const FrameStats::Frame* FrameStats::Worst() const {
    if (frames_.empty()) return nullptr;
    return &*std::max_element(frames_.begin(), frames_.end(),
                              [](const Frame& a, const Frame& b) { return a.total < b.total; });
}

std::string FrameStats::Report() const {
    const Frame* worst = Worst();
    if (worst == nullptr || counted_ <= 0.0)
        return "frame stats: no frames after the first " + std::to_string(settle_) + " s\n";
    char text[512];
    std::snprintf(
        text, sizeof text,
        "frame stats: %zu frames in %.1f s (%.1f fps); frame time mean %.2f ms, median %.2f ms, "
        "99th percentile %.2f ms, worst %.2f ms (logic %.2f, draw %.2f, present %.2f); "
        "processor %.0f%% of one core\n",
        frames_.size(), counted_, static_cast<double>(frames_.size()) / counted_,
        Ms(counted_ / static_cast<double>(frames_.size())), Ms(Percentile(0.5)),
        Ms(Percentile(0.99)), Ms(worst->total), Ms(worst->logic), Ms(worst->draw),
        Ms(worst->present), 100.0 * (cpuAtEnd_ - cpuAtStart_) / counted_);
    return text;
}

}  // namespace lapout
