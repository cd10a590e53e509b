#pragma once
// The defaults an asset publishes to remote configuration: each overridable field's value now, as
// the text the server's values are written in, under its key. Texts are locale-free: floats as the
// shortest text that reads back to the same float, integers in plain decimal, booleans "True" or
// "False", colours "0x" and red, green, blue as two lower-case hex digits each (no alpha).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"

class RemoteConfigDefaults {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    // A key is added once per run; a second add of the same key is logged as an error, keeps the
    // first value and is remembered in Duplicates().
    void AddFloat(std::string_view key, float value);
    void AddUShort(std::string_view key, std::uint16_t value);
    void AddUInt(std::string_view key, std::uint32_t value);
    void AddInt(std::string_view key, std::int32_t value);
    void AddByte(std::string_view key, std::uint8_t value);
    void AddBool(std::string_view key, bool value);
    void AddString(std::string_view key, std::string_view value);
    void AddColor(std::string_view key, engine::Color32 value);

    const Map& Get() const { return values_; }
    // The type name of each key as its Add call gave it ("float", "ushort", "uint", "int", "byte",
    // "bool", "string", "color"); empty for an unknown key.
    std::string_view TypeOf(std::string_view key) const;
    const std::vector<std::string>& Duplicates() const { return duplicates_; }

    static std::string FloatText(float value);
    static std::string BoolText(bool value) { return value ? "True" : "False"; }
    static std::string ColorText(engine::Color32 value);

private:
    void Add(std::string_view key, std::string text, const char* type);

    Map values_;
    std::map<std::string, const char*, std::less<>> types_;
    std::vector<std::string> duplicates_;
};
