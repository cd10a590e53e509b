/*
 * Checks the frame time statistics and the process's peak memory figure. Durations go in as
 * seconds, in any order, and come out in milliseconds as median, 99th percentile and worst; the
 * count covers only the accepted ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/FrameTimeLog.h"

namespace engine {
namespace {

// Both ends are included, so Millis(1, 100) gives 100 values.
std::vector<double> Millis(int from, int to) {
    std::vector<double> out;
    for (int i = from; i <= to; ++i) out.push_back(i / 1000.0);
    return out;
}

TEST(FrameTimeLog, SummaryTable) {
    struct Case {
        const char* what;
        std::vector<double> seconds;
        std::size_t frames;
        double median, p99, worst;  // ms
    };
    // The 99th percentile is the value at rank ceil(0.99 * n), counted from the shortest: n = 101
    // gives 99.99 and so rank 100, n = 3 gives 2.97 and so the last.
    const Case cases[] = {
        {"no frames", {}, 0, 0.0, 0.0, 0.0},
        {"one frame", {0.016}, 1, 16.0, 16.0, 16.0},
        {"odd count: the middle one, in any order", {0.030, 0.010, 0.020}, 3, 20.0, 30.0, 30.0},
        {"even count: the mean of the middle two", {0.010, 0.040, 0.020, 0.030}, 4, 25.0, 40.0, 40.0},
        {"100 frames: the 99th is the 99th slowest-but-one", Millis(1, 100), 100, 50.5, 99.0, 100.0},
        {"200 frames: rank 198", Millis(1, 200), 200, 100.5, 198.0, 200.0},
        {"101 frames: rank rounds up to 100", Millis(1, 101), 101, 51.0, 100.0, 101.0},
        {"not durations are dropped",
         {0.010, -0.001, std::nan(""), std::numeric_limits<double>::infinity(), 0.020},
         2,
         15.0,
         20.0,
         20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimeLog log;
        for (double s : c.seconds) log.Add(s);
        const FrameTimeSummary f = log.Summarize();
        EXPECT_EQ(f.frames, c.frames);
        EXPECT_EQ(log.count(), c.frames);
        EXPECT_NEAR(f.medianMs, c.median, 1e-9);
        EXPECT_NEAR(f.p99Ms, c.p99, 1e-9);
        EXPECT_NEAR(f.worstMs, c.worst, 1e-9);
    }
}

TEST(FrameTimeLog, PeakResidentGrowsWithTouchedMemory) {
    const long before = FrameTimeLog::PeakResidentKiB();
    ASSERT_GT(before, 0);
    // 64 MiB written page by page must show in the peak, whatever was resident before.
    std::vector<char> block(64u << 20);
    for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i);
    volatile char sink = block[block.size() / 2];
    (void)sink;
    // Only half of the 64 MiB is required, 32 << 10 KiB, because an earlier peak may already stand
    // above what is resident now.
    EXPECT_GE(FrameTimeLog::PeakResidentKiB(), before + (32 << 10));
}

}  // namespace
}  // namespace engine
