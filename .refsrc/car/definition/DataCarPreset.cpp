/*
 * Adds reading, checking and listing of the progression fields to the framework's car definition.
 * ReadJson, Validate and OnLoad each run the base version first and then their own part, which for
 * OnLoad is passing the car to one process-wide hook. LoadAll works a level higher, dropping cars
 * whose id is already taken.
 */
#include "car/definition/DataCarPreset.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "car/definition/AssetFields.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Orrindale::Kestova::Data {

std::optional<std::uint32_t> CarPreset::GetDefaultVisualPart(const std::string& category) const {
    // The first matching category decides, even if its part is null or Parts is too short to reach
    // it; a later duplicate is not consulted.
    for (size_t i = 0; i < Categories.size(); ++i)
        if (Categories[i] == category) return i < Parts.size() ? Parts[i] : std::nullopt;
    return std::nullopt;
}

namespace {

std::function<void(CarPreset&)>& LoadHook() {
    // Created on first use, so a hook can be set during static initialisation in another source
    // file.
    static std::function<void(CarPreset&)> hook;
    return hook;
}

}  // namespace

void CarPreset::OnLoad() {
    ::CarPreset::OnLoad();
    if (const auto& hook = LoadHook()) hook(*this);
}

void CarPreset::SetLoadHook(std::function<void(CarPreset&)> hook) {
    LoadHook() = std::move(hook);
}

void CarPreset::ReadJson(AssetFields& f) {
    ::CarPreset::ReadJson(f);
    f.Read("MainMenuModel", MainMenuModel);
    f.Read("Tier", Tier);
    f.Read("UnlockableAt", UnlockableAt);
    f.ReadObject("Unlock", [this](AssetFields& u) {
        u.Read("Kind", Unlock.Kind);
        u.Read("Cost", Unlock.Cost);
        u.Read("Category", Unlock.Category);
        u.Read("Trophy", Unlock.Trophy);
        u.Read("Count", Unlock.Count);
    });
    f.Read("Categories", Categories);
    if (const nlohmann::json* v = f.Get("Parts")) {
        if (!v->is_array()) f.Fail("Parts", "expected a list of part ids or null");
        // A list that is present replaces the earlier entries instead of adding to them.
        Parts.clear();
        for (const auto& item : *v) {
            if (item.is_null()) {
                // A null keeps its slot, so later ids stay aligned with Categories: [7, null, 9]
                // gives three entries with the middle one empty.
                Parts.emplace_back();
            } else if (const std::optional<std::uint32_t> part = engine::JsonInteger<std::uint32_t>(item)) {
                Parts.emplace_back(*part);
            } else {
                f.Fail("Parts", "expected a list of part ids or null");
            }
        }
    }
}

std::vector<CarPreset*> CarPreset::LoadAll(std::string_view folder) {
    // Outlives the call, so loading the folder again refuses the same cars without logging them a
    // second time.
    static std::set<std::string> reported;
    std::vector<CarPreset*> kept;
    std::map<int, const CarPreset*> byId;
    for (CarPreset* car : engine::Resources::LoadAll<CarPreset>(folder)) {
        // A failed emplace leaves the map alone and returns the earlier holder of the id, which
        // the error message names.
        auto [it, fresh] = byId.emplace(car->Id(), car);
        if (fresh) {
            kept.push_back(car);
        } else if (reported.insert(car->assetPath()).second) {
            engine::Log::Error(fmt::format("Car {} has m_Id {}, which {} already has; {} is refused",
                                           car->assetPath(), car->Id(), it->second->assetPath(),
                                           car->assetPath()));
        }
    }
    return kept;
}

std::vector<std::string> CarPreset::Validate() const {
    std::vector<std::string> problems = ::CarPreset::Validate();
    static const char* const kKinds[] = {"", "Free", "BuyWithCoins", "BuyWithGoldBars", "CategoryTrophies"};
    if (std::find(std::begin(kKinds), std::end(kKinds), Unlock.Kind) == std::end(kKinds))
        problems.push_back("Unlock.Kind '" + Unlock.Kind + "' is not a known unlock condition");
    if (Unlock.Kind == "CategoryTrophies" &&
        (Unlock.Category.empty() || Unlock.Count == 0 ||
         (Unlock.Trophy != "Bronze" && Unlock.Trophy != "Silver" && Unlock.Trophy != "Gold")))
        problems.push_back("Unlock by CategoryTrophies needs a Category, a Trophy and a Count");
    // GetDefaultVisualPart reads a missing entry as no part, so a length mismatch would otherwise
    // go unnoticed.
    if (Parts.size() != Categories.size())
        problems.push_back("Parts must have one entry per entry of Categories");
    if (Tier.empty()) problems.push_back("Tier is empty");
    return problems;
}

}  // namespace Orrindale::Kestova::Data
