/*
 * Holds callbacks until both their frame and their run time have been reached. Posting by frames
 * leaves the time open, and posting by seconds asks for the next frame at the earliest. Each drain
 * advances the frame count first, then takes the due items out and runs them.
 */
#include "platform/MainThreadQueue.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"

namespace platform {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> callback, int delayFrames) {
    // Posted at frame 5, a delay of 0 is due at frame 6 and a delay of 2 at frame 8.
    pending_.push_back({frame_ + 1 + std::max(0, delayFrames), -std::numeric_limits<double>::infinity(),
                        order_++, std::move(callback)});
}

void MainThreadQueue::PostAfterSeconds(std::function<void()> callback, double seconds) {
    pending_.push_back({frame_ + 1, Time() + std::max(0.0, seconds), order_++, std::move(callback)});
}

double MainThreadQueue::Time() const {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    return engine != nullptr ? engine->clock.runTime : time_;
}

void MainThreadQueue::Drain() {
    DrainAt(Time());
}

void MainThreadQueue::DrainAt(double runTime) {
    ++frame_;
    time_ = runTime;
    std::vector<Item> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [this](const Item& i) {
        return i.dueFrame > frame_ || i.dueTime > time_ + 1e-9;
    });
    // Due items leave pending_ before running, because a callback may post and reallocate it.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (Item& item : due)
        if (item.callback) item.callback();
}

int MainThreadQueue::DrainAll(int maxFrames) {
    int frames = 0;
    while (!pending_.empty() && frames < maxFrames) {
        Drain();
        ++frames;
    }
    return frames;
}

}  // namespace platform
