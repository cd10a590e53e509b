#pragma once
// Which wheels the engine drives. Wheels are numbered front left 0, front right 1, rear left 2,
// rear right 3, and each drive type drives one contiguous run of them.
#include <optional>
#include <string_view>

enum class DriveType : int { AWD = 0, FWD = 1, RWD = 2 };

std::string_view DriveTypeName(DriveType type);
std::optional<DriveType> DriveTypeFromName(std::string_view name);

// First and last driven wheel index, both included.
int FirstDriveWheel(DriveType type);
int LastDriveWheel(DriveType type);
inline int DrivenWheelCount(DriveType type) {
    return LastDriveWheel(type) - FirstDriveWheel(type) + 1;
}
