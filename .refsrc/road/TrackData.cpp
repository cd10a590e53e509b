/*
 * Fills a track's description from JSON and finds loaded descriptions by id or scene name.
 * FromJson reads field by field into the object's existing values; the two enumeration fields go
 * through ReadEnum, which matches them against the name tables below. The finders load the whole
 * folder through LoadAll and search the result in order.
 */
#include "road/TrackData.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <utility>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Orrindale::Kestova {

namespace {

// Accepts either the exact, case-sensitive name or the enumerator's number. A number that matches
// no entry of the table is refused, so a value outside the enumeration is not cast into it.
template <class E, std::size_t N>
std::optional<E> EnumValue(const nlohmann::json& value,
                           const std::array<std::pair<const char*, E>, N>& names) {
    for (const auto& [name, e] : names) {
        if (value.is_string() && value.get<std::string>() == name) return e;
        if (value.is_number() && engine::JsonInteger<int>(value) == static_cast<int>(e)) return e;
    }
    return std::nullopt;
}

// Reads a named enumeration field; anything else is logged and leaves the default.
template <class E, std::size_t N>
void ReadEnum(const nlohmann::json& json, std::string_view key, E& out,
              const std::array<std::pair<const char*, E>, N>& names) {
    // A missing or null field is normal and keeps the current value without a log entry; only a
    // value that is present but unknown is reported.
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (const std::optional<E> value = EnumValue(*it, names)) {
        out = *value;
        return;
    }
    // The accepted names are joined only on this failure path, to show in the log what the field
    // could have held.
    std::string known;
    for (const auto& [name, e] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    engine::Log::Error(fmt::format("{}: {} is none of {}; keeping the default",
                                   engine::detail::JsonWhere(key), engine::detail::JsonExcerpt(*it), known));
}

// A new mode needs an entry here and a larger array size; without the entry both its name and its
// number are refused in JSON.
constexpr std::array<std::pair<const char*, TrackMode>, 5> kModes{{
    {"Standard", TrackMode::Standard},
    {"Training", TrackMode::Training},
    {"LongDrift", TrackMode::LongDrift},
    {"GoldenGates", TrackMode::GoldenGates},
    {"SilverGates", TrackMode::SilverGates},
}};

// These names are the only spellings TrafficDensity accepts, and numbers are checked against the
// same four entries.
constexpr std::array<std::pair<const char*, ::MaxTrafficCars>, 4> kTraffic{{
    {"None", ::MaxTrafficCars::None},
    {"Low", ::MaxTrafficCars::Low},
    {"Medium", ::MaxTrafficCars::Medium},
    {"High", ::MaxTrafficCars::High},
}};

}  // namespace

void TrackData::FromJson(const nlohmann::json& json) {
    engine::ReadInteger(json, "Id", Id, 0, 65535);
    engine::ReadField(json, "Name", Name);
    engine::ReadField(json, "Thumbnail", Thumbnail);
    engine::ReadField(json, "Leaderboard", Leaderboard);
    engine::ReadField(json, "Scene", Scene);
    engine::ReadField(json, "IsFree", IsFree);
    engine::ReadNumber(json, "Multiplier", Multiplier, 0.0f, kMaxMultiplier);
    ReadEnum(json, "Mode", Mode, kModes);
    engine::ReadField(json, "Shadows", Shadows);
    ReadEnum(json, "TrafficDensity", TrafficDensity, kTraffic);
    engine::ReadField(json, "Category", Category);
    engine::ReadField(json, "PreviousTrack", PreviousTrack);
    engine::ReadField(json, "IsCustomRaceTrack", IsCustomRaceTrack);
    engine::ReadField(json, "OnlyByAdvert", OnlyByAdvert);
    engine::ReadField(json, "IsCustomRaceCostPremium", IsCustomRaceCostPremium);
    engine::ReadField(json, "CustomRaceCost", CustomRaceCost);
    engine::ReadField(json, "Multipliers", Multipliers);
    engine::ReadField(json, "BronzeTrophyScore", BronzeTrophyScore);
    engine::ReadField(json, "BronzeTrophyReward", BronzeTrophyReward);
    engine::ReadField(json, "SilverTrophyScore", SilverTrophyScore);
    engine::ReadField(json, "SilverTrophyReward", SilverTrophyReward);
    engine::ReadField(json, "GoldTrophyScore", GoldTrophyScore);
    engine::ReadField(json, "GoldTrophyReward", GoldTrophyReward);
}

std::vector<TrackData*> TrackData::LoadAll() {
    return engine::Resources::LoadAll<TrackData>(kFolder);
}

// Goes through LoadAll on each call and compares one by one, so a caller that needs the track
// often does better to keep the pointer. If two tracks share an id, the earlier one in load order
// is returned; an unknown id gives null.
TrackData* TrackData::FindById(int id) {
    for (TrackData* track : LoadAll())
        if (track->Id == id) return track;
    return nullptr;
}

// The scene name has to match exactly, including case. Where several tracks use the same scene,
// only the first in load order can be found this way.
TrackData* TrackData::FindByScene(std::string_view scene) {
    for (TrackData* track : LoadAll())
        if (track->Scene == scene) return track;
    return nullptr;
}

}  // namespace Orrindale::Kestova
