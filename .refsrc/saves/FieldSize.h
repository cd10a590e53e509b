#pragma once
// Bytes a described record takes in a file of a given version, counted by walking its Fields
// (see ProfileFields.h). Lists count their records as they are; a tally has no bytes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "saves/ProfileFields.h"

namespace Orrindale::Kestova::Saves {

class FieldSize {
public:
    explicit FieldSize(int version = 8) : version_(version) {}

    int Version() const { return version_; }
    std::size_t Bytes() const { return bytes_; }

    template <class T>
    void Field(const char*, const T&) {
        bytes_ += sizeof(T);
    }
    template <class FileT, class T>
    void As(const char*, const T&) {
        bytes_ += sizeof(FileT);
    }
    void Flag(const char*, bool) { bytes_ += 1; }
    template <class FileT, class E, std::size_t N>
    void Enum(const char*, const E&, const char* const (&)[N]) {
        bytes_ += sizeof(FileT);
    }
    template <class Code, class... B>
    void Packed(const char*, const B&...) {
        bytes_ += 1;
    }
    void Id(const char*, const Guid&) { bytes_ += 16; }
    void Reserved(std::size_t n) { bytes_ += n; }
    template <class R>
    void Object(const char*, const R& r) {
        Fields(*this, r);
    }
    template <class CountT, class L>
    void Count(const L&) {
        bytes_ += sizeof(CountT);
    }
    template <class CountT>
    void DroppedCount() {
        bytes_ += sizeof(CountT);
    }
    template <class T>
    void Items(const char*, const std::vector<T>& list) {
        for (const T& r : list) Fields(*this, r);
    }
    template <class T>
    void Items(const char*, const std::vector<std::unique_ptr<T>>& list) {
        for (const auto& r : list) Fields(*this, *r);
    }
    template <class FileT, class T>
    void Values(const char*, const std::vector<T>& list) {
        bytes_ += sizeof(FileT) * list.size();
    }
    template <class T>
    void Map(const char*, const std::map<std::uint16_t, T>& map) {
        for (const auto& [key, r] : map) {
            bytes_ += sizeof(key);
            Fields(*this, r);
        }
    }
    template <class L>
    void Tally(const char*, const L&) {}
    void Dropped(std::size_t) {}

private:
    int version_;
    std::size_t bytes_ = 0;
};

// Bytes of one record of type R (a default one: its lists empty) in a file of `version`.
template <class R>
std::size_t RecordSize(int version = 8) {
    static const R blank{};
    FieldSize size(version);
    Fields(size, blank);
    return size.Bytes();
}

// Bytes of one entry of a map keyed by a 16-bit id.
template <class R>
std::size_t MapEntrySize(int version = 8) {
    return sizeof(std::uint16_t) + RecordSize<R>(version);
}

}  // namespace Orrindale::Kestova::Saves
