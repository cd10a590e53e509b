#pragma once
// Answers from the outside services reach the game on the main thread, a few frames after they
// were asked for: callbacks are posted here and run by Drain(), which the frame loop calls once
// per frame (tests call it themselves).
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
    // Counts one frame and runs every callback that is due, in posting order. Callbacks posted
    // while draining run at a later Drain().
    void Drain();
    // Drains until nothing is pending or `maxFrames` frames have passed; returns the frames used.
    int DrainAll(int maxFrames = 1000);

    std::size_t Pending() const { return pending_.size(); }
    std::int64_t Frame() const { return frame_; }
    void Clear() { pending_.clear(); }

private:
    struct Item {
        std::int64_t dueFrame;
        std::uint64_t order;
        std::function<void()> callback;
    };
    std::vector<Item> pending_;
    std::int64_t frame_ = 0;
    std::uint64_t order_ = 0;
};

}  // namespace platform
