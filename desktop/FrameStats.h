#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lapout {

// What each rendered frame cost, for `--frame-stats`: the window's frame
// times and how they split between the logic frames, drawing and
// presenting, and the processor time the whole process (the software
// renderer's threads included) spent on each of them. The
// first frames of a run (the window, the fonts and the shaders coming up)
// are left out, so that the figures are those of play.
class FrameStats {
  public:
    struct Frame {
        double total = 0.0;    // seconds from the start of this frame to the next
        double logic = 0.0;    // running logic frames (scene loads included)
        double draw = 0.0;     // building and submitting the picture
        double present = 0.0;  // the swap
        // Processor seconds of every thread of the process over `total`:
        // what a frame costs a phone's battery or a shared machine.
        double processor = 0.0;
        // Processor seconds of the game's own thread alone over `total`: the
        // logic, building the picture and handing it to the driver. Under
        // software GL the rest of `processor` is the driver's threads
        // drawing it.
        double gameThread = 0.0;
    };

    // Frames recorded in the first `settleSeconds` of the run are not counted.
    explicit FrameStats(double settleSeconds = 0.5) : settle_(settleSeconds) {}

    void Record(const Frame& frame);
    // An online race ran: the report then says how often what was drawn of
    // the others was corrected (a wrong prediction put right) and the
    // farthest one runner moved by it, world units.
    void NoteOnline() { online_ = true; }
    void NoteCorrection(double largestJump);
    // Processor seconds (user and system, all threads) the process has used so far.
    static double ProcessorSeconds();
    // Processor seconds the calling thread has used so far.
    static double ThreadProcessorSeconds();
    // A line for the first frame presented: the wall clock's time of day
    // (so that a script that noted it before the exec can tell how long the
    // start took) and the processor time of every thread until then.
    static std::string FirstFrameReport();

    std::size_t Count() const { return frames_.size(); }
    // The given share (0 to 1) of frames took at most this many seconds.
    double Percentile(double share) const;
    // The same for the frames' processor time, and for the game thread's.
    double ProcessorPercentile(double share) const;
    double GameThreadPercentile(double share) const;
    const Frame* Worst() const;
    // One paragraph for the terminal: frame count and rate, mean, median,
    // 99th percentile and worst frame times with the worst one's parts, and
    // the processor time per frame (mean, median, 99th percentile, worst) and
    // as a share of one core, and the game thread's part of it (median, worst).
    std::string Report() const;

  private:
    double settle_;
    double elapsed_ = 0.0;
    double counted_ = 0.0;
    double processor_ = 0.0;
    std::vector<Frame> frames_;
    bool online_ = false;
    std::uint64_t corrections_ = 0;
    double largestCorrection_ = 0.0;
};

}  // namespace lapout
