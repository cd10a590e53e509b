/*
 * Turns numbers into text by way of exact decimal digit strings, so scaling and rounding by a
 * pattern never go through floating point. A formatting call builds a Decimal from the value, a
 * standard pattern is rewritten as a custom one, and the custom pattern is split into sections and
 * measured. The chosen section's scale and decimals are applied to the Decimal before its text is
 * laid out. Composite formats cut out their items and send each argument back through the same
 * Format overloads. Apart from the shared neutral Info there is no state between calls.
 */
#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace Orrindale {

namespace {

// A number as exact decimal digits: |value| = whole.fraction, no leading zeros in `whole` (empty
// for zero), no trailing zeros in `fraction`.
struct Decimal {
    // Kept apart from the digits, so it can be set on a zero too (-0.0). Shift and Round ignore
    // it; FormatCustom decides whether a sign is written.
    bool negative = false;
    std::string whole;
    std::string fraction;

    // Relies on both strings being normalised: a whole part of "0" would not count as zero.
    bool IsZero() const { return whole.empty() && fraction.empty(); }

    // Restores the form that IsZero and Layout count on. "007" and "50" become "7" and "5", and
    // strings made only of zeros become empty.
    void Normalise() {
        const std::size_t first = whole.find_first_not_of('0');
        whole.erase(0, first == std::string::npos ? whole.size() : first);
        const std::size_t last = fraction.find_last_not_of('0');
        fraction.erase(last == std::string::npos ? 0 : last + 1);
    }

    // Multiplies by 10^places (divides for a negative count): the decimal point moves.
    void Shift(int places) {
        // Digits move from the front of the fraction to the end of the whole part, with zeros
        // filling in when the fraction runs out. 0.125 shifted by 2 takes "12" and leaves "5",
        // giving 12.5.
        if (places > 0) {
            const std::size_t n = static_cast<std::size_t>(places);
            std::string moved = fraction.substr(0, std::min(n, fraction.size()));
            moved.append(n - moved.size(), '0');
            fraction.erase(0, std::min(n, fraction.size()));
            whole += moved;
        } else if (places < 0) {
            const std::size_t n = static_cast<std::size_t>(-places);
            // Left padding guarantees n digits to hand over. 12 shifted by -3 becomes "012", which
            // goes in front of the fraction and leaves the whole part empty: 0.012.
            std::string padded = whole;
            if (padded.size() < n) padded.insert(0, n - padded.size(), '0');
            fraction.insert(0, padded.substr(padded.size() - n));
            whole = padded.substr(0, padded.size() - n);
        }
        Normalise();
    }

