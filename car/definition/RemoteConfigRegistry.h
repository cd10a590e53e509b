#pragma once
// Fields that remote configuration may override, by key. An owner registers each field with its
// current (authored) value as the key's default and a setter; the remote-configuration service
// publishes the defaults, fetches, and hands every fetched value back through the setters. Keeping
// the list here lets the car framework offer its keys without knowing the service.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class RemoteConfigRegistry {
public:
    // New alternatives go at the end: a key's type is the index of its default's alternative.
    using Value = std::variant<float, std::uint16_t, std::uint8_t, bool>;

    struct Entry {
        std::string Key;
        Value Default;  // the authored value at registration; its alternative is the key's type
        std::function<void(const Value&)> Set;
    };

    // The registry the game's data assets use.
    static RemoteConfigRegistry& Default();

    // A key registers once; a second registration is logged and ignored.
    void AddFloat(std::string key, float defaultValue, std::function<void(float)> set);
    void AddUShort(std::string key, std::uint16_t defaultValue, std::function<void(std::uint16_t)> set);
    void AddByte(std::string key, std::uint8_t defaultValue, std::function<void(std::uint8_t)> set);
    void AddBool(std::string key, bool defaultValue, std::function<void(bool)> set);

    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(std::string_view key) const;
    // Sets a key's field. False (and nothing set) when the key is unknown or the value's type is
    // not the key's type.
    bool Apply(std::string_view key, const Value& value) const;
    void Clear() { entries_.clear(); }

private:
    bool Add(Entry entry);
    std::vector<Entry> entries_;
};
