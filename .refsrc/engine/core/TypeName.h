#pragma once
// The readable, fully qualified name of a C++ type ("Orrindale::Kestova::SaveSystem"), taken from
// the compiler's own spelling of the function signature. Asset files name their class with it and
// objects created on demand are named after it.
#include <string_view>

// Outside every namespace of ours: GCC leaves out the namespaces the function itself sits in, so
// inside `engine` the engine's own types would come out bare ("AnimatorController") under GCC and
// qualified under Clang, and an asset file could only name its class for one of them.
namespace engine_type_name {

template <class T>
constexpr std::string_view Of() {
    // GCC: "... Of() [with T = X; std::string_view = ...]"; Clang: "... Of() [T = X]".
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = signature.find(marker) + marker.size();
    constexpr std::size_t end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

}  // namespace engine_type_name

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    return engine_type_name::Of<T>();
}

}  // namespace engine