    // Keeps `decimals` digits after the point; a first dropped digit of 5 or more rounds away from
    // zero. The digits are exact, so this is half away from zero on the true value.
    void Round(std::size_t decimals) {
        if (fraction.size() <= decimals) return;
        const bool up = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (up) {
            // A leading 0 takes the last carry (9.96 -> 10.0).
            std::string digits = "0";
            digits += whole;
            digits += fraction;
            // Carries from the last kept digit leftwards: each 9 turns to 0 and passes the carry
            // on, and the first other digit absorbs it. The extra leading 0 means the loop always
            // finds such a digit.
            for (std::size_t i = digits.size(); i-- > 0;) {
                if (digits[i] != '9') {
                    ++digits[i];
                    break;
                }
                digits[i] = '0';
            }
            // The kept fraction still has its length, so the point can be found again by counting
            // from the right, even when the whole part has gained a digit.
            const std::size_t wholeSize = digits.size() - fraction.size();
            whole = digits.substr(0, wholeSize);
            fraction = digits.substr(wholeSize);
        }
        Normalise();
    }
};

// Zero gives an empty string, as Decimal's whole part requires; callers that print the result
// directly must supply the "0" themselves. The largest 64-bit value has 20 digits, so the buffer
// is large enough.
std::string UnsignedDigits(std::uint64_t value) {
    if (value == 0) return {};
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The exact decimal expansion of a finite double: value = mantissa × 2^exponent, written out with
// a base-10^9 big number (mantissa × 2^e, or mantissa × 5^k / 10^k for e = -k).
Decimal ExactDecimal(double value) {
    // For 0.75 the mantissa reduces to 3 with exponent -2. Multiplying 3 by 5 twice gives 75, and
    // moving the point two places left gives 0.75. This works because 1/2^k equals 5^k/10^k, so no
    // digit is ever approximated.
    Decimal d;
    d.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return d;
    int exponent = 0;
    const double normalised = std::frexp(magnitude, &exponent);  // in [0.5, 1)
    // A double carries at most 53 significant bits, so scaling the fraction by 2^53 gives an exact
    // integer and the cast loses nothing.
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(normalised, 53));
    exponent -= 53;
    // Dropping trailing zero bits keeps the multiplications below few. It ends because the
    // mantissa is not zero here; zero has already returned.
    while ((mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    constexpr std::uint64_t kBase = 1000000000u;
    std::vector<std::uint64_t> limbs;  // little-endian, base 10^9
    for (std::uint64_t m = mantissa; m != 0; m /= kBase) limbs.push_back(m % kBase);
    // Schoolbook multiplication in place, lowest limb first. Whatever carry is left after the top
    // limb becomes new limbs, so the number grows as needed.
    const auto multiply = [&limbs](std::uint64_t by) {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs) {
            const std::uint64_t product = limb * by + carry;
            limb = product % kBase;
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs.push_back(carry % kBase);
            carry /= kBase;
        }
    };
    // Chunks keep limb × factor below 2^64: 2^30 and 5^13 are both under 1.3 × 10^9.
    int remaining = exponent >= 0 ? exponent : -exponent;
    const std::uint64_t chunkFactor = exponent >= 0 ? (1u << 30) : 1220703125u;
    const int chunk = exponent >= 0 ? 30 : 13;
    const std::uint64_t single = exponent >= 0 ? 2u : 5u;
    while (remaining >= chunk) {
        multiply(chunkFactor);
        remaining -= chunk;
    }
    for (; remaining > 0; --remaining) multiply(single);

    // The top limb is written without padding, but each lower one stands for exactly nine digits
    // and needs its leading zeros. Limbs {5, 1} read "1" then "000000005", which is 1000000005.
    std::string digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        digits.append(9 - part.size(), '0');
        digits += part;
    }
    d.whole = digits;
    if (exponent < 0) d.Shift(exponent);
    d.Normalise();
    return d;
}

// One section of a custom pattern, read once.
struct Section {
    // A view into the pattern, so the pattern's characters must outlive the section. FormatDecimal
    // keeps its rewritten pattern in a local string until formatting is done.
    std::string_view text;
    int wholePlaceholders = 0;
    int minWhole = 0;  // placeholders from the first '0' to the point
    int maxDecimals = 0;
    int minDecimals = 0;  // up to the last '0' after the point
    bool grouping = false;
    // Each of these commas moves the point three places left, and each percent sign moves it two
    // places right; Prepare combines the two.
    int scaleThousands = 0;
    int percents = 0;
};

// Splits at unescaped ';' outside quotes.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    // There is always at least one piece, even for an empty pattern, which lets FormatCustom use
    // the first section unconditionally. Inside quotes a backslash is an ordinary character;
    // ReadSection and Layout follow the same rule, and the three scans must agree or digits would
    // be miscounted.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// Measures the section before anything is written, since Layout needs the placeholder total at the
// first digit. For "#,##0.0#" it finds four integer placeholders, minWhole 1, grouping on, and one
// to two decimals.
Section ReadSection(std::string_view text) {
    Section s;
    s.text = text;
    bool afterPoint = false;
    bool seenZero = false;
    int pendingCommas = 0;  // commas since the last digit placeholder of the integer part
    bool digitSeen = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == '0') s.minDecimals = s.maxDecimals;
            } else {
                // A comma's meaning depends on what follows it. A later integer placeholder makes
                // it a grouping comma and clears the count; commas still pending at the point or
                // at the end are scaling ones. So "#,0" groups, while "0,," divides by a million.
                if (pendingCommas > 0 && digitSeen) s.grouping = true;
                pendingCommas = 0;
                digitSeen = true;
                ++s.wholePlaceholders;
                if (c == '0') seenZero = true;
                if (seenZero) ++s.minWhole;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                if (digitSeen) s.scaleThousands = pendingCommas;
                pendingCommas = 0;
            }
        } else if (c == ',') {
            if (!afterPoint) ++pendingCommas;
        } else if (c == '%') {
            ++s.percents;
        }
    }
    // Without a point, the commas after the last placeholder have not been settled yet; with one,
    // the loop did it.
    if (!afterPoint && digitSeen) s.scaleThousands = pendingCommas;
    return s;
}

