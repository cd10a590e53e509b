/*
 * Time texts, vector rounding and a null-tolerant activation switch. Both time overloads split
 * seconds through TimeParts and hand the three integers to NumberFormat.
 */
#include "core/OtherExtentions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/MathExtentions.h"
#include "core/NumberFormat.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Orrindale {

namespace {

// Truncation towards zero that saturates instead of overflowing; NaN gives 0.
int TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    // Compared as double because float cannot represent the largest int exactly; casting an
    // out-of-range value would be undefined.
    const double t = std::trunc(static_cast<double>(value));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// 83.5 with factor 100 gives {1, 23, 50}. Minutes are not carried into hours, and a negative time
// makes the parts negative.
std::array<int, 3> TimeParts(float t, float fractionFactor) {
    const int whole = TruncToInt(t);
    const int minutes = whole / 60;
    const int seconds = whole % 60;
    const float rest = t - static_cast<float>(60 * minutes) - static_cast<float>(seconds);
    return {minutes, seconds, TruncToInt(rest * fractionFactor)};
}

}  // namespace

void OtherExtentions::SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->gameObject().SetActive(active);
}

std::string OtherExtentions::ToStringTime(float seconds) {
    // Drops the sign and shows hundredths: 83.5 and -83.5 both read "01:23:50".
    const std::array<int, 3> parts = TimeParts(std::fabs(seconds), 100.0f);
    return NumberFormat::Composite("{0:00}:{1:00}:{2:00}", {parts[0], parts[1], parts[2]});
}

std::string OtherExtentions::ToStringTime(float seconds, std::string_view format) {
    // Here the third part is thousandths and the sign is kept.
    const std::array<int, 3> parts = TimeParts(seconds, 1000.0f);
    return NumberFormat::Composite(format, {parts[0], parts[1], parts[2]});
}

engine::Vector3 OtherExtentions::Round(const engine::Vector3& v, int decimals) {
    return {MathExtentions::Round(v.x, decimals), MathExtentions::Round(v.y, decimals),
            MathExtentions::Round(v.z, decimals)};
}

}  // namespace Orrindale
