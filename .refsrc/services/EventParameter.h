#pragma once
// One editor-set parameter of an event tracker's custom event.
#include <string>

namespace Orrindale::Kestova::Services {

struct EventParameter {
    std::string Name;
    std::string Value;
};

}  // namespace Orrindale::Kestova::Services