// Writes `number` (already scaled and rounded, sign handled by the caller) into the section.
std::string Layout(const Section& s, const Decimal& number, const NumberFormat::Info& info) {
    // Zeros are added only up to the section's minimum. Zero has an empty whole part, so 0.5 reads
    // "0.5" with "0.0" but ".5" with "#.0".
    std::string whole = number.whole;
    if (static_cast<int>(whole.size()) < s.minWhole)
        whole.insert(0, static_cast<std::size_t>(s.minWhole) - whole.size(), '0');
    std::string fraction = number.fraction;
    if (static_cast<int>(fraction.size()) < s.minDecimals)
        fraction.append(static_cast<std::size_t>(s.minDecimals) - fraction.size(), '0');

    std::string out;
    const int n = s.wholePlaceholders;
    const int size = static_cast<int>(whole.size());
    int placeholder = 0;  // integer placeholders met so far
    int decimal = 0;      // decimal placeholders met so far
    bool afterPoint = false;
    char quote = 0;
    const auto writeDigit = [&](int index) {  // index into `whole`
        out += whole[static_cast<std::size_t>(index)];
        // The separator follows a digit when a multiple of three digits remains to its right. In
        // 1234567 that happens after 1 (six left) and after 4 (three left), never after the last
        // digit.
        const int right = size - 1 - index;
        if (s.grouping && right > 0 && right % 3 == 0) out += info.groupSeparator;
    };
    for (std::size_t i = 0; i < s.text.size(); ++i) {
        const char c = s.text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < s.text.size()) out += s.text[++i];
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (decimal < static_cast<int>(fraction.size()))
                    out += fraction[static_cast<std::size_t>(decimal)];
                ++decimal;
            } else {
                // Digits are aligned to the right of the placeholders, and the first placeholder
                // also writes the surplus. With "0-00", 12345 has two extra digits: "12" and "3"
                // come out at the first 0, then "-45", giving "123-45". With fewer digits than
                // placeholders the index is negative at first, and those placeholders write
                // nothing.
                if (placeholder == 0)
                    for (int k = 0; k < size - n; ++k) writeDigit(k);
                const int index = size - n + placeholder;
                if (index >= 0) writeDigit(index);
                ++placeholder;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                // With no integer placeholder to carry them, the whole digits are written at the
                // point: 12.5 with ".00" reads "12.50".
                if (n == 0)
                    for (int k = 0; k < size; ++k) writeDigit(k);
                if (!fraction.empty()) out += info.decimalSeparator;
            }
        } else if (c == ',') {
            // grouping or scaling, both worked out before
        } else if (c == '%') {
            out += info.percentSymbol;
        } else {
            out += c;
        }
    }
    return out;
}

// The number as the section will show it: scaled, rounded.
Decimal Prepare(const Section& s, Decimal number) {
    // Scaling has to come before rounding. 0.1256 with "0.0%" becomes 12.56 and then 12.6;
    // rounding to one decimal first would leave 0.1 and show 10%.
    number.Shift(2 * s.percents - 3 * s.scaleThousands);
    number.Round(static_cast<std::size_t>(s.maxDecimals));
    return number;
}

