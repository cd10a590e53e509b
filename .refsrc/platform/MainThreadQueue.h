#pragma once
// Answers from the outside services reach the game on the main thread, a few frames (or seconds
// of run time) after they were asked for: callbacks are posted here and run by Drain(), which the
// frame loop calls once per frame at its start, before the fixed steps (tests call it themselves).
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    // The queue the app's frame loop drains.
    static MainThreadQueue& Main();

    // Runs `callback` at the Drain() that is `delayFrames` frames from now (0 = the next one).
    void Post(std::function<void()> callback, int delayFrames = 0);
    // Runs `callback` at the first Drain() at least `seconds` of run time from now (the current
    // engine's clock, else the time of the last DrainAt).
    void PostAfterSeconds(std::function<void()> callback, double seconds);
    // Counts one frame and runs every callback that is due, in posting order. Callbacks posted
    // while draining run at a later Drain().
    void Drain();
    // Drain() at run time `runTime` (tests without an engine).
    void DrainAt(double runTime);
    // Drains until nothing is pending or `maxFrames` frames have passed; returns the frames used.
    int DrainAll(int maxFrames = 1000);

    std::size_t Pending() const { return pending_.size(); }
    std::int64_t Frame() const { return frame_; }
    double Time() const;
    void Clear() { pending_.clear(); }

private:
    struct Item {
        std::int64_t dueFrame;
        double dueTime;  // run time it waits for besides its frame (-infinity: none)
        std::uint64_t order;
        std::function<void()> callback;
    };
    std::vector<Item> pending_;
    std::int64_t frame_ = 0;
    double time_ = 0.0;
    std::uint64_t order_ = 0;
};

}  // namespace platform
