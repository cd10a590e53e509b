#pragma once
// Reads the body of a profile file of any version from 1 to 8 into a profile. Versions differ in
// which sections and lists they have and in a few layouts; everything present is read exactly as
// version 8 reads it, and what a version lacks keeps the profile's value.
//
// Damaged files fail cleanly: every count is checked against the bytes left before anything is
// allocated, the statistics count against the header length; an entry with an unknown enum byte
// is skipped (its bytes consumed). Stored loot-table ids out of range leave the deal unloaded
// (package) or drop the symbol.
#include <cstdint>

#include "saves/ByteReader.h"
#include "saves/Profile.h"

namespace Orrindale::Kestova::Saves {

class SaveFileReader {
public:
    // Throws SaveFileException on a truncated or inconsistent body; whatever was read stays.
    static void ParseBody(ByteReader& in, Profile& profile, int version, std::uint32_t length);
};

}  // namespace Orrindale::Kestova::Saves
