// Profile file costs: encoding and decoding a well-played profile, and a flushed write to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "fixtures/saves/FakeLootTable.h"
#include "saves/SaveFile.h"
#include "saves/SaveSeams.h"

using namespace Orrindale::Kestova::Saves;
using General::SaveFile;

namespace {

// Every list filled to the size a long-time player reaches.
std::shared_ptr<Profile> RichProfile() {
    // Apart from the id from NewGuid, the values are fixed, so the lists hold the same content in
    // each run and timings can be compared.
    auto p = std::make_shared<Profile>();
    p->PlayerId = Guid::NewGuid();
    p->Coins = 1'234'567;
    p->GoldBars = 890;
    p->TimePlayed = 360'000;
    for (std::uint32_t id : {1u, 2u, 3u}) p->DailyTasks.Tasks.push_back(ProfileDailyTask::Create(id));
    for (std::uint16_t i = 0; i < 30; ++i) p->UnlockedCars.push_back({i, 1'700'000'000 + i});
    for (std::uint16_t i = 0; i < 10; ++i) p->UnlockedTrackCategories.push_back({i, 1'700'000'000});
    for (std::uint16_t i = 0; i < 40; ++i) p->UnlockedTracks.push_back({i, 1'700'000'000});
    // 40 values of t times 5 of c give 200 records, the longest list in the profile.
    for (std::uint16_t t = 0; t < 40; ++t)
        for (std::uint16_t c = 0; c < 5; ++c) {
            auto r = std::make_unique<ProfileRecords>();
            *r = ProfileRecords{c, t, 1000u + t, 50000, 90000, 12, 100, 7000};
            // The list owns its records through unique_ptr, so each one has to be moved in.
            p->Records.push_back(std::move(r));
        }
    for (std::uint16_t i = 0; i < 20; ++i) p->Purchases.push_back({i, 1'700'000'000});
    // The flags vary with t to mix set and unset values: t = 2 gives true, true, false; t = 3
    // gives true, false, true; t = 6 sets all three.
    for (std::uint16_t t = 0; t < 40; ++t) p->Trophies[t] = {true, t % 2 == 0, t % 3 == 0};
    for (std::uint16_t i = 0; i < 30; ++i) {
        p->CarCustomizationsIds.push_back({i, 1, 2, 3, 4, 5, 6});
        auto u = ProfileCarUpgrades::Create(i);
        u->Power = 3;
        p->CarUpgrades.push_back(std::move(u));
    }
    for (std::int32_t i = 0; i < 10; ++i) p->CustomRaceTickets.push_back(i);
    // Five entries in each list of work still under way, with i shared as the id across all three.
    for (std::uint16_t i = 0; i < 5; ++i) {
        auto u = std::make_unique<ProfileCarUpgrade>();
        u->CarId = i;
        u->StartedAt = 1'700'000'000;
        p->PendingCarUpgrades.push_back(std::move(u));
        auto unlock = ProfilePendingUnlock::Create();
        unlock->Id = i;
        unlock->Type = ProfileUnlockType::Track;
        p->PendingUnlocks.push_back(std::move(unlock));
        ProfileCarCustomizationIdsOnWay way;
        way.CarId = i;
        p->CarCustomizationsIdsOnWay.push_back(way);
    }
    return p;
}

// Members are built in declaration order, so the engine exists before the profile is filled and is
// destroyed after it.
struct Setup {
    engine::Engine engine;  // holds the file's plug-ins for the whole run
    testing_support::FakeLoot loot;
    std::shared_ptr<Profile> profile = RichProfile();
    Setup() {
        engine::Log::SetQuiet(true);
        loot.packages = 10;
        loot.symbols = 100;
        loot.state.PackageId = 2;
        for (int d = 0; d < 5; ++d) {
            // Five drops, each holding the symbols 1 to 10, within the 100 symbols set above.
            LootDropState drop{10, {}};
            for (std::uint32_t s = 1; s <= 10; ++s) drop.Symbols.push_back(s);
            loot.state.Drops.push_back(drop);
        }
        // The seam keeps a plain pointer to a member, so this object must stay alive and in place
        // while profiles are encoded or decoded; the static in Shared sees to that.
        SaveSeams::Current().LootTable = &loot;
    }
};

// Built on the first call and then reused, so the setup cost stays out of the timed loops.
Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_EncodeRichProfile(benchmark::State& state) {
    Setup& s = Shared();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = SaveFile::ToBytes(*s.profile);
        // Kept from the last pass only, to report the encoded size beside the time.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeRichProfile)->Unit(benchmark::kMicrosecond);

void BM_DecodeRichProfile(benchmark::State& state) {
    Setup& s = Shared();
    const auto bytes = SaveFile::ToBytes(*s.profile);
    for (auto _ : state) {
        // A new Profile for each pass means nothing is left over from the previous decode; its
        // construction and destruction are part of the measured time.
        Profile p;
        bool ok = SaveFile::ReadFromBytes(bytes, p);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_DecodeRichProfile)->Unit(benchmark::kMicrosecond);

void BM_WriteToDiskFlushed(benchmark::State& state) {
    Setup& s = Shared();
    // The process id keeps two runs at the same time from writing into each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("kestova-bench-" + std::to_string(::getpid()));
    s.profile->PersistDirectory = dir;
    for (auto _ : state) {
        bool ok = SaveFile::WriteToDisk(*s.profile);
        benchmark::DoNotOptimize(ok);
    }
    // After the loop, so the clean-up is not timed.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteToDiskFlushed)->Unit(benchmark::kMillisecond);

}  // namespace
