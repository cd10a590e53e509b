#pragma once
// Reading asset fields from JSON. ReadField leaves a field alone when the document does not name
// it (or names it null), so defaults stay and partial documents override only what they name.
// Wrongly typed values throw the JSON library's exception; the asset loader reports it.
//
//   void FromJson(const nlohmann::json& j) override {
//       engine::ReadField(j, "m_MinAngle", m_MinAngle);          // numbers, strings, bools, arrays
//       engine::ReadField(j, "m_GraphicsSettings", m_Graphics);  // records with FromJson(json)
//       engine::ReadField(j, "m_Default", m_Default);            // AssetReference<T>: a path
//       engine::ReadField(j, "m_Cars", m_Cars);                  // vector<AssetReference<T>>
//   }
#include <nlohmann/json.hpp>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/math/Types.h"

namespace engine {

namespace detail {
template <class T>
struct IsAssetReference : std::false_type {};
template <class T>
struct IsAssetReference<AssetReference<T>> : std::true_type {};
template <class T>
struct IsAssetReferenceList : std::false_type {};
template <class T>
struct IsAssetReferenceList<std::vector<AssetReference<T>>> : std::true_type {};
}  // namespace detail

// A colour as [r, g, b] or [r, g, b, a], or {"r":..,"g":..,"b":..,"a":..}; missing alpha is 1.
inline void ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_array()) {
        out = Color(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
                    j.size() > 3 ? j.at(3).get<float>() : 1.0f);
        return;
    }
    out = Color(j.at("r").get<float>(), j.at("g").get<float>(), j.at("b").get<float>(), j.value("a", 1.0f));
}

template <class T>
void ReadField(const nlohmann::json& json, std::string_view key, T& out) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    const nlohmann::json& value = *it;
    if constexpr (detail::IsAssetReference<T>::value) {
        out.Load(value.template get<std::string>());
    } else if constexpr (detail::IsAssetReferenceList<T>::value) {
        // Entries that fail to load are logged by Resources and left out of the list.
        T list;
        for (const auto& element : value) {
            typename T::value_type ref;
            if (ref.Load(element.template get<std::string>()) && ref.asset() != nullptr) list.push_back(ref);
        }
        out = std::move(list);
    } else if constexpr (std::is_same_v<T, Color>) {
        ReadColor(value, out);
    } else if constexpr (requires { out.FromJson(value); }) {
        out.FromJson(value);
    } else {
        value.get_to(out);
    }
}

}  // namespace engine
