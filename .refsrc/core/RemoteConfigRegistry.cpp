/*
 * Keeps a list of typed keys and runs the exchange with remote configuration over it. The typed
 * Add calls pack a default, a setter and a rule into one Entry, and the variant alternative of the
 * default stands for the key's type from then on. Publish writes the defaults out; Read fetches
 * each value into a copy of the default, judges it by the rule and only then runs the setter.
 * Entries are not changed by setting a field, so a default stays what it was at registration.
 */
#include "core/RemoteConfigRegistry.h"

#include <utility>

#include "core/RemoteConfigDefaults.h"
#include "core/RemoteConfigReader.h"
#include "engine/core/Log.h"

RemoteConfigRegistry& RemoteConfigRegistry::Default() {
    // Built on the first call, so code that registers keys during static initialisation finds it
    // ready.
    static RemoteConfigRegistry registry;
    return registry;
}

bool RemoteConfigRegistry::Add(Entry entry) {
    // Keys stay unique through this test, which is why Find may stop at its first match.
    if (Find(entry.Key) != nullptr) {
        engine::Log::Error("Remote config key registered twice: " + entry.Key);
        return false;
    }
    // Growing the vector can move the entries: a pointer from Find does not outlast the next Add,
    // and a setter must not register keys while Read is looping.
    entries_.push_back(std::move(entry));
    return true;
}

namespace {

// T chooses the variant alternative, and the wrapper unpacks the same T again before calling the
// typed setter. std::get throws std::bad_variant_access for another alternative; Apply rules that
// out by comparing indices, Read by starting from a copy of the default. The setter must not be
// empty, since the wrapper hides that until the key is set and the call throws.
template <class T, class Set>
RemoteConfigRegistry::Entry Make(std::string key, T defaultValue, Set set, RemoteConfigRule rule) {
    return {std::move(key), RemoteConfigRegistry::Value(std::move(defaultValue)),
            [set = std::move(set)](const RemoteConfigRegistry::Value& v) { set(std::get<T>(v)); },
            std::move(rule)};
}

}  // namespace

void RemoteConfigRegistry::AddFloat(std::string key, float defaultValue, std::function<void(float)> set,
                                    RemoteConfigRule rule) {
    Add(Make<float>(std::move(key), defaultValue, std::move(set), std::move(rule)));
}

void RemoteConfigRegistry::AddUShort(std::string key, std::uint16_t defaultValue,
                                     std::function<void(std::uint16_t)> set, RemoteConfigRule rule) {
    Add(Make<std::uint16_t>(std::move(key), defaultValue, std::move(set), std::move(rule)));
}

void RemoteConfigRegistry::AddByte(std::string key, std::uint8_t defaultValue,
                                   std::function<void(std::uint8_t)> set, RemoteConfigRule rule) {
    Add(Make<std::uint8_t>(std::move(key), defaultValue, std::move(set), std::move(rule)));
}

void RemoteConfigRegistry::AddBool(std::string key, bool defaultValue, std::function<void(bool)> set) {
    // Read judges numbers only, so bool, string and colour keys take no rule and carry the empty
    // one.
    Add(Make<bool>(std::move(key), defaultValue, std::move(set), {}));
}

void RemoteConfigRegistry::AddUInt(std::string key, std::uint32_t defaultValue,
                                   std::function<void(std::uint32_t)> set, RemoteConfigRule rule) {
    Add(Make<std::uint32_t>(std::move(key), defaultValue, std::move(set), std::move(rule)));
}

void RemoteConfigRegistry::AddInt(std::string key, std::int32_t defaultValue,
                                  std::function<void(std::int32_t)> set, RemoteConfigRule rule) {
    Add(Make<std::int32_t>(std::move(key), defaultValue, std::move(set), std::move(rule)));
}

void RemoteConfigRegistry::AddString(std::string key, std::string defaultValue,
                                     std::function<void(const std::string&)> set) {
    Add(Make<std::string>(std::move(key), std::move(defaultValue), std::move(set), {}));
}

void RemoteConfigRegistry::AddColor(std::string key, engine::Color32 defaultValue,
                                    std::function<void(engine::Color32)> set) {
    Add(Make<engine::Color32>(std::move(key), defaultValue, std::move(set), {}));
}

// A linear scan in registration order; null when no entry has the key.
const RemoteConfigRegistry::Entry* RemoteConfigRegistry::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.Key == key) return &e;
    return nullptr;
}

bool RemoteConfigRegistry::Apply(std::string_view key, const Value& value) const {
    const Entry* e = Find(key);
    // Types must match exactly and nothing is converted: a Value holding the int 5 is refused for
    // a float key.
    if (e == nullptr || e->Default.index() != value.index()) return false;
    e->Set(value);
    return true;
}

