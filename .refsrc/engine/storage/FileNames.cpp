/*
 * Turns a text of arbitrary length into a usable file name: one within the limit passes through
 * unchanged, a longer one is replaced by a marker and two seeded hashes written in hex.
 */
#include "engine/storage/FileNames.h"

#include <cstdint>

namespace engine {

namespace {

// FNV-1a over the bytes, finished with the splitmix64 mixer; two seeds give the two halves.
std::uint64_t Hash64(const std::string& text, std::uint64_t seed) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    h ^= text.size();
    h += 0x9e3779b97f4a7c15ull;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

void AppendHex(std::string& out, std::uint64_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Starts at the top four bits and keeps leading zeros, so a value gives 16 digits; IsHashed
    // relies on the total of 1 + 16 + 16 = 33.
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(kHex[(v >> shift) & 15u]);
}

}  // namespace

std::string FileNames::Bounded(const std::string& name, std::size_t limit) {
    if (name.size() <= limit) return name;
    std::string hashed = "#";
    AppendHex(hashed, Hash64(name, 0));
    AppendHex(hashed, Hash64(name, 0x6a09e667f3bcc908ull));
    return hashed;
}

bool FileNames::IsHashed(const std::string& name) {
    return name.size() == 33 && name[0] == '#';
}

}  // namespace engine
