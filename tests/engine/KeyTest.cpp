/*
 * Checks the key name lookup in both directions, with aliases, mixed letter case and names that
 * match no key.
 */
#include "engine/window/Key.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Key, NamesRoundTripAndAliases) {
    for (Key k : {Key::A, Key::Z, Key::Alpha0, Key::Escape, Key::Space, Key::LeftArrow, Key::F11, Key::RightShift})
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // The digit "1" gives Alpha1, and an empty or unknown name gives nullopt rather than some
    // default key.
    const Case cases[] = {
        {"c", Key::C},        {"ESCAPE", Key::Escape}, {"Esc", Key::Escape}, {"enter", Key::Return},
        {"up", Key::UpArrow}, {"1", Key::Alpha1},      {"", std::nullopt},   {"Fire1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace engine
