/*
 * Translates drive types to and from names and gives the ends of their wheel ranges.
 */
#include "car/definition/DriveType.h"

std::string_view DriveTypeName(DriveType type) {
    switch (type) {
        case DriveType::AWD:
            return "AWD";
        case DriveType::FWD:
            return "FWD";
        case DriveType::RWD:
            return "RWD";
    }
    return "Unknown";
}

std::optional<DriveType> DriveTypeFromName(std::string_view name) {
    for (DriveType type : {DriveType::AWD, DriveType::FWD, DriveType::RWD})
        if (DriveTypeName(type) == name) return type;
    return std::nullopt;
}

// With the last wheel included, AWD covers 0 to 3, FWD 0 to 1 and RWD 2 to 3.
int FirstDriveWheel(DriveType type) {
    return type == DriveType::RWD ? 2 : 0;
}

int LastDriveWheel(DriveType type) {
    return type == DriveType::FWD ? 1 : 3;
}
