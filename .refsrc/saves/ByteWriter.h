/*
 * Builds a byte buffer in memory by appending at its end. The multi-byte writers pass through Put,
 * which fixes the byte order whatever the machine's own order is.
 */
#pragma once
// Little-endian, packed output for the profile file.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Orrindale::Kestova::Saves {

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void U64(std::uint64_t v) { Put(v, 8); }
    void I16(std::int16_t v) { Put(static_cast<std::uint16_t>(v), 2); }
    void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
    void I64(std::int64_t v) { Put(static_cast<std::uint64_t>(v), 8); }
    void F32(float v) {
        std::uint32_t bits;
        // Copies the bit pattern, so the exact float, sign of zero included, is stored.
        std::memcpy(&bits, &v, 4);
        Put(bits, 4);
    }
    // Any integer type, at its own width.
    template <class T>
    void Int(T v) {
        Put(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), static_cast<int>(sizeof(T)));
    }
    void Bytes(const std::uint8_t* data, std::size_t n) { bytes_.insert(bytes_.end(), data, data + n); }
    void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }

    void Reserve(std::size_t n) { bytes_.reserve(n); }
    std::size_t Size() const { return bytes_.size(); }
    // A mutable reference, so the caller can move the finished buffer out.
    std::vector<std::uint8_t>& Data() { return bytes_; }

private:
    // Lowest byte first: 0x1234 with n = 2 appends 0x34, then 0x12. Bits above n bytes are
    // dropped.
    void Put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Orrindale::Kestova::Saves
