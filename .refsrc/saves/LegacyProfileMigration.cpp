/*
 * Turns old settings-store values into an offline profile file in two steps, each gated by the
 * stored version number. The first folds the unsuffixed records into the "_1" keys; the second
 * builds a profile from the "_1" and "_2" keys, writes it and deletes the old keys. The version is
 * read again between them, so one run can do both. Old keys go only once a file is written or
 * already there, so a failed write leaves them for another run.
 */
#include "saves/LegacyProfileMigration.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "saves/Profile.h"
#include "saves/SaveClock.h"
#include "saves/SaveFile.h"

namespace Orrindale::Kestova::Saves {

namespace {

constexpr const char* kVersionKey = "Version";
constexpr const char* kRecordKeys[] = {"TotalScore",         "BestScore",    "RaceTime",      "BestLap",
                                       "BestCloseOvertakes", "BestDistance", "BestTotalCoins"};

// Keeps the larger value: 500 in "BestScore" against 300 in "BestScore_1" stores 500. A missing
// source changes nothing, and a missing target takes the source whatever its value.
void FoldLarger(engine::SettingsStore& s, const std::string& from) {
    if (!s.HasKey(from)) return;
    const std::string to = from + "_1";
    int v = s.GetInt(from);
    if (!s.HasKey(to) || v > s.GetInt(to)) s.SetInt(to, v);
}

// Race time passes smallerWins as true, so 61.5 replaces 70.0; distance passes false and keeps the
// larger.
void FoldFloat(engine::SettingsStore& s, const std::string& from, bool smallerWins) {
    if (!s.HasKey(from)) return;
    const std::string to = from + "_1";
    float v = s.GetFloat(from);
    if (!s.HasKey(to) || (smallerWins ? v < s.GetFloat(to) : v > s.GetFloat(to))) s.SetFloat(to, v);
}

// Old single-track records become the track-1 records.
void FoldSingleTrackRecords(engine::SettingsStore& s) {
    FoldLarger(s, "TotalScore");
    FoldLarger(s, "BestScore");
    FoldFloat(s, "RaceTime", true);
    FoldLarger(s, "BestCloseOvertakes");
    FoldFloat(s, "BestDistance", false);
    FoldLarger(s, "BestTotalCoins");
    for (const char* key : kRecordKeys) {
        s.DeleteKey(key);
        s.DeleteKey(std::string(key) + "_car");
    }
    // Repeating the folds after an interruption is harmless: deleted sources are skipped and the
    // targets already hold the better values.
    s.SetInt(kVersionKey, 1);
    s.Save();
}

// Splits on commas and trims spaces: "3, x,7" yields 3 and 7 with one warning. Empty pieces are
// dropped silently and repeated ids are kept.
std::vector<ProfilePurchase> ParseIds(const std::string& text) {
    std::vector<ProfilePurchase> out;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view token = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
        while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
        // The 16-bit type makes from_chars refuse values above 65535 and a minus sign; comparing
        // `end` also refuses trailing text such as "12a".
        std::uint16_t id = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), id);
        if (ec == std::errc() && end == token.data() + token.size() && !token.empty())
            out.push_back(ProfilePurchase::Create(id));
        else if (!token.empty())
            engine::Log::Warning("Ignoring unreadable id \"" + std::string(token) + "\" in an old profile.");
    }
    return out;
}

std::uint32_t NonNegative(int v) {
    return v < 0 ? 0u : static_cast<std::uint32_t>(v);
}

template <class T>
T Truncated(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    double d = std::trunc(static_cast<double>(v));
    // The cap comes before the cast because converting an out-of-range value is undefined. Double
    // holds the 32-bit maximum exactly, which float would round up.
    if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}

std::shared_ptr<Profile> BuildProfile(const engine::SettingsStore& s, std::uint8_t tireCapacity) {
    auto p = Profile::OfflineProfile();
    p->Tires = tireCapacity;
    // Without a stored car the default -1 becomes 65535 in the unsigned field.
    p->LastCarId = static_cast<std::uint16_t>(s.GetInt("LastCarId", -1));
    p->Coins = NonNegative(s.GetInt("Coins", 0));
    p->Created = SaveClock::Now();
    p->TimePlayed = 0;
    p->UnlockedCars = ParseIds(s.GetString("UnlockedCars", ""));
    p->UnlockedTracks = ParseIds(s.GetString("UnlockedTracks", ""));
    for (int track : {1, 2}) {
        std::string n = "_";
        n += std::to_string(track);
        // The distance key decides whether a track has an entry; without it the track's other
        // values are not read.
        if (!s.HasKey("BestDistance" + n)) continue;
        auto r = std::make_unique<ProfileRecords>();
        r->CarId = 0;
        r->TrackId = static_cast<std::uint16_t>(track);
        r->SingleDrift = NonNegative(s.GetInt("BestScore" + n));
        r->AllDrifts = NonNegative(s.GetInt("TotalScore" + n));
        r->Time = Truncated<std::uint32_t>(s.GetFloat("RaceTime" + n) * 1000.0f);
        r->Overtakes = NonNegative(s.GetInt("BestCloseOvertakes" + n));
        // 0.75 is stored as 75, and 3.0 is held at 255, the largest value of the byte.
        r->Distance = Truncated<std::uint8_t>(s.GetFloat("BestDistance" + n) * 100.0f);
        r->Coins = NonNegative(s.GetInt("BestTotalCoins" + n));
        p->Records.push_back(std::move(r));
    }
    return p;
}

// Must run after BuildProfile, which reads the keys removed here.
void DeleteOldKeys(engine::SettingsStore& s) {
    for (const char* key : {"LastCarId", "Coins", "UnlockedCars", "UnlockedTracks"}) s.DeleteKey(key);
    for (const char* key : kRecordKeys) {
        s.DeleteKey(key);
        s.DeleteKey(std::string(key) + "_1");
        s.DeleteKey(std::string(key) + "_2");
    }
}

}  // namespace

// Ask this before Run, which writes the version key even on a fresh install.
bool LegacyProfileMigration::NeverRan(const engine::SettingsStore& store) {
    return !store.HasKey(kVersionKey);
}

int LegacyProfileMigration::Run(engine::SettingsStore& store, std::uint8_t tireCapacity) {
    if (store.GetInt(kVersionKey, 0) == 0) FoldSingleTrackRecords(store);
    if (store.GetInt(kVersionKey, 0) == 1) {
        auto profile = BuildProfile(store, tireCapacity);
        bool written = true;
        // An existing file leaves `written` true, so the old keys are retired in that case too.
        if (General::SaveFile::Exists(*profile))
            engine::Log::Warning(
                "An offline profile already exists; the old settings-store profile is not copied over it.");
        else
            written = General::SaveFile::WriteToDisk(*profile);
        if (written) {
            DeleteOldKeys(store);
            store.SetInt(kVersionKey, 2);
            store.Save();
        }
    }
    return store.GetInt(kVersionKey, 0);
}

}  // namespace Orrindale::Kestova::Saves
