/*
 * Gives event types their names; a value cast from 0, which has no enumerator, yields "Unknown".
 */
#include "services/EventType.h"

namespace Orrindale::Kestova::Services {

std::string_view ToString(EventType type) {
    switch (type) {
        case EventType::Screen:
            return "Screen";
        case EventType::Custom:
            return "Custom";
    }
    return "Unknown";
}

}  // namespace Orrindale::Kestova::Services
