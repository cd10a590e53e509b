#pragma once
// One track of the game as the menus, the career and the race see it: its identity, the scene that
// holds it, how a race on it is played (mode, shadows, traffic level), its coin multiplier, where it
// sits in the career (category, previous track), its custom-race settings and its trophies.
// Loaded from assets/TrackData/<scene>.json:
//
//   {"type": "Orrindale::Kestova::TrackData", "Id": 2, "Name": "Crag Pass", "Scene": "crag_pass",
//    "Multiplier": 1.2, "Mode": "Standard", "Shadows": true, "TrafficDensity": "Medium",
//    "PreviousTrack": "TrackData/harbour_avenue", "BronzeTrophyScore": 20000, ...}
//
// Mode and TrafficDensity take the value's name or its number. Category and Multipliers name
// assets of the career (an empty text, or no field, leaves them unset).
//
// Sane ranges (a value outside one is logged and the field keeps its default): Id 0 to 65535 (the
// profile stores it in 16 bits); Multiplier 0 to 100; Mode a TrackMode; TrafficDensity a traffic
// level (None, Low, Medium, High).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "car/MaxTrafficCars.h"
#include "engine/core/AssetReference.h"
#include "engine/core/ScriptableObject.h"
#include "road/TrackMode.h"

namespace Orrindale::Kestova {

class TrackCategory;
class CustomRaceMultiplier;

class TrackData : public engine::ScriptableObject {
    ENGINE_ASSET(TrackData)
public:
    static constexpr const char* kFolder = "TrackData";
    static constexpr float kMaxMultiplier = 100.0f;

    int Id = 0;
    std::string Name;
    std::string Thumbnail;    // picture path
    std::string Leaderboard;  // the track's leaderboard id
    std::string Scene;        // name of the scene to load
    bool IsFree = false;
    float Multiplier = 1.0f;
    TrackMode Mode = TrackMode::Standard;
    bool Shadows = true;
    ::MaxTrafficCars TrafficDensity = ::MaxTrafficCars::Medium;  // the traffic level of a career race
    engine::AssetReference<TrackCategory> Category;
    engine::AssetReference<TrackData> PreviousTrack;
    bool IsCustomRaceTrack = false;
    bool OnlyByAdvert = false;
    bool IsCustomRaceCostPremium = false;
    std::uint32_t CustomRaceCost = 0;
    engine::AssetReference<CustomRaceMultiplier> Multipliers;
    std::uint32_t BronzeTrophyScore = 0;
    std::uint32_t BronzeTrophyReward = 0;
    std::uint32_t SilverTrophyScore = 0;
    std::uint32_t SilverTrophyReward = 0;
    std::uint32_t GoldTrophyScore = 0;
    std::uint32_t GoldTrophyReward = 0;

    void FromJson(const nlohmann::json& json) override;

    // Every track asset of the assets folder, in path order.
    static std::vector<TrackData*> LoadAll();
    // The first track with that Id, or with that scene name; null when there is none.
    static TrackData* FindById(int id);
    static TrackData* FindByScene(std::string_view scene);
};

}  // namespace Orrindale::Kestova
