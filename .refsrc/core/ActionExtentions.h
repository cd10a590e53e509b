#pragma once
// Invoking a callback that may be unset: std::function, engine::Delegate or engine::CallbackList.
#include <utility>

namespace Orrindale {

class ActionExtentions {
public:
    template <class Action, class... Args>
    static void SafeInvoke(const Action& action, Args&&... args) {
        if constexpr (requires { action.Invoke(std::forward<Args>(args)...); }) {
            action.Invoke(std::forward<Args>(args)...);  // lists of callbacks: empty is harmless
        } else {
            if (action) action(std::forward<Args>(args)...);
        }
    }
};

}  // namespace Orrindale
