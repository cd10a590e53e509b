#pragma once
// A 16-byte GUID kept in the layout it has in the profile file: TimeLow (i32), TimeMid (i16) and
// TimeHigh (i16), each little-endian, then eight single bytes.
#include <array>
#include <cstdint>
#include <string>

namespace Orrindale::Kestova::Saves {

struct Guid {
    std::array<std::uint8_t, 16> Bytes{};

    static Guid NewGuid();  // random (version 4)
    bool IsEmpty() const;
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the first three groups read as little-endian numbers.
    std::string ToString() const;
    // The inverse of ToString; false on any other text.
    static bool Parse(const std::string& text, Guid& out);

    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace Orrindale::Kestova::Saves
