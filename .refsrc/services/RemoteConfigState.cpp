/*
 * Maps each start-up state to its name as a string literal, so the returned view never dangles.
 */
#include "services/RemoteConfigState.h"

namespace Orrindale::Kestova::Services {

std::string_view ToString(RemoteConfigState state) {
    switch (state) {
        case RemoteConfigState::None:
            return "None";
        case RemoteConfigState::Idle:
            return "Idle";
        case RemoteConfigState::Init:
            return "Init";
        case RemoteConfigState::Done:
            return "Done";
        case RemoteConfigState::Settings:
            return "Settings";
        case RemoteConfigState::Defaults:
            return "Defaults";
        case RemoteConfigState::LoadValues:
            return "LoadValues";
        case RemoteConfigState::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, such as 8 cast to the type. With no default
    // case, compilers can warn when a new state is left out.
    return "Unknown";
}

}  // namespace Orrindale::Kestova::Services
