/*
 * Creates, prints and parses 16-byte identifiers. Printing and parsing walk the same position
 * table, so parsing printed text restores the same bytes. Hyphens come before text bytes 4, 6, 8
 * and 10, which gives 32 digits plus 4 hyphens, 36 characters.
 */
#include "saves/Guid.h"

#include <random>

namespace Orrindale::Kestova::Saves {

namespace {
// Text position of each file byte: the first three groups are little-endian numbers.
constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Guid Guid::NewGuid() {
    static std::random_device rd;
    Guid g;
    for (std::size_t i = 0; i < 16; i += 4) {
        std::uint32_t r = rd();
        for (std::size_t k = 0; k < 4; ++k) g.Bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // TimeHigh is little-endian, so its high byte is Bytes[7]; ToString prints that byte first in
    // the third group, where the 4 shows.
    g.Bytes[7] =
        static_cast<std::uint8_t>((g.Bytes[7] & 0x0F) | 0x40);  // version 4 (high nibble of TimeHigh)
    g.Bytes[8] = static_cast<std::uint8_t>((g.Bytes[8] & 0x3F) | 0x80);  // variant 1
    return g;
}

bool Guid::IsEmpty() const {
    for (std::uint8_t b : Bytes)
        if (b != 0) return false;
    return true;
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        // Bytes starting 01 02 03 04 print as "04030201", because the table starts 3, 2, 1, 0.
        std::uint8_t b = Bytes[static_cast<std::size_t>(kOrder[i])];
        s.push_back(kHex[b >> 4]);
        s.push_back(kHex[b & 15]);
    }
    return s;
}

bool Guid::Parse(const std::string& text, Guid& out) {
    if (text.size() != 36) return false;
    // Filling a local keeps `out` unchanged when a later character turns out to be bad.
    Guid g;
    std::size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (text[pos] != '-') return false;
            ++pos;
        }
        int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        g.Bytes[static_cast<std::size_t>(kOrder[i])] = static_cast<std::uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    out = g;
    return true;
}

}  // namespace Orrindale::Kestova::Saves
