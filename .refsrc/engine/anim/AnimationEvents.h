#pragma once
// The operations an animation event can call, registered by name per component class: an event
// "PauseTime" calls PauseTime on every component of the animator's object whose class (or a base
// of it) registered that name. Register once per class, e.g. in a static member's initialiser:
//   static inline const bool events_ = engine::AnimationEvents::Register<RevivePopup>("PauseTime",
//                                                                                  &RevivePopup::PauseTime);
// An operation takes nothing, or the event's argument.
#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Component;
class GameObject;

class AnimationEvents {
public:
    // Calls the operation when the component is of the registering class; false when it is not.
    using Handler = std::function<bool(Component&, const AnimationEventArgument&)>;

    static bool Register(std::string name, Handler handler);

    template <class T>
    static bool Register(std::string name, void (T::*operation)()) {
        return Register(std::move(name), [operation](Component& c, const AnimationEventArgument&) {
            T* target = dynamic_cast<T*>(&c);
            if (target) (target->*operation)();
            return target != nullptr;
        });
    }
    template <class T>
    static bool Register(std::string name, void (T::*operation)(const AnimationEventArgument&)) {
        return Register(std::move(name), [operation](Component& c, const AnimationEventArgument& argument) {
            T* target = dynamic_cast<T*>(&c);
            if (target) (target->*operation)(argument);
            return target != nullptr;
        });
    }

    // Calls `name` on every enabled component of the object that has it; how many were called.
    static int Dispatch(GameObject& object, std::string_view name, const AnimationEventArgument& argument);
};

}  // namespace engine
