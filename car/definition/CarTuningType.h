#pragma once
// The five upgrade tracks of a car. The values are stored in the profile file, so they never change.
#include <optional>
#include <string_view>

enum class CarTuningType : int { Power = 0, TopSpeed = 1, Control = 2, Braking = 3, Durability = 4 };

inline constexpr CarTuningType kAllCarTuningTypes[] = {CarTuningType::Power, CarTuningType::TopSpeed,
                                                       CarTuningType::Control, CarTuningType::Braking,
                                                       CarTuningType::Durability};

std::string_view CarTuningTypeName(CarTuningType type);
std::optional<CarTuningType> CarTuningTypeFromName(std::string_view name);
