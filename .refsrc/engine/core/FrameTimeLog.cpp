/*
 * Gathers frame durations in seconds, reduces them to milliseconds on request, and asks the system
 * for this process's memory and processor use.
 */
#include "engine/core/FrameTimeLog.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimeLog::Add(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) return;
    samples_.push_back(seconds);
}

FrameTimeSummary FrameTimeLog::Summarize() const {
    FrameTimeSummary s;
    s.frames = samples_.size();
    if (samples_.empty()) return s;
    // Sorting a copy keeps samples_ in recording order.
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // An even count averages the middle pair: for n = 4, entries 1 and 2.
    double median = n % 2 == 1 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    // Nearest rank: the smallest value with at least 99 % of the samples at or below it.
    std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.medianMs = median * 1000.0;
    // Rank counts from 1, hence the subtraction: n = 150 gives ceil(148.5) = 149, index 148.
    s.p99Ms = sorted[std::clamp<std::size_t>(rank, 1, n) - 1] * 1000.0;
    s.worstMs = sorted.back() * 1000.0;
    return s;
}

long FrameTimeLog::PeakResidentKiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // KiB on Linux
}

double FrameTimeLog::ProcessCpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    // User time plus kernel time, each joined from whole seconds and microseconds.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace engine
