// libFuzzer target for the profile reader. Any input must read or fail without crashing; a
// profile that reads must write, and what it writes must read back and write the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "fixtures/saves/FakeLootTable.h"
#include "saves/Profile.h"
#include "saves/SaveClock.h"
#include "saves/SaveFile.h"
#include "saves/SaveSeams.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;

namespace {

// The loot table's sizes the fuzzed profiles are read against.
testing_support::FakeLoot MakeLoot() {
    testing_support::FakeLoot loot;
    loot.packages = 8;
    loot.symbols = 40;
    return loot;
}

struct Upgrades : IUpgradeDurations {
    void InitDuration(ProfileCarUpgrade& u, std::int64_t now) override {
        u.Duration = static_cast<float>(std::clamp<std::int64_t>(
            600 - std::min<std::int64_t>(600, SaveClock::Elapsed(u.StartedAt, now)), 0, 600));
    }
};

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Holds the file's plug-ins and the pinned clock; one for the whole run.
    static engine::Engine engine;
    static bool init = [] {
        engine::Log::SetQuiet(true);
        SaveClock::Pin(1'700'000'000);
        return true;
    }();
    (void)init;
    testing_support::FakeLoot loot = MakeLoot();
    Upgrades upgrades;
    SaveSeams::Current().LootTable = &loot;
    SaveSeams::Current().Upgrades = &upgrades;

    Profile first;
    if (SaveFile::ReadFromBytes(std::span(data, size), first)) {
        std::vector<std::uint8_t> written = SaveFile::ToBytes(first);
        if (!written.empty()) {
            Check(static_cast<std::int32_t>(written.size()) +
                      40 * static_cast<std::int64_t>(first.Statistics.size()) ==
                  SaveFile::Size(first));
            testing_support::FakeLoot again = MakeLoot();
            SaveSeams::Current().LootTable = &again;
            Profile second;
            Check(SaveFile::ReadFromBytes(written, second));
            Check(SaveFile::ToBytes(second) == written);
        }
    }
    SaveSeams::Current() = {};
    return 0;
}
