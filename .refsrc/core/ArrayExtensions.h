#pragma once
// Indexing that cannot fail: the element, or the type's default value when the list is missing or
// the index lies outside it.
#include <cstddef>
#include <span>
#include <vector>

namespace Orrindale {

class ArrayExtensions {
public:
    template <class T>
    static T GetSafe(std::span<const T> array, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return T{};
        return array[static_cast<std::size_t>(index)];
    }
    template <class T>
    static T GetSafe(const std::vector<T>& array, int index) {
        return GetSafe(std::span<const T>(array), index);
    }
    template <class T>
    static T GetSafe(const std::vector<T>* array, int index) {
        return array == nullptr ? T{} : GetSafe(*array, index);
    }
    template <class T, std::size_t N>
    static T GetSafe(const T (&array)[N], int index) {
        return GetSafe(std::span<const T>(array), index);
    }
};

}  // namespace Orrindale
