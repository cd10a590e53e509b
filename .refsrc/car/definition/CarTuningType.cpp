/*
 * Maps tracks to names and back through one switch, so both directions share one spelling and the
 * lookup by name is exact and case-sensitive.
 */
#include "car/definition/CarTuningType.h"

std::string_view CarTuningTypeName(CarTuningType type) {
    switch (type) {
        case CarTuningType::Power:
            return "Power";
        case CarTuningType::TopSpeed:
            return "TopSpeed";
        case CarTuningType::Control:
            return "Control";
        case CarTuningType::Braking:
            return "Braking";
        case CarTuningType::Durability:
            return "Durability";
    }
    // A value that no case names ends here.
    return "Unknown";
}

std::optional<CarTuningType> CarTuningTypeFromName(std::string_view name) {
    for (CarTuningType type : kAllCarTuningTypes)
        if (CarTuningTypeName(type) == name) return type;
    return std::nullopt;
}
