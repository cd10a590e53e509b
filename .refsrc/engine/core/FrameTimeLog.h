#pragma once
// Wall-clock frame durations of a run, summed up at its end: the median, the 99th percentile and
// the slowest frame, for the frame-time benchmark and anyone asking how smooth a run was. Also
// the process's peak resident memory, which the same report prints beside them.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct FrameTimeSummary {
    std::size_t frames = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;  // nearest rank: 99 % of the frames took at most this long
    double worstMs = 0.0;
};

class FrameTimeLog {
public:
    // One frame's duration in seconds; negative and non-finite values are not durations and are
    // dropped.
    void Add(double seconds);
    std::size_t count() const { return samples_.size(); }
    FrameTimeSummary Summarize() const;

    // The most this process has held resident so far, in KiB (0 where the system cannot tell).
    static long PeakResidentKiB();
    // Processor time this process has used so far over all its threads (the software renderer's
    // too), in seconds: on a shared machine a steadier measure of the work than the wall clock.
    static double ProcessCpuSeconds();

private:
    std::vector<double> samples_;
};

}  // namespace engine
