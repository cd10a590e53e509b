#pragma once
// The reading side of remote configuration, which an asset's ApplyRemoteConfig uses: each call
// overwrites `field` with the key's value (the fetched one, else the published default) parsed as
// the field's type. A text that does not parse logs the failure and zeroes the field (false,
// opaque black); other keys are unaffected.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color32.h"

class RemoteConfigReader {
public:
    virtual ~RemoteConfigReader() = default;

    virtual void ApplyFloat(std::string_view key, float& field) = 0;
    virtual void ApplyUShort(std::string_view key, std::uint16_t& field) = 0;
    virtual void ApplyUInt(std::string_view key, std::uint32_t& field) = 0;
    virtual void ApplyInt(std::string_view key, std::int32_t& field) = 0;
    virtual void ApplyByte(std::string_view key, std::uint8_t& field) = 0;
    virtual void ApplyBool(std::string_view key, bool& field) = 0;
    virtual void ApplyString(std::string_view key, std::string& field) = 0;
    virtual void ApplyColor(std::string_view key, engine::Color32& field) = 0;

    // The text the readers parse for `key` (empty when the key has neither a value nor a default).
    virtual std::string ValueText(std::string_view key) const = 0;
    // The key's value broke its rule and the field kept its value (told by the registry).
    virtual void Refused(std::string_view /*key*/) {}
};
