#pragma once
// The oldest installs kept a few profile values in the settings store. At every start this turns
// them into a binary offline profile, once: the store's "Version" key moves 0 -> 1 -> 2.
#include <cstdint>

namespace engine {
class SettingsStore;
}

namespace Orrindale::Kestova::Saves {

class LegacyProfileMigration {
public:
    // Runs the steps the store's version still needs. Returns the store's version afterwards:
    // 2 when done, 1 when the profile file could not be written (tried again at the next start).
    // An offline profile file that already exists is never overwritten: the store was reset, the
    // file holds the player's progress, and the old keys are simply retired.
    static int Run(engine::SettingsStore& store, std::uint8_t tireCapacity);
    // Whether the game never ran on this device: the store has no version yet (Run gives it one).
    static bool NeverRan(const engine::SettingsStore& store);
};

}  // namespace Orrindale::Kestova::Saves
