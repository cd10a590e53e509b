/*
 * Stores callbacks under increasing handles, so removing an unknown handle changes nothing.
 */
#include "saves/CallbackList.h"

#include <algorithm>

namespace Orrindale::Kestova::Saves {

int CallbackList::Add(std::function<void()> callback) {
    int handle = next_++;
    entries_.push_back({handle, std::move(callback)});
    return handle;
}

void CallbackList::Remove(int handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
}

void CallbackList::Invoke() {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        // Checked against the current list, so a callback removed by an earlier one is skipped;
        // one added meanwhile waits for the next Invoke.
        bool live = std::any_of(entries_.begin(), entries_.end(),
                                [&](const Entry& x) { return x.handle == e.handle; });
        if (live && e.callback) e.callback();
    }
}

}  // namespace Orrindale::Kestova::Saves
