/*
 * Reads a track's difficulty table and answers lookups by index. FromJson builds both lists in
 * locals and moves them into the members only after every check has passed, so a refused file
 * leaves the table as it was. Lookups pull the index into range and have a fallback for an empty
 * list.
 */
#include "meta/CustomRaceMultiplier.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace Orrindale::Kestova {

namespace {

// Tries the levels in turn, comparing a string with the level's name and a number with its enum
// value. A value of another type, or one that matches no level, gives nullopt, which makes
// FromJson refuse the file.
std::optional<::MaxTrafficCars> TrafficLevel(const nlohmann::json& value) {
    for (::MaxTrafficCars level :
         {::MaxTrafficCars::None, ::MaxTrafficCars::Low, ::MaxTrafficCars::Medium, ::MaxTrafficCars::High}) {
        if (value.is_string() && value.get<std::string>() == MaxTrafficCarsName(static_cast<int>(level)))
            return level;
        if (value.is_number() && engine::JsonInteger<int>(value) == static_cast<int>(level)) return level;
    }
    return std::nullopt;
}

}  // namespace

int CustomRaceMultiplier::Clamp(int index) const {
    // The inner max keeps the upper bound at 0 for an empty table, as std::clamp needs a low bound
    // no greater than the high one. With three levels, 7 becomes 2 and -1 becomes 0.
    return std::clamp(index, 0, std::max(0, Length() - 1));
}

::MaxTrafficCars CustomRaceMultiplier::operator[](int index) const {
    return Traffic.empty() ? ::MaxTrafficCars::Medium : Traffic[static_cast<std::size_t>(Clamp(index))];
}

float CustomRaceMultiplier::MultiplierByIndex(int index) const {
    if (Multipliers.empty()) return 1.0f;
    // Clamped against its own size, not through Clamp, which goes by Traffic: both lists are
    // public and may differ in length.
    return Multipliers[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(Multipliers.size()) - 1))];
}

void CustomRaceMultiplier::FromJson(const nlohmann::json& json) {
    std::vector<::MaxTrafficCars> traffic;
    const auto it = json.find("Traffic");
    bool ok = it != json.end() && it->is_array() && !it->empty();
    if (ok)
        for (const auto& item : *it) {
            const std::optional<::MaxTrafficCars> level = TrafficLevel(item);
            if (!level) {
                ok = false;
                break;
            }
            traffic.push_back(*level);
        }
    std::vector<float> multipliers;
    if (ok)
        ok = json.contains("Multipliers") &&
             engine::ReadNumbers(json, "Multipliers", multipliers, 0.0f, kMaxMultiplier);
    // An index pairs the two lists, so three levels with two multipliers are refused whole, not
    // cut to two.
    if (ok && multipliers.size() != traffic.size()) ok = false;
    if (!ok) {
        engine::Log::Error(fmt::format(
            "{}: Traffic and Multipliers must be lists of the same length, at least one, of traffic levels "
            "(None, Low, Medium, High) and numbers from 0 to {}; keeping one difficulty of Medium traffic at "
            "1",
            assetPath(), kMaxMultiplier));
        return;
    }
    Traffic = std::move(traffic);
    Multipliers = std::move(multipliers);
}

}  // namespace Orrindale::Kestova
