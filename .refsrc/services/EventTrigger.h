#pragma once
// When an event tracker sends: never, when it is enabled, or when its button is clicked.
#include <string_view>

namespace Orrindale::Kestova::Services {

enum class EventTrigger : int { None = 0, Enable = 1, Click = 2 };

std::string_view ToString(EventTrigger trigger);

}  // namespace Orrindale::Kestova::Services
