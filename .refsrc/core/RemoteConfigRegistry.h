#pragma once
// Fields that remote configuration may override, by key. An owner registers each field with its
// current (authored) value as the key's default, a setter and the rule a new value must keep; the
// owner's asset publishes the defaults (Publish) and reads every key back (Read) when remote
// configuration asks it to. Keeping the list here lets every layer offer its keys without knowing
// the service.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/RemoteConfigRule.h"
#include "engine/math/Color32.h"

class RemoteConfigDefaults;
class RemoteConfigReader;

class RemoteConfigRegistry {
public:
    // New alternatives go at the end: a key's type is the index of its default's alternative.
    using Value = std::variant<float, std::uint16_t, std::uint8_t, bool, std::uint32_t, std::int32_t,
                               std::string, engine::Color32>;

    struct Entry {
        std::string Key;
        Value Default;  // the authored value at registration; its alternative is the key's type
        std::function<void(const Value&)> Set;
        RemoteConfigRule Rule;  // numbers only; the empty rule takes every value
    };

    // The registry the game's data assets use.
    static RemoteConfigRegistry& Default();

    // A key registers once; a second registration is logged and ignored.
    void AddFloat(std::string key, float defaultValue, std::function<void(float)> set,
                  RemoteConfigRule rule = {});
    void AddUShort(std::string key, std::uint16_t defaultValue, std::function<void(std::uint16_t)> set,
                   RemoteConfigRule rule = {});
    void AddByte(std::string key, std::uint8_t defaultValue, std::function<void(std::uint8_t)> set,
                 RemoteConfigRule rule = {});
    void AddBool(std::string key, bool defaultValue, std::function<void(bool)> set);
    void AddUInt(std::string key, std::uint32_t defaultValue, std::function<void(std::uint32_t)> set,
                 RemoteConfigRule rule = {});
    void AddInt(std::string key, std::int32_t defaultValue, std::function<void(std::int32_t)> set,
                RemoteConfigRule rule = {});
    void AddString(std::string key, std::string defaultValue, std::function<void(const std::string&)> set);
    void AddColor(std::string key, engine::Color32 defaultValue, std::function<void(engine::Color32)> set);

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view key) const;
    // Sets a key's field. False (and nothing set) when the key is unknown or the value's type is
    // not the key's type. Rules are not asked: this is the owner's own setter.
    bool Apply(std::string_view key, const Value& value) const;
    void Clear() { entries_.clear(); }

    // Every entry's default under its key, in registration order.
    void Publish(RemoteConfigDefaults& defaults) const;
    // Every entry read back through `config` as its type, then judged by its rule: a value that
    // breaks it logs `Remote config value "V" for key "K" breaks its rule (R); keeping X` and the
    // field keeps the value it had at registration.
    void Read(RemoteConfigReader& config) const;

    // The text a value is published as ("True", "0xff8000", "0.25" ...).
    static std::string Text(const Value& value);
    // The type name the readers log ("float", "ushort", "byte", "bool", "uint", "int", "string",
    // "color").
    static const char* TypeName(const Value& value);

private:
    bool Add(Entry entry);
    std::vector<Entry> entries_;
};