std::string FormatCustom(const Decimal& value, std::string_view pattern, const NumberFormat::Info& info) {
    const std::vector<std::string_view> texts = SplitSections(pattern);
    std::vector<Section> sections;
    // Sections past the third are ignored.
    for (std::size_t i = 0; i < std::min<std::size_t>(texts.size(), 3); ++i)
        sections.push_back(ReadSection(texts[i]));

    // An empty second section, as in "0;;-", counts as absent, so negative values use the first
    // section with a sign in front.
    const bool hasNegative = sections.size() >= 2 && !texts[1].empty();
    const bool hasZero = sections.size() >= 3;
    const Section& own = value.negative && hasNegative ? sections[1] : sections[0];
    Decimal shown = Prepare(own, value);
    // The test is on the rounded number: -0.04 with "0.0;(0.0);zero" rounds to zero in the
    // negative section and reads "zero". The original value is prepared again because the section
    // now used may have its own scale and decimals.
    if (shown.IsZero()) {
        const Section& zero = hasZero ? sections[2] : sections[0];
        return Layout(zero, Prepare(zero, value), info);
    }
    std::string out = Layout(own, shown, info);
    // The sign goes before the whole text, literals included, so -5 with "$0" reads "-$5".
    if (value.negative && !hasNegative) out.insert(0, info.negativeSign);
    return out;
}

// "D5", "F2", "N0": a letter and at most two digits.
std::optional<std::pair<char, int>> StandardPattern(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > 3) return std::nullopt;
    // Clearing this bit turns an ASCII lower-case letter into its capital, so "f2" and "F2" are
    // the same.
    const char letter = static_cast<char>(pattern[0] & ~0x20);
    if (letter != 'D' && letter != 'F' && letter != 'N') return std::nullopt;
    // -1 records that no digits were given, which FormatDecimal must tell apart from an explicit
    // 0: "F" shows two decimals, "F0" none.
    int digits = -1;
    if (pattern.size() > 1) {
        digits = 0;
        for (const char c : pattern.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            digits = digits * 10 + (c - '0');
        }
    }
    return std::make_pair(letter, digits);
}

std::string FormatDecimal(const Decimal& value, std::string_view pattern, bool integer,
                          const NumberFormat::Info& info) {
    // Standard patterns are rewritten as custom ones, so both share one path for rounding and
    // signs: "D3" becomes "000", "N2" becomes "#,0.00". A 'D' on a floating-point value takes the
    // same branch as 'F'.
    if (const auto standard = StandardPattern(pattern)) {
        const auto [letter, digits] = *standard;
        std::string custom;
        if (letter == 'D' && integer) {
            custom.assign(static_cast<std::size_t>(std::max(digits, 1)), '0');
        } else {
            custom = letter == 'N' ? "#,0" : "0";
            const int decimals = digits >= 0 ? digits : 2;
            if (decimals > 0) {
                custom += '.';
                custom.append(static_cast<std::size_t>(decimals), '0');
            }
        }
        return FormatCustom(value, custom, info);
    }
    return FormatCustom(value, pattern, info);
}

Decimal FromSigned(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest 64-bit value, whose magnitude,
    // 2^63, does not fit the signed type.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
    d.whole = UnsignedDigits(magnitude);
    return d;
}

Decimal FromUnsigned(std::uint64_t value) {
    Decimal d;
    d.whole = UnsignedDigits(value);
    return d;
}

// These texts ignore both the pattern and the info's negative sign. The check must come before
// ExactDecimal, which needs a finite value.
std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// Shortest text that reads back as the same float or double, in plain (not exponent) notation.
template <class T>
std::string Shortest(T value, const NumberFormat::Info& info) {
    if (auto text = NonFinite(value)) return *text;
    char buffer[64];
    // Without a format argument, to_chars picks fixed or scientific notation, whichever is
    // shorter, so an exponent may have to be undone below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    int exponent = 0;
    if (const std::size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        // from_chars does not accept a leading plus. For "1e+20" the exponent reads as 20, and the
        // shift then appends twenty zeros to the 1.
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        text = text.substr(0, e);
    }
    Decimal d;
    const std::size_t point = text.find('.');
    d.whole = std::string(text.substr(0, point));
    if (point != std::string_view::npos) d.fraction = std::string(text.substr(point + 1));
    d.Normalise();
    d.Shift(exponent);
    // Returning here also keeps the sign off negative zero.
    if (d.IsZero()) return "0";
    std::string out = negative ? info.negativeSign : "";
    out += d.whole.empty() ? "0" : d.whole;
    if (!d.fraction.empty()) out += info.decimalSeparator + d.fraction;
    return out;
}

