#pragma once
// What an event tracker sends: a screen view or a custom event.
#include <string_view>

namespace Orrindale::Kestova::Services {

enum class EventType : int { Screen = 1, Custom = 2 };

std::string_view ToString(EventType type);

}  // namespace Orrindale::Kestova::Services
