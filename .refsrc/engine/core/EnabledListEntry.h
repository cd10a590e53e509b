#pragma once
// One object's place in a list of the enabled instances of its class (the cameras, lights and
// audio sources that answer "every enabled X"). Held as a member of the component: joining twice
// does nothing, the destructor leaves the list, and a copy (the component cloned by Instantiate)
// starts outside every list, so the owner's member-wise copy stays right.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledListEntry {
public:
    EnabledListEntry() = default;
    EnabledListEntry(const EnabledListEntry&) {}
    // A copy is in no list; assignment keeps the entry's own membership (so self-assignment too).
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    EnabledListEntry& operator=(const EnabledListEntry&) { return *this; }
    ~EnabledListEntry() { Leave(); }

    // Appends self to list, unless this entry is in a list already.
    void Join(std::vector<T*>& list, T* self) {
        if (list_) return;
        list.push_back(self);
        list_ = &list;
        self_ = self;
    }
    void Leave() {
        if (!list_) return;
        std::erase(*list_, self_);
        list_ = nullptr;
    }
    bool joined() const { return list_ != nullptr; }

private:
    std::vector<T*>* list_ = nullptr;
    T* self_ = nullptr;
};

}  // namespace engine
