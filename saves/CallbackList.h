#pragma once
// A plain callback list without arguments (profile changes, profile loaded). Add returns a handle for Remove,
// so a listener that subscribes again after removing itself is never called twice.
#include <functional>
#include <vector>

namespace Orrindale::Kestova::Saves {

class CallbackList {
public:
    int Add(std::function<void()> callback);
    void Remove(int handle);
    // Calls every callback in subscription order; callbacks may add or remove others meanwhile.
    void Invoke();
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        int handle;
        std::function<void()> callback;
    };
    std::vector<Entry> entries_;
    int next_ = 1;
};

}  // namespace Orrindale::Kestova::Saves
