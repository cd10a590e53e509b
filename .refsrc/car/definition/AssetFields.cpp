/*
 * Reads a JSON object field by field into typed values, and throws std::invalid_argument with the
 * field's path when a value has the wrong form. The Read methods fetch through Get, which notes
 * the key; a missing key leaves the output as it was, so the caller's defaults stay. Finish
 * belongs after the last Read, since it rejects every key not noted by then.
 */
#include "car/definition/AssetFields.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/JsonFields.h"

AssetFields::AssetFields(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
    // Uses the member, because the path parameter has already been moved from.
    if (!object_.is_object()) throw std::invalid_argument(path_ + ": expected an object");
}

// Builds the path shown in errors: the key "mass" gives "mass" under an empty path, "car: mass"
// under "car:" and "body.mass" under "body".
std::string AssetFields::Child(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (path_.back() == ':') return path_ + " " + std::string(key);
    return path_ + "." + std::string(key);
}

void AssetFields::Fail(std::string_view key, std::string_view message) const {
    throw std::invalid_argument(Child(key) + ": " + std::string(message));
}

// Does not note the key, so a field that is tested here but not read still fails in Finish.
bool AssetFields::Has(std::string_view key) const {
    return object_.contains(key);
}

const nlohmann::json* AssetFields::Get(std::string_view key) {
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    // Finish accepts only noted keys, so a new Read that looked into object_ directly would have
    // its field reported as unknown.
    read_.emplace(key);
    return &*it;
}

namespace {

// The lower end is the negated maximum because min() of a float type is its smallest positive
// normal value.
constexpr AssetFields::Range kAnyFloat{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};

std::string RangeText(AssetFields::Range range) {
    return fmt::format("{} to {}", range.min, range.max);
}

}  // namespace

float AssetFields::Number(std::string_view key, const nlohmann::json& v, Range range) const {
    if (!v.is_number()) Fail(key, "expected a number");
    const double d = v.get<double>();
    // Checked as a double before narrowing, so 1e39 is refused instead of being converted to a
    // float that can't hold it. The negated form also refuses NaN, which fails every comparison.
    if (!(d >= kAnyFloat.min && d <= kAnyFloat.max)) Fail(key, "number out of range");
    if (!(d >= range.min && d <= range.max))
        Fail(key, fmt::format("{} is outside {}", v.dump(), RangeText(range)));
    return static_cast<float>(d);
}

void AssetFields::Read(std::string_view key, float& out) {
    Read(key, out, kAnyFloat);
}

void AssetFields::Read(std::string_view key, float& out, Range range) {
    if (const nlohmann::json* v = Get(key)) out = Number(key, *v, range);
}

void AssetFields::Read(std::string_view key, int& out, Range range) {
    if (const nlohmann::json* v = Get(key)) {
        // The casts drop any fraction of the bounds, so the range should be given in whole numbers
        // that fit an int.
        const std::optional<int> value =
            engine::JsonInteger<int>(*v, static_cast<int>(range.min), static_cast<int>(range.max));
        if (!value)
            Fail(key, fmt::format("{} is not a whole number {}", engine::detail::JsonExcerpt(*v),
                                  RangeText(range)));
        // Fail always throws, so the optional holds a value here.
        out = *value;
    }
}

void AssetFields::Read(std::string_view key, std::vector<float>& out, Range range, std::size_t maxCount) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_array()) Fail(key, "expected a list of numbers");
        if (v->size() > maxCount) Fail(key, fmt::format("more than {} entries", maxCount));
        // Collected aside and moved over at the end, so a bad entry leaves the caller's list
        // unchanged.
        std::vector<float> values;
        for (const auto& item : *v) values.push_back(Number(key, item, range));
        out = std::move(values);
    }
}

void AssetFields::Read(std::string_view key, engine::Vector3& out, Range range) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_array() || v->size() != 3) Fail(key, "expected [x, y, z]");
        // All three components are checked before the assignment, so a bad one leaves the old
        // vector whole.
        out = engine::Vector3(Number(key, (*v)[0], range), Number(key, (*v)[1], range),
                              Number(key, (*v)[2], range));
    }
}

void AssetFields::Read(std::string_view key, bool& out) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_boolean()) Fail(key, "expected true or false");
        out = v->get<bool>();
    }
}