std::string FormatArg(const NumberFormat::Arg& arg, std::string_view pattern,
                      const NumberFormat::Info& info) {
    using Kind = NumberFormat::Arg::Kind;
    switch (arg.kind()) {
        case Kind::Signed:
            return NumberFormat::Format(arg.signedValue(), pattern, info);
        case Kind::Unsigned:
            return NumberFormat::Format(arg.unsignedValue(), pattern, info);
        case Kind::Float:
            // Narrowing back to float matters without a pattern: 0.1f seen as a double would need
            // many more digits than "0.1" to read back.
            return NumberFormat::Format(static_cast<float>(arg.doubleValue()), pattern, info);
        case Kind::Double:
            return NumberFormat::Format(arg.doubleValue(), pattern, info);
        case Kind::Text:
            // Texts ignore the pattern; only the item's width applies to them.
            return arg.text();
    }
    return {};
}

// Blanks around the number are allowed, but everything else must be consumed: "1x" and numbers too
// large for an int fail.
bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One "{index[,width][:pattern]}" item (without its braces); false when it cannot be read.
bool AppendItem(std::string& out, std::string_view item, const std::vector<NumberFormat::Arg>& args,
                const NumberFormat::Info& info) {
    std::string_view pattern;
    // The colon is looked for first so that commas inside the pattern are not taken for a width:
    // "{0:#,0}" has no width.
    if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
        pattern = item.substr(colon + 1);
        item = item.substr(0, colon);
    }
    int width = 0;
    if (const std::size_t comma = item.find(','); comma != std::string_view::npos) {
        if (!ParseInt(item.substr(comma + 1), width)) return false;
        item = item.substr(0, comma);
    }
    int index = 0;
    // Nothing has been appended to the output before this point, so on false the caller can copy
    // the item unchanged.
    if (!ParseInt(item, index) || index < 0 || index >= static_cast<int>(args.size())) return false;
    std::string text = FormatArg(args[static_cast<std::size_t>(index)], pattern, info);
    const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
    if (text.size() < pad) {
        if (width > 0)
            text.insert(0, pad - text.size(), ' ');
        else
            text.append(pad - text.size(), ' ');
    }
    out += text;
    return true;
}

}  // namespace

const NumberFormat::Info& NumberFormat::Invariant() {
    // Built on first use and kept for the rest of the program, so the reference stays valid as a
    // default argument.
    static const Info info;
    return info;
}

std::string NumberFormat::Format(double value, std::string_view pattern, const Info& info) {
    if (auto text = NonFinite(value)) return *text;
    if (pattern.empty()) return Shortest(value, info);
    return FormatDecimal(ExactDecimal(value), pattern, false, info);
}

std::string NumberFormat::Format(float value, std::string_view pattern, const Info& info) {
    if (auto text = NonFinite(value)) return *text;
    if (pattern.empty()) return Shortest(value, info);
    // Widening to double is exact, so rounding sees the float's true binary value.
    return FormatDecimal(ExactDecimal(static_cast<double>(value)), pattern, false, info);
}

std::string NumberFormat::Format(std::int64_t value, std::string_view pattern, const Info& info) {
    if (pattern.empty()) {
        std::string out = value < 0 ? info.negativeSign : "";
        const std::string digits = FromSigned(value).whole;
        return out + (digits.empty() ? "0" : digits);
    }
    return FormatDecimal(FromSigned(value), pattern, true, info);
}

std::string NumberFormat::Format(std::uint64_t value, std::string_view pattern, const Info& info) {
    if (pattern.empty()) return value == 0 ? "0" : UnsignedDigits(value);
    return FormatDecimal(FromUnsigned(value), pattern, true, info);
}

std::string NumberFormat::Composite(std::string_view format, const std::vector<Arg>& args, const Info& info) {
    std::string out;
    out.reserve(format.size() + 8);
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are tested before items; otherwise "{{" would start an item.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
        } else if (c == '{') {
            // The item ends at the first closing brace, so a pattern inside it cannot contain one,
            // even quoted. Without a closing brace the rest of the format is copied as text.
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                out += format.substr(i);
                break;
            }
            if (!AppendItem(out, format.substr(i + 1, close - i - 1), args, info))
                out += format.substr(i, close - i + 1);
            i = close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace Orrindale
