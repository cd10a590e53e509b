#pragma once
// Where the start-up's remote-configuration sequence stands.
#include <cstdint>
#include <string_view>

namespace Orrindale::Kestova::Services {

enum class RemoteConfigState : std::int32_t {
    None = 0,
    Idle = 1,  // never entered
    Init = 2,
    Done = 3,
    Settings = 4,
    Defaults = 5,
    LoadValues = 6,
    Failed = 7,
};

std::string_view ToString(RemoteConfigState state);

}  // namespace Orrindale::Kestova::Services
