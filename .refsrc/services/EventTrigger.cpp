/*
 * Gives event triggers their names as text; a number outside the enumeration, such as 7, falls
 * through to "Unknown".
 */
#include "services/EventTrigger.h"

namespace Orrindale::Kestova::Services {

std::string_view ToString(EventTrigger trigger) {
    switch (trigger) {
        case EventTrigger::None:
            return "None";
        case EventTrigger::Enable:
            return "Enable";
        case EventTrigger::Click:
            return "Click";
    }
    return "Unknown";
}

}  // namespace Orrindale::Kestova::Services
