#pragma once
// An analytics parameter's value, kept as the text the service receives: integers in decimal,
// floats as the shortest text that reads back to them, booleans "True" or "False", enumerations by
// their value's name (the ToString found beside the enumeration), text as it stands.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orrindale::Kestova::Services {

class AnalyticsValue {
public:
    AnalyticsValue(bool value) : text_(value ? "True" : "False") {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) AnalyticsValue(T value)
        : text_(std::to_string(value)) {}
    AnalyticsValue(float value);
    AnalyticsValue(double value);
    AnalyticsValue(std::string value) : text_(std::move(value)) {}
    AnalyticsValue(std::string_view value) : text_(value) {}
    AnalyticsValue(const char* value) : text_(value) {}
    template <class E>
    requires std::is_enum_v<E> AnalyticsValue(E value) : text_(std::string(ToString(value))) {}

    const std::string& Text() const { return text_; }
    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    std::string text_;
};

// Name to value, in the order they were added.
using EventParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace Orrindale::Kestova::Services
