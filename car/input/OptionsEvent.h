#pragma once
// A static event of the player options: listeners subscribe with a callback and get a token to
// unsubscribe with. Raising calls a snapshot of the listeners, so a listener may unsubscribe (or
// subscribe another) from inside its callback.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class OptionsEvent {
public:
    using Callback = std::function<void(Args...)>;

    int Subscribe(Callback callback) {
        listeners_.emplace_back(++lastToken_, std::move(callback));
        return lastToken_;
    }
    void Unsubscribe(int token) {
        std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
    }
    void Raise(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [token, callback] : snapshot)
            if (IsSubscribed(token)) callback(args...);
    }
    bool IsSubscribed(int token) const {
        for (const auto& l : listeners_)
            if (l.first == token) return true;
        return false;
    }
    size_t Count() const { return listeners_.size(); }
    void Clear() { listeners_.clear(); }

private:
    std::vector<std::pair<int, Callback>> listeners_;
    int lastToken_ = 0;
};
