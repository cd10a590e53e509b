#pragma once
// Where the results screen's table is: counting (None), flying the coins (Particles), finished
// (Done, the bonus may be claimed from here). Idle is never entered by the screen itself.
#include <cstdint>
#include <string_view>

namespace Orrindale::Kestova {

enum class AnimationState : std::int32_t { None = 0, Idle = 1, Particles = 2, Done = 3 };

std::string_view AnimationStateName(AnimationState state);

}  // namespace Orrindale::Kestova
