/*
 * Logs failed checks in development builds, where Awake also runs CheckDependencies; a component
 * overriding Awake must call this one to keep that.
 */
#include "core/BaseBehaviour.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Orrindale {

void BaseBehaviour::Awake() {
    if constexpr (kDevChecks) CheckDependencies();
}

void BaseBehaviour::IsIntAssigned(int current, int emptyValue, std::string_view name) const {
    if constexpr (kDevChecks)
        if (current == emptyValue) Report(IS_INT_ASSIGNED_MSG, name);
}

void BaseBehaviour::Assert(bool condition) const {
    if constexpr (kDevChecks)
        if (!condition) engine::Log::Error(ASSERT_MSG);
}

void BaseBehaviour::Report(const char* message, std::string_view name) {
    // fmt::runtime is needed because the format string arrives as a parameter; name fills its {0}.
    engine::Log::Error(fmt::format(fmt::runtime(message), name));
}

}  // namespace Orrindale
