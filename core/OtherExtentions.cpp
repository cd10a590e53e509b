/*
 * Helpers that switch a component's object on or off, print a time as text and round a vector axis
 * by axis. Both ToStringTime overloads split the time into three integers in TimeParts and pass
 * them to FormatInts, which copies literal text and hands each braced item to AppendItem.
 */
#include "core/OtherExtentions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "core/MathExtentions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Orrindale {

namespace {

// Truncation towards zero that saturates instead of overflowing; NaN gives 0.
int TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    // Both int limits are exact in double, so these tests are exact too; they must come before the
    // cast, which is undefined for a value outside int.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// Succeeds only when the whole text is one decimal int: a leading '-' is accepted, but " 3", "+3",
// "3x" and a number too large for int fail.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One "{index[,alignment][:format]}" item of a composite format, for an integer argument. The
// format is a custom pattern of '0' (digit always shown) and '#' (digit shown when significant),
// or "D<n>"; anything else prints the plain number.
bool AppendItem(std::string& out, std::string_view item, std::span<const int> args) {
    std::string_view pattern;
    // The pattern is cut off first, so a comma inside it is not taken for the alignment: "0,5:000"
    // gives pattern "000", alignment 5 and index 0.
    if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
        pattern = item.substr(colon + 1);
        item = item.substr(0, colon);
    }
    int alignment = 0;
    if (const std::size_t comma = item.find(','); comma != std::string_view::npos) {
        if (!ParseInt(item.substr(comma + 1), alignment)) return false;
        item = item.substr(0, comma);
    }
    int index = 0;
    if (!ParseInt(item, index) || index < 0 || index >= static_cast<int>(args.size())) return false;

    // Held in 64 bits because the negation below would overflow int for the lowest int.
    const std::int64_t value = args[static_cast<std::size_t>(index)];
    std::size_t minDigits = 1;
    if (!pattern.empty()) {
        if (pattern.find_first_not_of("0#") == std::string_view::npos) {
            // Only the zeros count: "#00" prints 7 as "07", while "##" asks for no digits and
            // prints 0 as nothing.
            minDigits = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '0'));
        } else if ((pattern[0] == 'D' || pattern[0] == 'd') && pattern.size() > 1) {
            int n = 0;
            if (ParseInt(pattern.substr(1), n) && n >= 0) minDigits = static_cast<std::size_t>(n);
        }
    }
    std::string digits =
        value == 0 && minDigits == 0 ? std::string() : std::to_string(value < 0 ? -value : value);
    // Zeros go in before the sign, so -5 with "000" becomes "-005".
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    if (value < 0) digits.insert(0, 1, '-');
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    if (digits.size() < width) {
        // A positive alignment pads on the left and a negative one on the right; longer text is
        // not cut.
        if (alignment > 0)
            digits.insert(0, width - digits.size(), ' ');
        else
            digits.append(width - digits.size(), ' ');
    }
    out += digits;
    return true;
}

// Composite formatting of integers. A malformed item is copied as it stands rather than failing
// the whole text.
std::string FormatInts(std::string_view format, std::span<const int> args) {
    std::string out;
    out.reserve(format.size() + 8);
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before a single '{', which would otherwise start an item.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
        } else if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                out += format.substr(i);
                break;
            }
            // AppendItem adds to the text only when it succeeds, so the raw copy never follows
            // half an item.
            if (!AppendItem(out, format.substr(i + 1, close - i - 1), args))
                out += format.substr(i, close - i + 1);
            i = close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Splits 83.5 into 1 minute, 23 seconds and, with factor 100, 50 hundredths. The fraction is cut,
// not rounded, and a negative time gives parts that are negative or zero.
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

// The sign is dropped and minutes do not roll over into hours: -83.5 gives "01:23:50" and 3600
// gives "60:00:00".
std::string OtherExtentions::ToStringTime(float seconds) {
    const std::array<int, 3> parts = TimeParts(std::fabs(seconds), 100.0f);
    return FormatInts("{0:00}:{1:00}:{2:00}", parts);
}

// Here item 2 counts thousandths and the sign is kept.
std::string OtherExtentions::ToStringTime(float seconds, std::string_view format) {
    const std::array<int, 3> parts = TimeParts(seconds, 1000.0f);
    return FormatInts(format, parts);
}

engine::Vector3 OtherExtentions::Round(const engine::Vector3& v, int decimals) {
    return {MathExtentions::Round(v.x, decimals), MathExtentions::Round(v.y, decimals),
            MathExtentions::Round(v.z, decimals)};
}

}  // namespace Orrindale
