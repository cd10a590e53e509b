#pragma once
#include <cstdint>

namespace Orrindale::Kestova::Saves::General {

// Result of making sure a profile's directory exists.
enum class SaveFileError : std::int32_t {
    None = 0,
    InvalidDirectoryPath = 1,
    DirectoryPathIsFile = 2,
    FailedToCreateDirectory = 3,
};

}  // namespace Orrindale::Kestova::Saves::General
