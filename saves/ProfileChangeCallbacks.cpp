/*
 * Keeps profile listeners in the order they were added, each under its own handle.
 */
#include "saves/ProfileChangeCallbacks.h"

#include <algorithm>

namespace Orrindale::Kestova::Saves {

int ProfileChangeCallbacks::Add(std::function<void()> callback) {
    int handle = next_++;
    entries_.push_back({handle, std::move(callback)});
    return handle;
}

void ProfileChangeCallbacks::Remove(int handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
}

void ProfileChangeCallbacks::Invoke() {
    // Iterating a copy keeps the loop valid when a callback changes entries_, and the lookup below
    // skips listeners removed during this run.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        bool live = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.handle == e.handle; });
        if (live && e.callback) e.callback();
    }
}

}  // namespace Orrindale::Kestova::Saves