// Through the game's one checked integer reader.
template <class T>
void AssetFields::ReadInteger(std::string_view key, T& out) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_number()) Fail(key, "expected a whole number");
        const std::optional<T> value = engine::JsonInteger<T>(*v);
        if (!value) {
            // Tells apart why the integer was refused: 2.5 is not whole, while 300 for a
            // std::uint8_t is whole but does not fit.
            if (v->is_number_float() && v->get<double>() != std::trunc(v->get<double>()))
                Fail(key, "expected a whole number");
            Fail(key, "number out of range");
        }
        out = *value;
    }
}

void AssetFields::Read(std::string_view key, int& out) {
    ReadInteger(key, out);
}
void AssetFields::Read(std::string_view key, std::uint8_t& out) {
    ReadInteger(key, out);
}
void AssetFields::Read(std::string_view key, std::uint16_t& out) {
    ReadInteger(key, out);
}
void AssetFields::Read(std::string_view key, std::uint32_t& out) {
    ReadInteger(key, out);
}

void AssetFields::Read(std::string_view key, std::string& out) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_string()) Fail(key, "expected text");
        out = v->get<std::string>();
    }
}

void AssetFields::Read(std::string_view key, std::vector<float>& out) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_array()) Fail(key, "expected a list of numbers");
        std::vector<float> values;
        for (const auto& item : *v) {
            // Tested ahead of Number so that the message describes the whole list and not a single
            // number.
            if (!item.is_number()) Fail(key, "expected a list of numbers");
            values.push_back(Number(key, item, kAnyFloat));
        }
        out = std::move(values);
    }
}

void AssetFields::Read(std::string_view key, std::vector<std::string>& out) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_array()) Fail(key, "expected a list of texts");
        // As with the number lists, nothing reaches the caller until each entry has passed.
        std::vector<std::string> values;
        for (const auto& item : *v) {
            if (!item.is_string()) Fail(key, "expected a list of texts");
            values.push_back(item.get<std::string>());
        }
        out = std::move(values);
    }
}

void AssetFields::Read(std::string_view key, engine::Vector3& out) {
    if (const nlohmann::json* v = Get(key)) {
        if (!v->is_array() || v->size() != 3) Fail(key, "expected [x, y, z]");
        for (const auto& item : *v)
            if (!item.is_number()) Fail(key, "expected [x, y, z]");
        out = engine::Vector3(Number(key, (*v)[0], kAnyFloat), Number(key, (*v)[1], kAnyFloat),
                              Number(key, (*v)[2], kAnyFloat));
    }
}

void AssetFields::ReadColor(std::string_view key, engine::Color& out) {
    // Passes the full path along, so a colour error names the field like the other errors do.
    if (const nlohmann::json* v = Get(key)) out = ParseJsonColor(*v, Child(key));
}

namespace {
bool ParseHexByte(std::string_view text, float& out) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops at the first character that is not a hex digit, so the end test is what
    // refuses "4G". A good pair such as "80" gives 128 / 255, about 0.502.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = static_cast<float>(value) / 255.0f;
    return true;
}
}  // namespace

engine::Color ParseJsonColor(const nlohmann::json& value, const std::string& path) {
    engine::Color c;
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The length test comes first and keeps the substr calls within the text. Seven characters
        // skip the alpha pair and leave c.a as a default Color has it.
        const bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        ParseHexByte(std::string_view(text).substr(1, 2), c.r) &&
                        ParseHexByte(std::string_view(text).substr(3, 2), c.g) &&
                        ParseHexByte(std::string_view(text).substr(5, 2), c.b) &&
                        (text.size() == 7 || ParseHexByte(std::string_view(text).substr(7, 2), c.a));
        if (!ok) throw std::invalid_argument(path + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // The last entry is preset to 1, which is the alpha of a list of three.
        float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (size_t i = 0; i < value.size(); ++i) {
            const auto& item = value[i];
            // An entry that is not a number leaves the loop for the general error at the end,
            // while a number outside 0 to 1 gets its own message.
            if (!item.is_number()) break;
            const double f = item.get<double>();
            if (!(f >= 0.0 && f <= 1.0))
                throw std::invalid_argument(path + ": colour components must lie between 0 and 1");
            parts[i] = static_cast<float>(f);
            // Reached on the last entry only after each one before it has passed.
            if (i + 1 == value.size()) return {parts[0], parts[1], parts[2], parts[3]};
        }
    }
    throw std::invalid_argument(path + ": expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
}

void AssetFields::Finish() const {
    // Throws at the first key that was not noted, so a misspelt field name is reported instead of
    // quietly leaving a default in place.
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!read_.contains(it.key())) throw std::invalid_argument(Child(it.key()) + ": unknown field");
}
