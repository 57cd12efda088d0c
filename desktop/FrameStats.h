#pragma once

#include <string>
#include <vector>

namespace lapout {

// What each rendered frame cost, for `--frame-stats`: the window's frame
// times and how they split between the logic frames, drawing and
// presenting, and the process's processor time over the same span. The
// first frames of a run (the window, the fonts and the shaders coming up)
// are left out, so that the figures are those of play.
class FrameStats {
  public:
    struct Frame {
        double total = 0.0;    // seconds from the start of this frame to the next
        double logic = 0.0;    // running logic frames (scene loads included)
        double draw = 0.0;     // building and submitting the picture
        double present = 0.0;  // the swap
    };

    // Frames recorded in the first `settleSeconds` of the run are not counted.
    explicit FrameStats(double settleSeconds = 0.5) : settle_(settleSeconds) {}

    void Record(const Frame& frame);
    // Processor seconds (user and system) the process has used so far.
    static double ProcessorSeconds();

    std::size_t Count() const { return frames_.size(); }
    // The given share (0 to 1) of frames took at most this many seconds.
    double Percentile(double share) const;
    const Frame* Worst() const;
    // One paragraph for the terminal: frame count and rate, mean, median,
    // 99th percentile and worst frame times with the worst one's parts, and
    // the processor use as a share of one core.
    std::string Report() const;

  private:
    double settle_;
    double elapsed_ = 0.0;
    double counted_ = 0.0;
    double cpuAtStart_ = -1.0;
    double cpuAtEnd_ = 0.0;
    std::vector<Frame> frames_;
};

}  // namespace lapout
