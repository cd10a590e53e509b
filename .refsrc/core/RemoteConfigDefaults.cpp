/*
 * Turns typed values into text and files them by key. Each typed Add call formats its value and
 * passes it with a type name to the private Add, which writes text and type name into two maps
 * under the same key, so a key is in both or in neither.
 */
#include "core/RemoteConfigDefaults.h"

#include <fmt/format.h>
#include <charconv>

#include "engine/core/Log.h"

std::string RemoteConfigDefaults::FloatText(float value) {
    // The shortest digits that read back to the same float, so a default survives the round trip
    // through the server exactly.
    char buffer[32];
    // The shortest text of a float fits well within 32 characters, so the error code is not looked
    // at. to_chars writes no terminator, hence the string built from the two pointers.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string RemoteConfigDefaults::ColorText(engine::Color32 value) {
    // Padding keeps each channel at two digits: 255, 128, 0 gives "0xff8000", where unpadded
    // digits would give "0xff800".
    return fmt::format("0x{:02x}{:02x}{:02x}", value.r, value.g, value.b);
}

void RemoteConfigDefaults::Add(std::string_view key, std::string text, const char* type) {
    // emplace alone would also keep the first value, but silently; this test is what gets the
    // repeat logged and listed.
    if (values_.find(key) != values_.end()) {
        engine::Log::Error("Remote config default for key \"" + std::string(key) + "\" added twice");
        duplicates_.emplace_back(key);
        return;
    }
    values_.emplace(std::string(key), std::move(text));
    // Only the pointer is stored, so the type name must outlive the map; the callers here pass
    // string literals.
    types_.emplace(std::string(key), type);
}

std::string_view RemoteConfigDefaults::TypeOf(std::string_view key) const {
    auto it = types_.find(key);
    return it == types_.end() ? std::string_view() : std::string_view(it->second);
}

void RemoteConfigDefaults::AddFloat(std::string_view key, float value) {
    Add(key, FloatText(value), "float");
}
void RemoteConfigDefaults::AddUShort(std::string_view key, std::uint16_t value) {
    Add(key, std::to_string(value), "ushort");
}
void RemoteConfigDefaults::AddUInt(std::string_view key, std::uint32_t value) {
    Add(key, std::to_string(value), "uint");
}
void RemoteConfigDefaults::AddInt(std::string_view key, std::int32_t value) {
    Add(key, std::to_string(value), "int");
}
void RemoteConfigDefaults::AddByte(std::string_view key, std::uint8_t value) {
    Add(key, std::to_string(value), "byte");
}
void RemoteConfigDefaults::AddBool(std::string_view key, bool value) {
    Add(key, BoolText(value), "bool");
}
void RemoteConfigDefaults::AddString(std::string_view key, std::string_view value) {
    Add(key, std::string(value), "string");
}
void RemoteConfigDefaults::AddColor(std::string_view key, engine::Color32 value) {
    Add(key, ColorText(value), "color");
}