std::string RemoteConfigRegistry::Text(const Value& value) {
    // Each alternative has its own overload, so none reaches another by implicit conversion. A
    // byte goes through std::to_string as a number: 65 gives "65", not a letter.
    struct Visit {
        std::string operator()(float v) const { return RemoteConfigDefaults::FloatText(v); }
        std::string operator()(bool v) const { return RemoteConfigDefaults::BoolText(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(engine::Color32 v) const { return RemoteConfigDefaults::ColorText(v); }
        std::string operator()(std::uint8_t v) const { return std::to_string(v); }
        std::string operator()(std::uint16_t v) const { return std::to_string(v); }
        std::string operator()(std::uint32_t v) const { return std::to_string(v); }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
    };
    return std::visit(Visit{}, value);
}

const char* RemoteConfigRegistry::TypeName(const Value& value) {
    // Indexed by the variant's alternative, so the names must stay in the order of Value's type
    // list, and a new alternative needs its name added here or the lookup runs past the end.
    static constexpr const char* kNames[] = {"float", "ushort", "byte",   "bool",
                                             "uint",  "int",    "string", "color"};
    return kNames[value.index()];
}

// Sends the registered defaults, not what the fields hold now, so a change made through Apply does
// not show. Publishing twice into the same RemoteConfigDefaults makes it report each key as a
// duplicate.
void RemoteConfigRegistry::Publish(RemoteConfigDefaults& defaults) const {
    for (const Entry& e : entries_) {
        struct Visit {
            RemoteConfigDefaults& d;
            const std::string& key;
            void operator()(float v) const { d.AddFloat(key, v); }
            void operator()(std::uint16_t v) const { d.AddUShort(key, v); }
            void operator()(std::uint8_t v) const { d.AddByte(key, v); }
            void operator()(bool v) const { d.AddBool(key, v); }
            void operator()(std::uint32_t v) const { d.AddUInt(key, v); }
            void operator()(std::int32_t v) const { d.AddInt(key, v); }
            void operator()(const std::string& v) const { d.AddString(key, v); }
            void operator()(engine::Color32 v) const { d.AddColor(key, v); }
        };
        std::visit(Visit{defaults, e.Key}, e.Default);
    }
}

void RemoteConfigRegistry::Read(RemoteConfigReader& config) const {
    for (const Entry& e : entries_) {
        // The copy gives the visitor the key's type and a place to write, so the field itself is
        // untouched until the value has passed its rule.
        Value value = e.Default;
        double number = 0.0;
        bool numeric = true;
        struct Visit {
            RemoteConfigReader& c;
            const std::string& key;
            double& number;
            bool& numeric;
            void operator()(float& v) const {
                c.ApplyFloat(key, v);
                // Widening to double is exact for all five number types, so the rule judges the
                // very value read. A float 0.1 becomes about 0.1000000015 and is therefore just
                // above a Max given as the double 0.1.
                number = v;
            }
            void operator()(std::uint16_t& v) const {
                c.ApplyUShort(key, v);
                number = v;
            }
            void operator()(std::uint8_t& v) const {
                c.ApplyByte(key, v);
                number = v;
            }
            void operator()(std::uint32_t& v) const {
                c.ApplyUInt(key, v);
                number = v;
            }
            void operator()(std::int32_t& v) const {
                c.ApplyInt(key, v);
                number = v;
            }
            void operator()(bool& v) const {
                c.ApplyBool(key, v);
                // Without this the rule would be asked about the initial 0.0, which has nothing to
                // do with the value.
                numeric = false;
            }
            void operator()(std::string& v) const {
                c.ApplyString(key, v);
                numeric = false;
            }
            void operator()(engine::Color32& v) const {
                c.ApplyColor(key, v);
                numeric = false;
            }
        };
        std::visit(Visit{config, e.Key, number, numeric}, value);
        // A number whose text did not parse arrives as 0 and is judged like any other: "at least
        // 1" refuses it, while the empty rule lets it through to the setter. The empty rule also
        // lets NaN through, because Holds is then not asked.
        if (numeric && !e.Rule.TakesAll() && !e.Rule.Holds(number)) {
            engine::Log::Warning("Remote config value \"" + config.ValueText(e.Key) + "\" for key \"" +
                                 e.Key + "\" breaks its rule (" + e.Rule.Text + "); keeping " +
                                 Text(e.Default));
            // The field keeps its value simply because the setter is skipped; the remaining keys
            // are still read.
            config.Refused(e.Key);
            continue;
        }
        e.Set(value);
    }
}
