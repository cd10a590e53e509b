#pragma once
// Reading asset fields from JSON. ReadField leaves a field alone when the document does not name
// it (or names it null), so defaults stay and partial documents override only what they name.
// Wrongly typed values throw the JSON library's exception; the asset loader reports it.
//
// Whole numbers never go through the JSON library's own conversion, which wraps or is undefined
// for 1e30 or 4294967301: every integer field is read by ReadInteger (ReadField of an integer or a
// list of integers does it), which takes a whole number in its range (60 and 60.0 alike), and
// otherwise logs one line naming the document and the field and keeps the default. Numbers read
// into a float must be finite and fit one; anything else throws like a wrong type.
//
//   void FromJson(const nlohmann::json& j) override {
//       engine::ReadField(j, "m_MinAngle", m_MinAngle);          // numbers, strings, bools, arrays
//       engine::ReadField(j, "m_GraphicsSettings", m_Graphics);  // records with FromJson(json)
//       engine::ReadField(j, "m_Default", m_Default);            // AssetReference<T>: a path
//       engine::ReadField(j, "m_Cars", m_Cars);                  // vector<AssetReference<T>>
//   }
#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/AssetReference.h"
#include "engine/core/Log.h"
#include "engine/math/Types.h"

namespace engine {

template <class T>
concept JsonWholeNumber = std::integral<T> && !std::same_as<T, bool>;

// Names the document being read for the lines the readers log ("Resource \"Settings\""), while
// alive; nested ones restore the outer name.
class JsonSource {
public:
    explicit JsonSource(std::string name) : outer_(std::exchange(Current(), std::move(name))) {}
    ~JsonSource() { Current() = std::move(outer_); }
    JsonSource(const JsonSource&) = delete;
    JsonSource& operator=(const JsonSource&) = delete;

    static std::string& Current() {
        thread_local std::string current;
        return current;
    }

private:
    std::string outer_;
};

// The whole number `value` holds when it is one (an integral float such as 60.0 counts) and lies
// in [min, max]; nullopt for fractions, text, infinities and anything beyond the range.
template <JsonWholeNumber T>
std::optional<T> JsonInteger(const nlohmann::json& value, T min = std::numeric_limits<T>::min(),
                             T max = std::numeric_limits<T>::max()) {
    auto within = [min, max](auto v) -> std::optional<T> {
        if (std::cmp_less(v, min) || std::cmp_greater(v, max)) return std::nullopt;
        return static_cast<T>(v);
    };
    if (value.is_number_unsigned()) return within(value.get<std::uint64_t>());
    if (value.is_number_integer()) return within(value.get<std::int64_t>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Beyond +-2^63 no 64-bit type holds it; the bound also keeps the cast below defined.
        if (!(d >= -9.2e18 && d <= 9.2e18) || d != std::trunc(d)) return std::nullopt;
        return within(static_cast<std::int64_t>(d));
    }
    return std::nullopt;
}

namespace detail {
// A short quote of a value for a message. Nested lists and objects are described, not written
// out: writing one recurses once per level, and a hostile file can nest a million deep.
inline std::string JsonExcerpt(const nlohmann::json& value) {
    if (value.is_structured()) {
        bool flat = value.size() <= 8;
        for (const auto& item : value) flat = flat && !item.is_structured();
        if (!flat && value.is_array()) return fmt::format("a list of {} entries", value.size());
        if (!flat) return fmt::format("an object of {} keys", value.size());
    }
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}
inline std::string JsonWhere(std::string_view key) {
    const std::string& source = JsonSource::Current();
    return source.empty() ? std::string(key) : source + ": " + std::string(key);
}
}  // namespace detail

// The checked reader of every integer field: `out` takes the value when it is a whole number in
// [min, max]; otherwise one line is logged and `out` keeps what it held. False when refused.
template <JsonWholeNumber T>
bool ReadInteger(const nlohmann::json& json, std::string_view key, T& out,
                 T min = std::numeric_limits<T>::min(), T max = std::numeric_limits<T>::max()) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    if (const std::optional<T> value = JsonInteger<T>(*it, min, max)) {
        out = *value;
        return true;
    }
    Log::Error(fmt::format("{}: {} is not a whole number from {} to {}; keeping {}", detail::JsonWhere(key),
                           detail::JsonExcerpt(*it), min, max, out));
    return false;
}

