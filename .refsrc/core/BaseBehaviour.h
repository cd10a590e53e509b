#pragma once
// Base of the game's components. Besides the creation hook it has two more virtual steps:
// CheckDependencies, where a component lists the references it cannot work without, and Init, for
// components that their owner starts explicitly.
//
// The checks report only in a development build (CMake option KESTOVA_DEV_CHECKS), where the
// creation hook also runs CheckDependencies and every failed check logs its message as an error.
// In the shipped build they compile to nothing: they neither report nor stop anything.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orrindale {

class BaseBehaviour : public engine::Component {
public:
    static constexpr const char* IS_ASSIGNED_MSG = "Object \"{0}\" must be assigned.";
    static constexpr const char* IS_ARRAY_ASSIGNED_MSG = "Array \"{0}\" is empty.";
    static constexpr const char* ASSERT_MSG = "Assertion failed.";
    static constexpr const char* IS_INT_ASSIGNED_MSG = "Number \"{0}\" has empty value.";

#if defined(KESTOVA_DEV_CHECKS) && KESTOVA_DEV_CHECKS
    static constexpr bool kDevChecks = true;
#else
    static constexpr bool kDevChecks = false;
#endif

    void Awake() override;
    virtual void CheckDependencies() {}
    virtual void Init() {}

protected:
    // An object reference must be set: raw and smart pointers, engine::Ref (null once destroyed),
    // or anything that tests false when unset.
    template <class T>
    void IsAssigned(const T& obj, std::string_view name) const {
        if constexpr (kDevChecks)
            if (IsNull(obj)) Report(IS_ASSIGNED_MSG, name);
    }
    // A list must not be empty, and each element is checked as name[i].
    template <class Range>
    void IsArrayAssigned(const Range& objs, std::string_view name) const {
        if constexpr (kDevChecks) {
            if constexpr (std::is_pointer_v<Range>) {
                if (objs == nullptr) {
                    Report(IS_ARRAY_ASSIGNED_MSG, name);
                    return;
                }
                IsArrayAssigned(*objs, name);
            } else {
                if (std::empty(objs)) Report(IS_ARRAY_ASSIGNED_MSG, name);
                std::size_t i = 0;
                for (const auto& element : objs)
                    IsAssigned(element, std::string(name) + "[" + std::to_string(i++) + "]");
            }
        }
    }
    void IsIntAssigned(int current, int emptyValue, std::string_view name) const;
    void Assert(bool condition) const;

private:
    template <class T>
    static bool IsNull(const T& v) {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            return v == nullptr;
        else if constexpr (std::is_base_of_v<engine::RefBase, T>)
            return v.object() == nullptr;
        else if constexpr (std::is_constructible_v<bool, const T&>)
            return !static_cast<bool>(v);
        else
            return false;  // a value member is always there
    }
    static void Report(const char* message, std::string_view name);
};

}  // namespace Orrindale
