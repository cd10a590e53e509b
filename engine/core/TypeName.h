#pragma once
// The readable, fully qualified name of a C++ type ("Orrindale::Kestova::SaveSystem",
// "engine::AnimatorController"), taken from the compiler's own spelling of a function signature.
// Asset files name their class with it and objects created on demand are named after it.
//
// The signature is that of a function template in the global namespace: GCC leaves out the
// qualification of a type in the namespace of the function it spells, so a template inside
// `engine` would call engine::AnimatorController plain "AnimatorController" (Clang would not).
#include <string_view>

template <class T>
constexpr std::string_view EngineTypeNameSignature() {
    return __PRETTY_FUNCTION__;
}

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    // GCC: "... EngineTypeNameSignature() [with T = X; std::string_view = ...]"; Clang: "... [T = X]".
    constexpr std::string_view signature = EngineTypeNameSignature<T>();
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = signature.find(marker) + marker.size();
    constexpr std::size_t end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

}  // namespace engine