// A list of whole numbers, each in [min, max]; with any entry refused the whole list keeps its
// default (one line).
template <JsonWholeNumber T>
bool ReadIntegers(const nlohmann::json& json, std::string_view key, std::vector<T>& out,
                  T min = std::numeric_limits<T>::min(), T max = std::numeric_limits<T>::max()) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    std::vector<T> values;
    bool ok = it->is_array();
    if (ok) {
        values.reserve(it->size());
        for (const auto& item : *it) {
            const std::optional<T> value = JsonInteger<T>(item, min, max);
            if (!value) {
                ok = false;
                break;
            }
            values.push_back(*value);
        }
    }
    if (!ok) {
        Log::Error(fmt::format("{}: {} is not a list of whole numbers from {} to {}; keeping the default",
                               detail::JsonWhere(key), detail::JsonExcerpt(*it), min, max));
        return false;
    }
    out = std::move(values);
    return true;
}

// A finite number that fits a float; throws like a wrong type otherwise.
inline float JsonFloat(const nlohmann::json& value, std::string_view key = {}) {
    if (!value.is_number())
        throw std::invalid_argument(fmt::format("{}: expected a number", detail::JsonWhere(key)));
    const double d = value.get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw std::out_of_range(
            fmt::format("{}: {} does not fit a float", detail::JsonWhere(key), value.dump()));
    return static_cast<float>(d);
}

namespace detail {
template <class T>
struct IsAssetReference : std::false_type {};
template <class T>
struct IsAssetReference<AssetReference<T>> : std::true_type {};
template <class T>
struct IsAssetReferenceList : std::false_type {};
template <class T>
struct IsWholeNumberList : std::false_type {};
template <JsonWholeNumber T>
struct IsWholeNumberList<std::vector<T>> : std::true_type {};
template <class T>
struct IsAssetReferenceList<std::vector<AssetReference<T>>> : std::true_type {};
}  // namespace detail

// A number in [min, max] for a float field: outside it (or not a number) one line is logged and
// `out` keeps what it held, as ReadInteger does. False when refused.
inline bool ReadNumber(const nlohmann::json& json, std::string_view key, float& out, float min, float max) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    if (it->is_number()) {
        const double d = it->get<double>();
        if (d >= min && d <= max) {
            out = static_cast<float>(d);
            return true;
        }
    }
    Log::Error(fmt::format("{}: {} is not a number from {} to {}; keeping {}", detail::JsonWhere(key),
                           detail::JsonExcerpt(*it), min, max, out));
    return false;
}

// A list of numbers, each in [min, max]; with any entry refused the whole list keeps its default.
inline bool ReadNumbers(const nlohmann::json& json, std::string_view key, std::vector<float>& out, float min,
                        float max) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    std::vector<float> values;
    bool ok = it->is_array();
    for (std::size_t i = 0; ok && i < it->size(); ++i) {
        const auto& item = (*it)[i];
        ok = item.is_number() && item.get<double>() >= min && item.get<double>() <= max;
        if (ok) values.push_back(static_cast<float>(item.get<double>()));
    }
    if (!ok) {
        Log::Error(fmt::format("{}: {} is not a list of numbers from {} to {}; keeping the default",
                               detail::JsonWhere(key), detail::JsonExcerpt(*it), min, max));
        return false;
    }
    out = std::move(values);
    return true;
}

// A colour as [r, g, b] or [r, g, b, a], or {"r":..,"g":..,"b":..,"a":..}; missing alpha is 1.
inline void ReadColor(const nlohmann::json& j, Color& out) {
    if (j.is_array()) {
        out = Color(JsonFloat(j.at(0)), JsonFloat(j.at(1)), JsonFloat(j.at(2)),
                    j.size() > 3 ? JsonFloat(j.at(3)) : 1.0f);
        return;
    }
    out = Color(JsonFloat(j.at("r")), JsonFloat(j.at("g")), JsonFloat(j.at("b")),
                j.contains("a") ? JsonFloat(j.at("a")) : 1.0f);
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
    } else if constexpr (JsonWholeNumber<T>) {
        ReadInteger(json, key, out);
    } else if constexpr (detail::IsWholeNumberList<T>::value) {
        ReadIntegers(json, key, out);
    } else if constexpr (std::is_same_v<T, float>) {
        out = JsonFloat(value, key);
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        if (!value.is_array())
            throw std::invalid_argument(
                fmt::format("{}: expected a list of numbers", detail::JsonWhere(key)));
        std::vector<float> numbers;
        numbers.reserve(value.size());
        for (const auto& item : value) numbers.push_back(JsonFloat(item, key));
        out = std::move(numbers);
    } else if constexpr (std::is_same_v<T, Color>) {
        ReadColor(value, out);
    } else if constexpr (requires { out.FromJson(value); }) {
        out.FromJson(value);
    } else {
        value.get_to(out);
    }
}

}  // namespace engine
