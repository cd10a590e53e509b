/*
 * Keeps a list of keyed setters with typed defaults. The typed Add functions wrap each setter in
 * one that takes a Value, and Apply looks the key up, compares types and calls that wrapper.
 */
#include "car/definition/RemoteConfigRegistry.h"

#include <utility>

#include "engine/core/Log.h"

RemoteConfigRegistry& RemoteConfigRegistry::Default() {
    static RemoteConfigRegistry registry;
    return registry;
}

bool RemoteConfigRegistry::Add(Entry entry) {
    if (Find(entry.Key) != nullptr) {
        engine::Log::Error("Remote config key registered twice: " + entry.Key);
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

void RemoteConfigRegistry::AddFloat(std::string key, float defaultValue, std::function<void(float)> set) {
    // std::get throws on a different alternative. Apply checks the index first, so a call through
    // it finds a float here.
    Add({std::move(key), Value(defaultValue),
         [set = std::move(set)](const Value& v) { set(std::get<float>(v)); }});
}

void RemoteConfigRegistry::AddUShort(std::string key, std::uint16_t defaultValue,
                                     std::function<void(std::uint16_t)> set) {
    Add({std::move(key), Value(defaultValue),
         [set = std::move(set)](const Value& v) { set(std::get<std::uint16_t>(v)); }});
}

void RemoteConfigRegistry::AddByte(std::string key, std::uint8_t defaultValue,
                                   std::function<void(std::uint8_t)> set) {
    Add({std::move(key), Value(defaultValue),
         [set = std::move(set)](const Value& v) { set(std::get<std::uint8_t>(v)); }});
}

void RemoteConfigRegistry::AddBool(std::string key, bool defaultValue, std::function<void(bool)> set) {
    Add({std::move(key), Value(defaultValue),
         [set = std::move(set)](const Value& v) { set(std::get<bool>(v)); }});
}

// The result points into entries_, so a later successful Add or a Clear can invalidate it.
const RemoteConfigRegistry::Entry* RemoteConfigRegistry::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.Key == key) return &e;
    return nullptr;
}

bool RemoteConfigRegistry::Apply(std::string_view key, const Value& value) const {
    const Entry* e = Find(key);
    // No conversion is made: a bool value for a float key has index 3 against 0 and is refused.
    if (e == nullptr || e->Default.index() != value.index()) return false;
    e->Set(value);
    return true;
}
