#pragma once
// The game's one number formatter: custom numeric patterns ("#,0", "0.0", "+0.0;-0.0", "0 \%")
// and composite formats ("{0}/{1}", "{0:00}:{1:00}.{2:000}") over integers, floats and texts.
//
// Pattern rules:
// - "0" writes a digit always, "#" only a significant one ("#" of 0 is empty); integer digits
//   beyond the placeholders go in front of the first one. Literals between placeholders stay
//   where they stand ("(###) ###" of 12345 reads "(12) 345").
// - The first "." starts the decimals: as many as placeholders follow it, trailing zeros dropped
//   down to the last "0"; the decimal separator is written only with a decimal after it.
// - "," between digit placeholders of the integer part groups thousands with the info's group
//   separator; "," right before the decimal point (or the end of the integer digits) divides by
//   1000 each.
// - An unescaped "%" multiplies by 100 and is written where it stands; "\" writes the next
//   character as it is ("0 \%" is no percentage); text in '...' or "..." is literal.
// - ";" separates sections: positive and zero; negative; zero. A negative section writes the
//   absolute value (its own signs are literals). A value that rounds to zero in the section its
//   sign picked takes the zero section, else the first one. With one section a negative value gets
//   a leading "-", unless it rounds to zero.
// - Rounding: halves away from zero on the exact binary value of the number, so 2.5 with "0"
//   reads 3 and 1.005 (stored as 1.00499999999999989...) with "0.00" reads 1.00.
//
// Composite formats: "{index[,width][:pattern]}" items, "{{" and "}}" for braces; a positive width
// pads on the left, a negative one on the right. A pattern may also be a standard one: "D<n>"
// (integers, at least n digits), "F<n>" (n decimals), "N<n>" (grouped, n decimals). Without a
// pattern integers read in full and floats as their shortest exact text (0.1f reads 0.1). An item
// that cannot be read, or names an argument that is not there, is copied as it stands.
// Not-a-number reads "NaN", infinities "Infinity" and "-Infinity".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Orrindale {

class NumberFormat {
public:
    struct Info {
        std::string groupSeparator = ",";
        std::string decimalSeparator = ".";
        std::string negativeSign = "-";
        std::string percentSymbol = "%";
    };
    // The neutral info: "," groups, "." decimals.
    static const Info& Invariant();

    // One argument of a composite format.
    class Arg {
    public:
        enum class Kind { Signed, Unsigned, Float, Double, Text };
        Arg(int v) : kind_(Kind::Signed), signed_(v) {}
        Arg(long v) : kind_(Kind::Signed), signed_(v) {}
        Arg(long long v) : kind_(Kind::Signed), signed_(v) {}
        Arg(unsigned v) : kind_(Kind::Unsigned), unsigned_(v) {}
        Arg(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
        Arg(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
        Arg(float v) : kind_(Kind::Float), double_(v) {}
        Arg(double v) : kind_(Kind::Double), double_(v) {}
        Arg(std::string_view v) : kind_(Kind::Text), text_(v) {}
        Arg(const std::string& v) : kind_(Kind::Text), text_(v) {}
        Arg(const char* v) : kind_(Kind::Text), text_(v) {}

        Kind kind() const { return kind_; }
        std::int64_t signedValue() const { return signed_; }
        std::uint64_t unsignedValue() const { return unsigned_; }
        double doubleValue() const { return double_; }
        const std::string& text() const { return text_; }

    private:
        Kind kind_;
        std::int64_t signed_ = 0;
        std::uint64_t unsigned_ = 0;
        double double_ = 0.0;
        std::string text_;
    };

    // `value` with a custom or standard pattern (empty: the plain number).
    static std::string Format(double value, std::string_view pattern, const Info& info = Invariant());
    static std::string Format(float value, std::string_view pattern, const Info& info = Invariant());
    static std::string Format(std::int64_t value, std::string_view pattern, const Info& info = Invariant());
    static std::string Format(int value, std::string_view pattern, const Info& info = Invariant()) {
        return Format(static_cast<std::int64_t>(value), pattern, info);
    }
    static std::string Format(std::uint64_t value, std::string_view pattern, const Info& info = Invariant());

    // A composite format with its arguments.
    static std::string Composite(std::string_view format, const std::vector<Arg>& args,
                                 const Info& info = Invariant());
    static std::string Composite(std::string_view format, std::initializer_list<Arg> args,
                                 const Info& info = Invariant()) {
        return Composite(format, std::vector<Arg>(args), info);
    }
};

}  // namespace Orrindale
