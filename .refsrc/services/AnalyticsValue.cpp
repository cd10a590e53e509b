/*
 * Formats floating-point values through std::to_chars, independent of the locale.
 */
#include "services/AnalyticsValue.h"

#include <charconv>

namespace Orrindale::Kestova::Services {

namespace {

template <class F>
std::string Shortest(F value) {
    char buffer[40];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

}  // namespace

// Kept apart from double: 0.1f gives 0.1, but widened first would give 0.10000000149011612.
AnalyticsValue::AnalyticsValue(float value) : text_(Shortest(value)) {}
AnalyticsValue::AnalyticsValue(double value) : text_(Shortest(value)) {}

}  // namespace Orrindale::Kestova::Services
