/*
 * Keeps the cost of each frame in seconds and turns it into a report in milliseconds. Record()
 * drops the frames of the settling time and stores the others whole, beside running sums of their
 * total and processor time for the means. Percentiles are worked out afresh from the stored frames
 * at each call. The clock readers hold no state, so the cost of a stretch of work is the
 * difference of two readings.
 */
#include "desktop/FrameStats.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace lapout {

namespace {

double Ms(double seconds) {
    return seconds * 1000.0;
}

// The value below which `share` (0 to 1) of the frames' `field` lies.
double Rank(const std::vector<FrameStats::Frame>& frames, double FrameStats::Frame::*field,
            double share) {
    // Without this, size() - 1 below would wrap around for an empty list.
    if (frames.empty()) return 0.0;
    std::vector<double> values;
    values.reserve(frames.size());
    for (const FrameStats::Frame& f : frames) values.push_back(f.*field);
    // Of 10 frames a share of 0.5 picks index 5, the sixth smallest; 1.0 gives 10, which the min
    // brings back to 9, the largest.
    const std::size_t rank = std::min(
        values.size() - 1,
        static_cast<std::size_t>(std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size())));
    // Puts just the wanted value in its sorted place, which is cheaper than a full sort. It
    // reorders the copy, so the frames stay in the order they came.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

double ClockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double FrameStats::ProcessorSeconds() {
    // The process clock sums every thread to the nanosecond; getrusage's
    // tick-based split would blur a single frame.
    return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

double FrameStats::ThreadProcessorSeconds() {
    return ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

std::string FrameStats::FirstFrameReport() {
    char text[128];
    std::snprintf(text, sizeof text, "first frame presented at %.6f s, processor %.2f ms\n",
                  ClockSeconds(CLOCK_REALTIME), Ms(ProcessorSeconds()));
    return text;
}

void FrameStats::Record(const Frame& frame) {
    // The frame is added before the test, so the one that crosses the limit counts whole: with 0.5
    // s to settle and frames of 0.2 s, the third is the first one kept.
    elapsed_ += frame.total;
    if (elapsed_ < settle_) return;
    frames_.push_back(frame);
    counted_ += frame.total;
    processor_ += frame.processor;
}

double FrameStats::Percentile(double share) const {
    return Rank(frames_, &Frame::total, share);
}

double FrameStats::ProcessorPercentile(double share) const {
    return Rank(frames_, &Frame::processor, share);
}

double FrameStats::GameThreadPercentile(double share) const {
    return Rank(frames_, &Frame::gameThread, share);
}

// The pointer leads into frames_, so the next Record() may leave it dangling. Of equally long
// frames the first is given.
const FrameStats::Frame* FrameStats::Worst() const {
    if (frames_.empty()) return nullptr;
    return &*std::max_element(frames_.begin(), frames_.end(),
                              [](const Frame& a, const Frame& b) { return a.total < b.total; });
}

void FrameStats::NoteCorrection(double largestJump) {
    online_ = true;
    ++corrections_;
    largestCorrection_ = std::max(largestCorrection_, largestJump);
}

std::string FrameStats::Report() const {
    std::string online;
    if (online_) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "online: the others corrected %llu times, by at most %.2f units\n",
                      static_cast<unsigned long long>(corrections_), largestCorrection_);
        online = line;
    }
    const Frame* worst = Worst();
    // Also keeps the divisions by counted_ below from dividing by zero.
    if (worst == nullptr || counted_ <= 0.0)
        return "frame stats: no frames after the first " + std::to_string(settle_) + " s\n" +
               online;
    // For example, 120 frames in 2.0 s give 60 fps and a mean of 16.67 ms; 1.0 s of processor time
    // over them is 8.33 ms a frame and 50% of one core. Several busy threads can take that share
    // above 100%.
    const double count = static_cast<double>(frames_.size());
    char text[896];
    std::snprintf(
        text, sizeof text,
        "frame stats: %zu frames in %.1f s (%.1f fps); frame time mean %.2f ms, median %.2f ms, "
        "99th percentile %.2f ms, worst %.2f ms (logic %.2f, draw %.2f, present %.2f); "
        "processor per frame mean %.2f ms, median %.2f ms, 99th percentile %.2f ms, worst "
        "%.2f ms; processor %.0f%% of one core; game thread per frame median %.2f ms, worst "
        "%.2f ms\n",
        frames_.size(), counted_, count / counted_, Ms(counted_ / count), Ms(Percentile(0.5)),
        Ms(Percentile(0.99)), Ms(worst->total), Ms(worst->logic), Ms(worst->draw),
        Ms(worst->present), Ms(processor_ / count), Ms(ProcessorPercentile(0.5)),
        Ms(ProcessorPercentile(0.99)), Ms(ProcessorPercentile(1.0)), 100.0 * processor_ / counted_,
        Ms(GameThreadPercentile(0.5)), Ms(GameThreadPercentile(1.0)));
    return text + online;
}

}  // namespace lapout
