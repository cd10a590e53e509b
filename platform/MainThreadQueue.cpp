/*
 * Keeps posted callbacks beside a frame counter and runs each in the drain that reaches its due
 * frame, with no locking of its own.
 */
#include "platform/MainThreadQueue.h"

#include <algorithm>

namespace platform {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> callback, int delayFrames) {
    // Drain() raises frame_ before it compares, hence the extra 1: posted at frame 5 with a delay
    // of 2, an item is due at 8, the third drain from then.
    pending_.push_back({frame_ + 1 + std::max(0, delayFrames), order_++, std::move(callback)});
}

void MainThreadQueue::Drain() {
    ++frame_;
    std::vector<Item> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [this](const Item& i) { return i.dueFrame > frame_; });
    // Due items leave pending_ before any callback runs, so a callback may Post() or Clear()
    // without disturbing the loop below.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (Item& item : due)
        if (item.callback) item.callback();
}

int MainThreadQueue::DrainAll(int maxFrames) {
    int frames = 0;
    // The cap ends the loop even when a callback keeps posting itself again.
    while (!pending_.empty() && frames < maxFrames) {
        Drain();
        ++frames;
    }
    return frames;
}

}  // namespace platform
