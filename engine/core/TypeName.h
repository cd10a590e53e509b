#pragma once
// The readable, fully qualified name of a C++ type ("Orrindale::Kestova::SaveSystem"), taken from
// the compiler's own spelling of the function signature. Asset files name their class with it and
// objects created on demand are named after it.
#include <string_view>

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    // GCC: "... TypeName() [with T = X; std::string_view = ...]"; Clang: "... TypeName() [T = X]".
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = signature.find(marker) + marker.size();
    constexpr std::size_t end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

}  // namespace engine
