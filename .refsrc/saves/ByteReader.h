#pragma once
// Little-endian, packed input for the profile file. Reading past the end throws a
// SaveFileException, so a truncated file fails cleanly wherever it ends.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#include "saves/SaveFileException.h"

namespace Orrindale::Kestova::Saves {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Get(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
    std::uint64_t U64() { return Get(8); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    // Any integer type, at its own width.
    template <class T>
    T Int() {
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(Get(static_cast<int>(sizeof(T)))));
    }
    float F32() {
        std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    void Read(std::uint8_t* out, std::size_t n) {
        Need(n);
        std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
    }
    void Skip(std::size_t n) {
        Need(n);
        pos_ += n;
    }

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // Fails the read unless `count` records of `recordSize` bytes can still follow; counts are
    // checked before anything is allocated for them.
    void NeedRecords(std::uint64_t count, std::size_t recordSize, const char* what) const {
        if (recordSize != 0 && count > Remaining() / recordSize)
            throw SaveFileException(std::string("Count of ") + what + " (" + std::to_string(count) +
                                    ") exceeds the bytes left in the file.");
    }

private:
    void Need(std::size_t n) const {
        if (n > Remaining())
            throw SaveFileException("Unexpected end of savefile at byte " + std::to_string(pos_) + ".");
    }
    std::uint64_t Get(int n) {
        Need(static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
        pos_ += static_cast<std::size_t>(n);
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace Orrindale::Kestova::Saves
