/*
 * Translates between key names and Key values by scanning two constant tables. The main table
 * serves both directions, while the aliases are only accepted as input, so a name may change on a
 * round trip: "esc" gives Key::Escape, which is named "Escape". The tables are small and searched
 * linearly, and nothing here changes after start-up.
 */
#include "engine/window/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct KeyEntry {
    std::string_view name;
    Key key;
};

// The spelling here is what KeyName returns, so renaming an entry changes both what is printed and
// what is accepted. A key missing from this table has no name, even if an alias leads to it.
constexpr KeyEntry kKeys[] = {
    {"A", Key::A}, {"B", Key::B}, {"C", Key::C}, {"D", Key::D}, {"E", Key::E}, {"F", Key::F},
    {"G", Key::G}, {"H", Key::H}, {"I", Key::I}, {"J", Key::J}, {"K", Key::K}, {"L", Key::L},
    {"M", Key::M}, {"N", Key::N}, {"O", Key::O}, {"P", Key::P}, {"Q", Key::Q}, {"R", Key::R},
    {"S", Key::S}, {"T", Key::T}, {"U", Key::U}, {"V", Key::V}, {"W", Key::W}, {"X", Key::X},
    {"Y", Key::Y}, {"Z", Key::Z},
    {"Alpha1", Key::Alpha1}, {"Alpha2", Key::Alpha2}, {"Alpha3", Key::Alpha3}, {"Alpha4", Key::Alpha4},
    {"Alpha5", Key::Alpha5}, {"Alpha6", Key::Alpha6}, {"Alpha7", Key::Alpha7}, {"Alpha8", Key::Alpha8},
    {"Alpha9", Key::Alpha9}, {"Alpha0", Key::Alpha0},
    {"Return", Key::Return}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
    {"Space", Key::Space}, {"Minus", Key::Minus}, {"Equals", Key::Equals},
    {"LeftBracket", Key::LeftBracket}, {"RightBracket", Key::RightBracket}, {"Backslash", Key::Backslash},
    {"Semicolon", Key::Semicolon}, {"Quote", Key::Quote}, {"BackQuote", Key::BackQuote},
    {"Comma", Key::Comma}, {"Period", Key::Period}, {"Slash", Key::Slash},
    {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F5", Key::F5}, {"F6", Key::F6},
    {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9}, {"F10", Key::F10}, {"F11", Key::F11},
    {"F12", Key::F12},
    {"Pause", Key::Pause}, {"Insert", Key::Insert}, {"Home", Key::Home}, {"PageUp", Key::PageUp},
    {"Delete", Key::Delete}, {"End", Key::End}, {"PageDown", Key::PageDown},
    {"RightArrow", Key::RightArrow}, {"LeftArrow", Key::LeftArrow}, {"DownArrow", Key::DownArrow},
    {"UpArrow", Key::UpArrow}, {"KeypadEnter", Key::KeypadEnter},
    {"LeftControl", Key::LeftControl}, {"LeftShift", Key::LeftShift}, {"LeftAlt", Key::LeftAlt},
    {"RightControl", Key::RightControl}, {"RightShift", Key::RightShift}, {"RightAlt", Key::RightAlt},
};

// Short forms for typing. A bare "Shift", "Ctrl", "Control" or "Alt" means the left-hand key, and
// a bare digit means the Alpha key, not a keypad one.
constexpr KeyEntry kAliases[] = {
    {"Esc", Key::Escape},       {"Enter", Key::Return},       {"Up", Key::UpArrow},
    {"Down", Key::DownArrow},   {"Left", Key::LeftArrow},     {"Right", Key::RightArrow},
    {"0", Key::Alpha0},         {"1", Key::Alpha1},           {"2", Key::Alpha2},
    {"3", Key::Alpha3},         {"4", Key::Alpha4},           {"5", Key::Alpha5},
    {"6", Key::Alpha6},         {"7", Key::Alpha7},           {"8", Key::Alpha8},
    {"9", Key::Alpha9},         {"Shift", Key::LeftShift},    {"Ctrl", Key::LeftControl},
    {"Control", Key::LeftControl}, {"Alt", Key::LeftAlt},
};

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF, which a plain char may hold.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The main table is searched first, so it would win if an alias ever repeated one of its names.
// The whole name must match: surrounding spaces or an empty string give no key.
std::optional<Key> KeyFromName(std::string_view name) {
    for (const KeyEntry& e : kKeys)
        if (EqualNoCase(e.name, name)) return e.key;
    for (const KeyEntry& e : kAliases)
        if (EqualNoCase(e.name, name)) return e.key;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. "None" is in neither
// table, so KeyFromName does not turn it back into a key.
std::string_view KeyName(Key key) {
    for (const KeyEntry& e : kKeys)
        if (e.key == key) return e.name;
    return "None";
}

}  // namespace engine
