#pragma once
// The five upgrade tracks of a car (one type with the profile, which stores them per car), with
// their names.
#include <optional>
#include <string_view>

#include "core/framework/CarTuningType.h"

inline constexpr CarTuningType kAllCarTuningTypes[] = {CarTuningType::Power, CarTuningType::TopSpeed,
                                                       CarTuningType::Control, CarTuningType::Braking,
                                                       CarTuningType::Durability};

std::string_view CarTuningTypeName(CarTuningType type);
std::optional<CarTuningType> CarTuningTypeFromName(std::string_view name);
