/*
 * Maps key codes to names and back through one table indexed by the enum value, and condenses that
 * table into a readable list. The list is built by splitting each name into a stem and a number
 * and joining neighbours that count upwards.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {

namespace {
// Must follow the order of the KeyCode enumerators. A surplus name fails to compile, but a swapped
// pair or a missing name does not.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",    "Space",      "Return",      "Escape",
    "Tab",       "Backspace", "LeftArrow",  "RightArrow",  "UpArrow",
    "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "F1",         "F2",          "F3",
    "F4",        "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",       "F11",        "F12",         "Mouse0",
    "Mouse1",    "Mouse2",
};
}  // namespace

// The index is not checked, so key must be below Count.
std::string_view KeyName(KeyCode key) {
    return kNames[static_cast<size_t>(key)];
}

// Matching is exact, including case. The search starts at 1, so "None" is not accepted as a key.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

namespace {
// Names of one family in a row: the letters, or one word followed by consecutive numbers.
struct Family {
    std::string_view stem;
    // The character code for a single letter, or -1 when the name belongs to no run.
    int number;
};
// "Alpha7" gives {"Alpha", 7}, "A" gives an empty stem with its character code, and "Space" gives
// {"Space", -1}.
Family FamilyOf(std::string_view name) {
    if (name.size() == 1) return {{}, name[0]};
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    if (digits == name.size() || digits == 0) return {name, -1};
    int n = 0;
    for (char c : name.substr(digits)) n = n * 10 + (c - '0');
    return {name.substr(0, digits), n};
}
}  // namespace

std::string KeyNamesText() {
    std::string out;
    size_t i = 1;
    while (i < kNames.size()) {
        const Family first = FamilyOf(kNames[i]);
        size_t j = i;
        while (first.number >= 0 && j + 1 < kNames.size()) {
            const Family next = FamilyOf(kNames[j + 1]);
            // The expected number is counted from the start of the run: from F1 with j at F3, the
            // next must be 1 + 3 = 4. Numbers are compared as values, so F9 runs on into F10.
            if (next.number < 0 || next.stem != first.stem ||
                next.number != first.number + static_cast<int>(j + 1 - i))
                break;
            ++j;
        }
        if (!out.empty()) out += ", ";
        out += kNames[i];
        // Three or more names become a range, as in "Mouse0-Mouse2"; a run of two is listed as two
        // names.
        if (j >= i + 2) {
            out += "-";
            out += kNames[j];
        } else if (j == i + 1) {
            out += ", ";
            out += kNames[j];
        }
        i = j + 1;
    }
    return out;
}

}  // namespace engine
