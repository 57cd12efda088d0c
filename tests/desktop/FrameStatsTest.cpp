#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>

#include <string>

#include "desktop/FrameStats.h"

namespace lapout {
namespace {

FrameStats::Frame Frame(double total, double processor, double gameThread = 0.0) {
    FrameStats::Frame f;
    f.total = total;
    f.processor = processor;
    f.gameThread = gameThread;
    return f;
}

// The processor figures are what the cost target is judged by: a median and
// a worst of their own, not the frame times' and not a mean that a single
// load frame drags up.
TEST(FrameStats, ReportsTheMedianAndWorstProcessorTimeApartFromTheFrameTimes) {
    FrameStats stats(0.5);
    stats.Record(Frame(0.3, 0.9));  // start-up: left out
    stats.Record(Frame(0.19, 0.9));
    for (const double processor : {0.004, 0.006, 0.005, 0.030, 0.005})
        stats.Record(Frame(0.016, processor, processor / 2.0));
    EXPECT_EQ(stats.Count(), 5u);
    EXPECT_DOUBLE_EQ(stats.ProcessorPercentile(0.5), 0.005);
    EXPECT_DOUBLE_EQ(stats.ProcessorPercentile(1.0), 0.030);
    const std::string report = stats.Report();
    EXPECT_NE(report.find("processor per frame mean 10.00 ms, median 5.00 ms"), std::string::npos)
        << report;
    EXPECT_NE(report.find("worst 30.00 ms"), std::string::npos) << report;
    // The game thread's own part, apart from the software renderer's threads.
    EXPECT_NE(report.find("game thread per frame median 2.50 ms, worst 15.00 ms"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("frame time mean 16.00 ms, median 16.00 ms"), std::string::npos)
        << report;
}

TEST(FrameStats, SaysSoWhenNoFrameCameAfterTheStart) {
    FrameStats stats(0.5);
    stats.Record(Frame(0.1, 0.1));
    EXPECT_NE(stats.Report().find("no frames"), std::string::npos);
}

// Only a run with an online race says how its corrections went.
TEST(FrameStats, AnOnlineRaceAddsItsCorrectionsCountAndLargest) {
    FrameStats local(0.0);
    local.Record(Frame(0.016, 0.004));
    EXPECT_EQ(local.Report().find("online"), std::string::npos);
    FrameStats online(0.0);
    online.Record(Frame(0.016, 0.004));
    online.NoteOnline();
    EXPECT_NE(online.Report().find("online: the others corrected 0 times, by at most 0.00 units"),
              std::string::npos)
        << online.Report();
    online.NoteCorrection(0.25);
    online.NoteCorrection(1.5);
    online.NoteCorrection(0.75);
    EXPECT_NE(online.Report().find("online: the others corrected 3 times, by at most 1.50 units"),
              std::string::npos)
        << online.Report();
}

}  // namespace
}  // namespace lapout

#endif
